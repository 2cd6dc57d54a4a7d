#include "YWKit/Category/NS_Category/NSURL+QXServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/normalizer2.h>
#include <unicode/uidna.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "YWKit/Category/NS_Category/ApplicationOpenURL.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "foundation/charset/Encoding.h"
#include "foundation/log/Log.h"
#include "foundation/files/Path.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/Punycode.h"

namespace yw {

namespace {

constexpr std::size_t kMaxLabelUnits = 1024;
constexpr std::size_t kMaxEncodedChars = 1023;

bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

bool acceptable(char32_t c) {
    if (c >= 0x80 && c <= 0x9E) return false;
    if (c == 0xA0 || c == 0x202F || c == 0xFEFF) return false;
    if (c >= 0x2000 && c <= 0x200D) return false;
    if (c >= 0xFFF9 && c <= 0xFFFF) return false;
    if (c >= 0xE000 && c <= 0xF8FF) return false;
    if (c >= 0xFDD0 && c <= 0xFDEF) return false;
    if ((c & 0xFFFF) == 0xFFFE || (c & 0xFFFF) == 0xFFFF) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0xF0000) return false;
    return true;
}

bool isNFKC(const std::string& utf8) {
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(err);
    if (U_FAILURE(err)) return false;
    bool ok = nfkc->isNormalized(icu::UnicodeString::fromUTF8(utf8), err);
    return U_SUCCESS(err) && ok;
}

std::string toNFKC(const std::string& utf8) {
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(err);
    if (U_FAILURE(err)) return utf8;
    icu::UnicodeString out = nfkc->normalize(icu::UnicodeString::fromUTF8(utf8), err);
    if (U_FAILURE(err)) return utf8;
    std::string s;
    out.toUTF8String(s);
    return s;
}

const UIDNA* idna() {
    static const UIDNA* instance = [] {
        UErrorCode err = U_ZERO_ERROR;
        UIDNA* u = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE, &err);
        return U_SUCCESS(err) ? u : nullptr;
    }();
    return instance;
}

template <class Convert>
std::optional<std::string> runIdna(const std::string& host, Convert convert) {
    const UIDNA* u = idna();
    if (!u || host.size() > 4096) return std::nullopt;
    std::vector<char> out(host.size() * 4 + 64);
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = convert(u, host.data(), int32_t(host.size()), out.data(), int32_t(out.size()), &info, &err);
    if (U_FAILURE(err) || info.errors != 0 || n < 0) return std::nullopt;
    return std::string(out.data(), std::size_t(n));
}

bool hasAcePrefix(const std::string& label) {
    return label.size() >= 4 && (label[0] == 'x' || label[0] == 'X') && (label[1] == 'n' || label[1] == 'N') &&
           label[2] == '-' && label[3] == '-';
}

// Converts the host part of the text after "://".
std::string convertURLHost(const std::string& text, std::string (*convert)(const std::string&)) {
    std::size_t sep = text.find("://");
    if (sep == std::string::npos) return convert(text);
    std::size_t start = sep + 3;
    std::size_t end = text.find_first_of("/?#", start);
    if (end == std::string::npos) end = text.size();
    std::size_t at = text.rfind('@', end - 1 >= start ? end - 1 : start);
    std::size_t hostStart = (at != std::string::npos && at >= start && at < end) ? at + 1 : start;
    if (hostStart < end && text[hostStart] == '[') return text;  // an IP literal
    std::size_t colon = text.find(':', hostStart);
    std::size_t hostEnd = (colon != std::string::npos && colon < end) ? colon : end;
    std::string host = text.substr(hostStart, hostEnd - hostStart);
    return text.substr(0, hostStart) + convert(host) + text.substr(hostEnd);
}

bool openWithFallback(const std::optional<std::string>& appURL, const std::string& webURL) {
    if (appURL) {
        auto u = pf::URL::parse(*appURL);
        // Asking the desktop is asynchronous: check for a handler first, so a
        // missing app still leads to the web page.
        if (u && u->scheme() && canOpenURLScheme(*u->scheme()) && AppOpenURL(u)) return true;
    }
    return AppOpenURLString(webURL);
}

}  // namespace

std::string _punycodeEncode(const std::string& label) {
    std::u16string units = pf::text::toUtf16(label);
    if (units.size() > kMaxLabelUnits) return label;
    bool allBasic = true;
    std::u32string points;
    for (char16_t u : units) {
        allBasic = allBasic && u < 128;
        points.push_back(char32_t(u));  // one unit at a time, surrogates included
    }
    if (allBasic) return label;
    auto encoded = pf::punycode::encode(points);
    if (!encoded || encoded->size() > kMaxEncodedChars) return label;
    return "xn--" + *encoded;
}

std::string _punycodeDecode(const std::string& label) {
    if (label.size() < 4 || !hasAcePrefix(label) || !isAscii(label)) return label;
    std::string rest = label.substr(4);
    std::size_t dash = rest.rfind('-');
    std::string digits = dash == std::string::npos ? rest : rest.substr(dash + 1);
    if (digits.empty()) return label;
    for (char c : rest)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return label;
    auto decoded = pf::punycode::decode(rest);
    if (!decoded) return label;
    std::u16string out;
    for (char32_t c : *decoded) {
        if (!acceptable(c)) return label;
        if (c > 0xFFFF) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    std::string utf8 = pf::text::toUtf8(out);
    if (!isNFKC(utf8)) return label;
    return utf8;
}

std::string IDNEncodedHostname(const std::string& host) {
    if (isAscii(host)) return host;
    auto r = runIdna(host, uidna_nameToASCII_UTF8);
    if (r) return *r;
    // What the standard refuses still gets the label-wise form.
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = host.find('.', start);
        std::string label = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        out += _punycodeEncode(toNFKC(label));
        if (dot == std::string::npos) break;
        out += '.';
        start = dot + 1;
    }
    return out;
}

std::string IDNDecodedHostname(const std::string& host) {
    bool any = false;
    std::string decoded;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = host.find('.', start);
        std::string label = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        std::string d = _punycodeDecode(label);
        any = any || d != label;
        decoded += d;
        if (dot == std::string::npos) break;
        decoded += '.';
        start = dot + 1;
    }
    return any ? decoded : host;
}

std::string IDNEncodedURL(const std::string& text) { return convertURLHost(text, &IDNEncodedHostname); }
std::string IDNDecodedURL(const std::string& text) { return convertURLHost(text, &IDNDecodedHostname); }

bool AppOpenURL(const std::optional<pf::URL>& url) {
    if (!url) return false;
    return openSchemeURL(url, [](const std::optional<pf::URL>&, bool) {});
}

bool AppOpenURLString(const std::optional<std::string>& text) {
    if (!text) return false;
    return AppOpenURL(pf::URL::parse(*text));
}

bool openWebsite(const std::optional<std::string>& text) { return AppOpenURLString(text); }

bool openFacebookPage(const std::string& pageName, const std::string& pageID) {
    return openWithFallback("fb://profile/" + pageID, "https://www.facebook.com/" + pageName);
}

bool openFacebookUser(const std::string& userName) {
    // No public endpoint gives a user's numeric id any more: the web page it is.
    return openWithFallback(std::nullopt, "https://www.facebook.com/" + userName);
}

bool openTwitterAccount(const std::string& accountName) {
    return openWithFallback("twitter://user?screen_name=" + accountName, "https://twitter.com/" + accountName);
}

std::optional<pf::URL> URLForDropboxPath(const std::string& path) { return pf::URL::parse("dropbox:/" + path); }
std::optional<pf::URL> URLForDropboxThumbnailPath(const std::string& path) {
    return pf::URL::parse("dropbox:/" + path + "_thumb");
}

bool isDropboxURL(const pf::URL& url) { return url.scheme().value_or("") == "dropbox"; }

bool isDropboxThumbnailURL(const pf::URL& url) {
    const std::string& s = url.absoluteString();
    return isDropboxURL(url) && s.size() >= 6 && s.compare(s.size() - 6, 6, "_thumb") == 0;
}

std::string dropboxPath(const pf::URL& url) {
    std::string s = url.absoluteString();
    if (s.rfind("dropbox:/", 0) == 0) s.erase(0, 9);
    if (s.size() >= 6 && s.compare(s.size() - 6, 6, "_thumb") == 0) s.erase(s.size() - 6);
    return s;
}

bool isGif(const pf::URL& url) {
    std::string ext = pf::path::extension(url.path());
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "gif";
}

void copyFileURLToURL(const pf::URL& source, const pf::URL& destination, const CopyProgressBlock& progress) {
    std::string from = source.path(), to = destination.path();
    struct stat st {};
    double total = ::stat(from.c_str(), &st) == 0 ? double(st.st_size) : 0.0;
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    // Truncating the source itself would lose it; an unreadable source leaves the destination alone.
    struct stat dst {};
    bool same = in >= 0 && ::stat(to.c_str(), &dst) == 0 && dst.st_dev == st.st_dev && dst.st_ino == st.st_ino;
    int out = (in >= 0 && !same) ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    double written = 0;
    auto started = std::chrono::steady_clock::now();
    if (in >= 0 && out >= 0) {
        char buf[4096];
        long chunks = 0;
        for (;;) {
            ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            ssize_t done = 0;
            while (done < n) {
                ssize_t w = ::write(out, buf + done, std::size_t(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) break;
                done += w;
            }
            written += double(done);
            if (done < n) break;
            if (++chunks % 10 == 0 && progress) {
                double fraction = total > 0 ? written / total : 1.0;
                double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                progress(written, fraction, fraction > 0 ? elapsed * (1 - fraction) / fraction : 0.0);
            }
        }
    }
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (progress) progress(written, 1.0, 0.0);
}

void TESTURL(const std::string& text) {
    auto dump = [](const std::optional<pf::URL>& url, const char* head, const char* tail) -> std::string {
        std::string a = url ? url->absoluteString() : "(null)";
        std::string b = url ? decodedCommonURLString(*url, pf::kUTF8StringEncoding) : "(null)";
        std::string c = url ? decodedCommonURLNOIDNEncodeString(*url, pf::kUTF8StringEncoding) : "(null)";
        pf::log::write(head + a + ", " + b + ", " + c + tail);
        return b;
    };
    auto first = URLWithString(text, pf::kUTF8StringEncoding);
    std::string decoded = dump(first, "-------\n\r", "\n\r");
    dump(URLWithString(decoded, pf::kUTF8StringEncoding), "\n\r ", "-------\n\r");
}

void test() {}

}  // namespace yw
