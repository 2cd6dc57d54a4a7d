#include "app/ui/common/foundation/SmallUtilities.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "app/ui/common/foundation/DataDigest.h"
#include "foundation/date/Calendar.h"
#include "foundation/text/StringOps.h"
#include "graphics/TextMeasurer.h"

namespace lunvex {

bool isEqualToDateTime(pf::Date date, pf::Date other) {
    auto cal = pf::Calendar::current();
    return cal.startOfDay(date) == cal.startOfDay(other);
}

bool isToday(pf::Date date) { return isEqualToDateTime(date, pf::Date::now()); }

std::int64_t minutesAfterDate(pf::Date date, pf::Date other) {
    return static_cast<std::int64_t>(std::trunc((date.secondsSince1970 - other.secondsSince1970) / 60.0));
}

std::int64_t minutesBeforeDate(pf::Date date, pf::Date other) {
    return static_cast<std::int64_t>(std::trunc((other.secondsSince1970 - date.secondsSince1970) / 60.0));
}

std::string deteUIDes(pf::Date date) {
    double seconds = date.secondsSince1970 - pf::Date::now().secondsSince1970;
    UErrorCode st = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale::getDefault(), st);
    if (U_FAILURE(st)) return {};
    double magnitude = std::fabs(seconds);
    UDateRelativeUnit unit = UDAT_RELATIVE_SECONDS;
    double amount = magnitude;
    if (magnitude >= 86400 * 365) {
        unit = UDAT_RELATIVE_YEARS;
        amount = std::floor(magnitude / (86400 * 365));
    } else if (magnitude >= 86400 * 30) {
        unit = UDAT_RELATIVE_MONTHS;
        amount = std::floor(magnitude / (86400 * 30));
    } else if (magnitude >= 86400 * 7) {
        unit = UDAT_RELATIVE_WEEKS;
        amount = std::floor(magnitude / (86400 * 7));
    } else if (magnitude >= 86400) {
        unit = UDAT_RELATIVE_DAYS;
        amount = std::floor(magnitude / 86400);
    } else if (magnitude >= 3600) {
        unit = UDAT_RELATIVE_HOURS;
        amount = std::floor(magnitude / 3600);
    } else if (magnitude >= 60) {
        unit = UDAT_RELATIVE_MINUTES;
        amount = std::floor(magnitude / 60);
    } else {
        amount = std::floor(magnitude);
    }
    icu::UnicodeString out;
    formatter.format(amount, seconds < 0 ? UDAT_DIRECTION_LAST : UDAT_DIRECTION_NEXT, unit, out, st);
    if (U_FAILURE(st)) return {};
    std::string text;
    out.toUTF8String(text);
    return text;
}

namespace small_utilities_detail {

std::optional<double> seconds(const pf::Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return v.doubleValue();
}

}  // namespace small_utilities_detail

std::optional<pf::Date> ywToValidDate(const pf::Value& number) {
    auto s = small_utilities_detail::seconds(number);
    if (!s || *s < 978307200.0 || *s > 9783072000000.0) return std::nullopt;
    return pf::Date{*s};
}

std::optional<pf::Date> ywToValidTenyearDate(const pf::Value& number) {
    auto s = small_utilities_detail::seconds(number);
    double now = pf::Date::now().secondsSince1970;
    if (!s || *s <= now - 315360000.0 || *s > now + 315360000.0) return std::nullopt;
    return pf::Date{*s};
}

std::optional<pf::Date> ywToValidAyearDate(const pf::Value& number) {
    auto s = small_utilities_detail::seconds(number);
    double now = pf::Date::now().secondsSince1970;
    if (!s || *s <= now - 31536000.0 || *s > now + 31536000.0) return std::nullopt;
    return pf::Date{*s};
}

double read_boundingWidthForHeight(const pf::AttributedString& text, double) {
    // Width 0 is unlimited: the text lays out on its natural lines.
    pf::graphics::TextMeasurer measurer(text, 0);
    return measurer.size().width;
}

double read_boundingHeightForWidth(const pf::AttributedString& text, double width) {
    pf::graphics::TextMeasurer measurer(text, width);
    return measurer.size().height;
}

std::optional<std::string> read_safeSubstringWithRange(const pf::AttributedString& text, pf::Range range) {
    if (!range.found() || range.length <= 0 || text.length() == 0 || range.location < 0 ||
        range.location + range.length > text.length())
        return std::nullopt;
    return pf::text::substring(text.string(), range.location, range.length);
}

std::string escapingSpecialXMLCharacters(const std::string& s) {
    std::string out = pf::text::replaceAllLiteral(s, "&", "&amp;");
    out = pf::text::replaceAllLiteral(out, "\"", "&quot;");
    out = pf::text::replaceAllLiteral(out, "'", "&#x27;");
    out = pf::text::replaceAllLiteral(out, ">", "&gt;");
    return pf::text::replaceAllLiteral(out, "<", "&lt;");
}

std::function<std::string()> w_localized(const std::string& key) {
    return [key] { return yw::localized(key); };
}

std::optional<pf::URL> comURL(const PasteboardReader& pasteboard) {
    if (!pasteboard) return std::nullopt;
    PasteboardContents p = pasteboard();
    auto lowerScheme = [](const pf::URL& u) { return pf::text::asciiLower(u.scheme().value_or("")); };
    std::optional<pf::URL> candidate;
    if (p.url) candidate = pf::URL::parse(*p.url);
    if (candidate && lowerScheme(*candidate) == "http") return candidate;
    if (p.string && p.string->rfind("http", 0) == 0) {
        candidate = pf::URL::parse(*p.string);
        if (candidate) return candidate;
    }
    if (p.hasURLs()) {
        for (const auto& text : p.urls) {
            auto u = pf::URL::parse(text);
            if (u && lowerScheme(*u) == "http") {
                candidate = u;
                break;
            }
        }
    }
    if (!p.hasStrings() || candidate) return candidate;
    for (const auto& text : p.strings) {
        if (text.rfind("http", 0) != 0) continue;
        if (auto u = pf::URL::parse(text)) return u;
    }
    return candidate;
}

bool AddHTM5VideoToNode(const yw::HTMLNodePtr& node, const std::optional<std::string>& videoURL) {
    if (!node || !videoURL) return false;
    auto decoded = yw::URLAutoReplacingPercentEscapesString(*videoURL);
    if (!decoded || decoded->empty()) return false;
    auto video = yw::HTMLNode::initWithName("video");
    if (!video) return false;
    video->addAttribute("src", *decoded);
    std::string extension;
    if (auto u = pf::URL::parse(*decoded)) {
        std::string last = u->lastPathComponent();
        std::size_t dot = last.rfind('.');
        if (dot != std::string::npos) extension = last.substr(dot + 1);
    }
    if (extension == "mp4") video->addAttribute("type", "video/mp4");
    else if (extension == "mp3") video->addAttribute("type", "video/mp3");
    video->addAttribute("height", "180px");
    video->addAttribute("width", "100%");
    video->addAttribute("controls", "controls");
    node->addPrevSibling(*video);
    return true;
}

namespace small_utilities_detail {

std::mutex& keyMutex() {
    static std::mutex m;
    return m;
}
std::optional<std::string>& key() {
    static std::optional<std::string> k;
    return k;
}

struct PKeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};

std::unique_ptr<EVP_PKEY, PKeyFree> loadKey() {
    auto text = YWRSAServer::PVKey();
    if (!text) return nullptr;
    auto der = w_d64d(pf::Data::fromString(*text));
    if (!der || der->empty()) return nullptr;
    const unsigned char* p = der->data();
    return std::unique_ptr<EVP_PKEY, PKeyFree>(d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der->size())));
}

// Private-key encryption is a raw PKCS#1 v1.5 signature of the bytes; its
// inverse is recovery with the public half of the same key.
std::optional<pf::Data> run(const pf::Data& in, bool encrypt) {
    auto pkey = loadKey();
    if (!pkey) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, CtxFree> ctx(EVP_PKEY_CTX_new(pkey.get(), nullptr));
    if (!ctx) return std::nullopt;
    if ((encrypt ? EVP_PKEY_sign_init(ctx.get()) : EVP_PKEY_verify_recover_init(ctx.get())) <= 0) return std::nullopt;
    if (EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0) return std::nullopt;
    std::size_t block = static_cast<std::size_t>(EVP_PKEY_get_size(pkey.get()));
    std::size_t chunk = encrypt ? block - 11 : block;
    pf::Data out;
    for (std::size_t at = 0; at < in.size() || (at == 0 && in.empty()); at += chunk) {
        std::size_t n = std::min(chunk, in.size() - at);
        pf::Data piece(block);
        std::size_t len = piece.size();
        int rc = encrypt ? EVP_PKEY_sign(ctx.get(), piece.data(), &len, in.data() + at, n)
                         : EVP_PKEY_verify_recover(ctx.get(), piece.data(), &len, in.data() + at, n);
        if (rc <= 0) return std::nullopt;
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(len));
        if (in.empty()) break;
    }
    return out;
}

}  // namespace small_utilities_detail

std::optional<std::string> YWRSAServer::PVKey() {
    std::lock_guard lk(small_utilities_detail::keyMutex());
    return small_utilities_detail::key();
}

void YWRSAServer::setPVKey(std::optional<std::string> base64Key) {
    std::lock_guard lk(small_utilities_detail::keyMutex());
    small_utilities_detail::key() = std::move(base64Key);
}

std::optional<pf::Data> YWRSAServer::encryptData(const pf::Data& data) { return small_utilities_detail::run(data, true); }
std::optional<pf::Data> YWRSAServer::decryptData(const pf::Data& data) {
    return small_utilities_detail::run(data, false);
}

std::optional<std::string> YWRSAServer::encryptString(const std::string& text) {
    auto out = encryptData(pf::Data::fromString(text));
    if (!out) return std::nullopt;
    return w_e64(*out);
}

std::optional<std::string> YWRSAServer::decryptString(const std::string& base64Text) {
    auto bytes = w_d64d(pf::Data::fromString(base64Text));
    if (!bytes) return std::nullopt;
    auto out = decryptData(*bytes);
    if (!out) return std::nullopt;
    return out->toString();
}

}  // namespace lunvex
