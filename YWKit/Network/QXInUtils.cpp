#include "YWKit/Network/QXInUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/files/FileManager.h"

namespace yw {
namespace {

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trim(std::string_view s, bool (*pred)(char)) {
    std::size_t b = 0, e = s.size();
    while (b < e && pred(s[b])) ++b;
    while (e > b && pred(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string cookieString(const QXCookie& c, const char* key) {
    const pf::Value& v = c.get(key);
    return v.isString() ? v.asString() : v.isNull() ? std::string() : v.description();
}

// Reads the number after "max-age" (an optional "=" first); 0 when unreadable.
double maxAgeFromCacheControl(const std::string& cacheControl) {
    std::string lc = asciiLower(cacheControl);
    auto pos = lc.find("max-age");
    if (pos == std::string::npos) return 0;
    pos += 7;
    while (pos < lc.size() && isWhite(lc[pos])) ++pos;
    if (pos < lc.size() && lc[pos] == '=') ++pos;
    while (pos < lc.size() && isWhite(lc[pos])) ++pos;
    // Only a plain decimal number counts: strtod would also take "nan",
    // "inf" or hex, and a server could then make an entry fresh forever.
    std::size_t end = pos;
    if (end < lc.size() && (lc[end] == '+' || lc[end] == '-')) ++end;
    std::size_t digits = 0;
    while (end < lc.size() && std::isdigit(static_cast<unsigned char>(lc[end]))) ++end, ++digits;
    if (end < lc.size() && lc[end] == '.') {
        ++end;
        while (end < lc.size() && std::isdigit(static_cast<unsigned char>(lc[end]))) ++end, ++digits;
    }
    if (digits == 0) return 0;
    if (end < lc.size() && lc[end] == 'e') {
        std::size_t e = end + 1;
        if (e < lc.size() && (lc[e] == '+' || lc[e] == '-')) ++e;
        std::size_t expStart = e;
        while (e < lc.size() && std::isdigit(static_cast<unsigned char>(lc[e]))) ++e;
        if (e > expStart) end = e;
    }
    double v = std::strtod(lc.substr(pos, end - pos).c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

}  // namespace

pf::CFStringEncoding QXInUtils::QXCFEncodingValueFromName(const std::optional<std::string>& name) {
    if (!name) return pf::kCFStringEncodingInvalidId;
    std::string lc = asciiLower(*name);
    if (lc == "utf8" || lc == "utf-8") return pf::kCFStringEncodingUTF8;
    if (lc == "gb18030") return pf::kCFStringEncodingGB_18030_2000;
    if (lc == "gbk") return pf::kCFStringEncodingDOSChineseSimplif;
    if (lc == "gb2312") return pf::kCFStringEncodingGB_18030_2000;
    return pf::charset::cfEncodingFromIANAName(*name);
}

pf::StringEncoding QXInUtils::QXNSEncodingValueFromName(const std::optional<std::string>& name) {
    pf::CFStringEncoding cf = QXCFEncodingValueFromName(name);
    if (cf == pf::kCFStringEncodingInvalidId) return pf::kStringEncodingInvalid;
    return pf::charset::stringEncodingFromCF(cf);
}

void QXInUtils::parseMimeType(std::optional<std::string>* mimeType, pf::StringEncoding* responseEncoding,
                              std::optional<std::string>* ianaEncode, const std::optional<std::string>& contentType) {
    if (!contentType) return;
    const std::string& text = *contentType;
    std::size_t start = 0;
    while (start < text.size() && isWhite(text[start])) ++start;
    std::size_t semi = text.find(';', start);
    // A text that begins with ";" scans nothing, which counts as no ";" found.
    if (semi == std::string::npos || semi == start) {
        if (mimeType) *mimeType = trim(text, isSpaceOrTab);
        return;
    }
    if (mimeType) *mimeType = trim(std::string_view(text).substr(start, semi - start), isSpaceOrTab);
    std::string rest = text.substr(semi);
    std::string lc = asciiLower(rest);
    auto cs = lc.find("charset=");
    if (cs == std::string::npos) return;
    std::size_t b = cs + 8;
    if (b >= rest.size()) return;
    while (b < rest.size() && isWhite(rest[b])) ++b;
    std::size_t e = rest.find(';', b);
    std::string name = rest.substr(b, e == std::string::npos ? std::string::npos : e - b);
    if (name.empty()) return;
    pf::CFStringEncoding cf = pf::charset::cfEncodingFromIANAName(name);
    if (cf != pf::kCFStringEncodingInvalidId) {
        if (responseEncoding) *responseEncoding = pf::charset::stringEncodingFromCF(cf);
    }
    if (ianaEncode) *ianaEncode = name;
}

std::optional<pf::Date> QXInUtils::expiryDateForRequest(const pf::Dictionary& headers, double maxAge) {
    double m = maxAge;
    if (m == 0) {
        const pf::Value& cc = headers.get("Cache-Control");
        if (cc.isString()) m = maxAgeFromCacheControl(cc.asString());
    }
    if (m != 0) return pf::Date::now().addingSeconds(m);
    const pf::Value& expires = headers.get("Expires");
    if (expires.isString()) return dateFromRFC1123String(expires.asString());
    return std::nullopt;
}

std::optional<pf::Date> QXInUtils::dateFromRFC1123String(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return YWdateFromRFC1123String(text);
}

std::optional<std::string> QXInUtils::StringForCookies(const std::optional<QXCookieList>& cookies) {
    if (!cookies || cookies->empty()) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < cookies->size(); ++i) {
        if (i) out += "; ";
        out += cookieString((*cookies)[i], kQXCookieName) + "=" + cookieString((*cookies)[i], kQXCookieValue);
    }
    return out;
}

std::optional<std::string> QXInUtils::parentDomain(const std::string& name) {
    auto dot = name.find('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string rest = name.substr(dot + 1);
    // ".y.z": the first label is empty, so dropping it leaves "y.z".
    return "." + rest;
}

QXCookieList QXInUtils::cookiesChosenForHost(const QXCookieList& cookies, const std::optional<std::string>& host,
                                             const char* logTag) {
    QXCookieList chosen, others;
    if (!host || host->empty()) return chosen;
    std::optional<std::string> hostParent = parentDomain(*host);
    for (const auto& cookie : cookies) {
        std::string domain = cookieString(cookie, kQXCookieDomain);
        if (domain.empty()) continue;
        if (asciiLower(cookieString(cookie, kQXCookieValue)) == "deleted") continue;
        if (domain.find('.') == std::string::npos) continue;
        bool match = domain == *host || domain.find(*host) != std::string::npos ||
                     host->find(domain) != std::string::npos;
        if (!match) {
            std::optional<std::string> parent = parentDomain(domain);
            if (parent && (host->find(*parent) != std::string::npos ||
                           (hostParent && hostParent->find(*parent) != std::string::npos)))
                match = true;
        }
        (match ? chosen : others).push_back(cookie);
    }
    for (const auto& cookie : others) {
        std::string name = cookieString(cookie, kQXCookieName);
        bool taken = std::any_of(chosen.begin(), chosen.end(),
                                 [&](const QXCookie& c) { return cookieString(c, kQXCookieName) == name; });
        if (taken) {
            // Names the cookie by name and domain only: its value is a secret of the site.
            std::string who = name + " (" + cookieString(cookie, kQXCookieDomain) + ")";
            QXLog::file(__FILE__, __func__, __LINE__, "%scookie invalid %s", logTag, who.c_str());
            continue;
        }
        chosen.push_back(cookie);
    }
    return chosen;
}

std::optional<std::string> QXInUtils::HeaderCookies(const std::optional<QXCookieList>& cookies,
                                                    const std::optional<pf::URL>& url) {
    if (!cookies) return std::nullopt;
    std::optional<std::string> host = url ? url->host() : std::nullopt;
    return StringForCookies(cookiesChosenForHost(*cookies, host, "2"));
}

std::string QXInUtils::base64forData(const std::optional<pf::Data>& data) {
    return data ? base64Line(data->view()) : std::string();
}

std::vector<std::string> QXInUtils::CSSURLsFromString(std::string_view css) {
    std::vector<std::string> out;
    std::string lc = asciiLower(css);
    std::size_t pos = 0;
    while (true) {
        auto u = lc.find("url(", pos);
        if (u == std::string::npos) break;
        std::size_t b = u + 4;
        while (b < css.size() && isWhite(css[b])) ++b;
        if (b >= css.size()) break;
        auto close = css.find(')', b);
        if (close == b) break;  // an empty url() ends the scan
        std::string_view inner = css.substr(b, close == std::string_view::npos ? std::string_view::npos : close - b);
        std::string item = trim(inner, isWhite);
        item = trim(item, isQuote);
        item = trim(item, isWhite);
        out.push_back(item);
        if (close == std::string_view::npos) break;
        pos = close;
    }
    return out;
}

namespace {
std::vector<std::string> pathComponents(const std::string& path) {
    std::vector<std::string> components;
    if (path.empty()) return components;
    if (path[0] == '/') components.push_back("/");
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) components.push_back(path.substr(i, j - i));
        i = j;
    }
    return components;
}
}  // namespace

std::string QXInUtils::relativePathTo(const std::string& target, const std::string& fromPath) {
    auto b = pathComponents(fromPath);
    auto t = pathComponents(target);
    if (b.empty()) return {};
    std::size_t k = b.size();
    for (std::size_t i = 0; i < b.size() && i < t.size(); ++i) {
        if (b[i] != t[i]) {
            k = i;
            break;
        }
    }
    if (k == b.size()) return {};
    std::vector<std::string> components;
    for (std::size_t i = 0; i + k + 1 < b.size(); ++i) components.push_back("..");
    for (std::size_t i = k; i < t.size(); ++i) components.push_back(t[i]);
    std::string out;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i && out != "/") out += "/";
        out += components[i];
    }
    return out;
}

bool QXInUtilsConvertWebp(const std::string& sourcePath, const std::string& targetPath) {
    auto decode = QXAFNetworkCenter::Center()->webpImageBlock();
    if (!decode) return true;
    if (QXFileUtil::isFileExist(targetPath)) return true;
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(sourcePath);
    if (!bytes) {
        QXLog::file(__FILE__, __func__, __LINE__, "convert webp to png failed!,[%s] content is nil", sourcePath.c_str());
        return false;
    }
    auto image = decode(*bytes);
    if (image && image->savePNGToPath(targetPath, true)) return true;
    QXLog::file(__FILE__, __func__, __LINE__, "convert webp to png failed!");
    return false;
}

}  // namespace yw
