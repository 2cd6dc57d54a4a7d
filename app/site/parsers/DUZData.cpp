#include "app/site/parsers/DUZData.h"

#include <mutex>

#include "YWKit/Network/QXResponseDecoding.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/charset/Encoding.h"

namespace lunvex {

namespace {
namespace duz_data_detail {
std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
DUZData::SimulationHook& hook() {
    static DUZData::SimulationHook h;
    return h;
}
bool hasUTF8BOM(const pf::Data& d) { return d.size() >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF; }
// Text that no page holds: control characters other than white space, or replacement characters.
bool looksLikeText(const std::string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
        if (c == 0x7F) return false;
        if (c == 0xEF && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xBF && static_cast<unsigned char>(t[i + 2]) == 0xBD)
            return false;
    }
    return true;
}
}  // namespace duz_data_detail
}  // namespace

void DUZData::setSimulationHook(SimulationHook h) {
    std::lock_guard<std::mutex> lock(duz_data_detail::hookMutex());
    duz_data_detail::hook() = std::move(h);
}

std::shared_ptr<DUZData> DUZData::dataFromNSData(const std::optional<pf::Data>& bytes, const std::optional<std::string>& baseURL,
                                                 const std::optional<std::string>& encoder,
                                                 const std::optional<std::vector<std::string>>& charsets, bool decodeSimulate,
                                                 std::int32_t agent) {
    if (!bytes) return nullptr;
    auto d = std::make_shared<DUZData>();
    d->setData(bytes);
    d->encoder = encoder;
    d->charsets = charsets;
    d->shouldSimulate = decodeSimulate;
    d->simulateAgent = agent;
    d->baseURL = baseURL;
    return d;
}

void DUZData::setData(const std::optional<pf::Data>& bytes) {
    if (!bytes || (data_ && *data_ == *bytes)) return;
    data_ = bytes;
    isChanged_ = true;
    isConvert_ = false;
}

std::optional<std::string> DUZData::decodeWithName(const pf::Data& bytes, const std::string& name) {
    std::string lower = rules::lowered(rules::trimmed(name));
    if (lower.empty()) return std::nullopt;
    pf::StringEncoding enc;
    if (lower == "gb2312" || lower == "gbk" || lower == "x-gbk" || lower == "cp936" || lower == "gb18030" || lower == "euc-cn")
        enc = yw::QXCharsetConvert::gb18030Encoding();
    else
        enc = yw::QXCharsetConvert::QXNSEncodingValueFromName(lower);
    if (enc == 0 || yw::QXCharsetConvert::NSStringEncodingInvalidId(enc)) return std::nullopt;
    return yw::QXCharsetConvert::ConvertStringFromData(bytes, enc);
}

std::optional<std::string> DUZData::html() {
    if (html_) return html_;
    if (!data_ || !isChanged_) return std::nullopt;
    isConvert_ = true;
    lastError_.reset();
    const pf::Data& bytes = *data_;
    auto take = [&](std::optional<std::string> text, const std::string& name) {
        if (!text) return false;
        html_ = std::move(text);
        decodedCharset_ = name;
        return true;
    };
    // A byte-order mark settles it.
    if (duz_data_detail::hasUTF8BOM(bytes) && take(yw::QXCharsetConvert::UTF8StringFromUTF8Data(bytes), "utf-8")) return html_;
    if (encoder && take(decodeWithName(bytes, *encoder), *encoder)) return html_;
    if (charsets)
        for (const auto& c : *charsets)
            if (take(decodeWithName(bytes, c), c)) return html_;
    // The page's own declaration, then detection; a detection is taken only when it decodes cleanly.
    if (auto declared = yw::QXCharsetConvert::IANANameFromScanHTMLData(bytes))
        if (take(decodeWithName(bytes, *declared), *declared)) return html_;
    std::optional<std::string> detectedName;
    bool lossy = true;
    auto detected = yw::YWUSDUTF8Block(bytes, [&](bool l, pf::StringEncoding, const std::optional<std::string>& name) {
        lossy = l;
        detectedName = name;
    });
    if (detected && !lossy && detectedName && duz_data_detail::looksLikeText(*detected) &&
        !rules::contains(rules::lowered(*detectedName), "utf-16") && !rules::contains(rules::lowered(*detectedName), "utf-32") &&
        take(detected, *detectedName))
        return html_;
    if (take(yw::QXCharsetConvert::UTF8StringFromUTF8Data(bytes), "utf-8")) return html_;
    if (shouldSimulate) {
        SimulationHook h;
        {
            std::lock_guard<std::mutex> lock(duz_data_detail::hookMutex());
            h = duz_data_detail::hook();
        }
        if (h && take(h(bytes, baseURL, encoder, -1), "")) return html_;
    }
    lastError_ = pf::Error::make(kDUZDataErrorDomain, 1,
                                 "The page (" + std::to_string(bytes.size()) + " bytes" + (baseURL ? ", " + *baseURL : std::string()) +
                                     ") is in no charset that could be decoded.");
    return std::nullopt;
}

std::optional<pf::Data> DUZData::forceData(std::optional<std::string>* charset) {
    if (encoder) {
        if (charset) *charset = encoder;
        return data_;
    }
    if (!data_) return std::nullopt;
    std::optional<std::string> reported;
    bool first = true;
    auto converted = yw::QXResponseDecoding::ConvertResponseDataUTF8Data(
        *data_, std::nullopt, pf::kUTF8StringEncoding, true,
        [&](const std::optional<std::string>& used, const std::optional<std::string>&) {
            if (first) reported = used;
            first = false;
        },
        [] { return false; });
    if (charset) *charset = reported;
    return converted ? converted : data_;
}

}  // namespace lunvex
