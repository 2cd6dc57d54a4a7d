#include "YWKit/Network/Category/NSURLResponse+QXNet.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>

#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Network/Category/NSString+QXNetworking.h"
#include "YWKit/Network/Client/HTTPResponseSerializer.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXRequestCookies.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/files/FileManager.h"
#include "foundation/text/CharacterSet.h"
#include "foundation/url/PercentEncoding.h"

namespace yw {

namespace {

bool hasText(std::string_view haystack, std::string_view needle) { return haystack.find(needle) != std::string_view::npos; }

bool hasAnyText(std::string_view haystack, std::initializer_list<std::string_view> words) {
    for (auto w : words)
        if (hasText(haystack, w)) return true;
    return false;
}

std::string trimWhitespace(std::string_view s) { return pf::CharacterSet::whitespace().trim(s); }

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Scanner-style read: skips leading blanks, then reads up to `stop` (or the
// end). Answers false when nothing was read; `pos` moves past what was read.
bool scanUpTo(std::string_view s, std::size_t& pos, char stop, std::string* into) {
    while (pos < s.size() && isSkipped(s[pos])) ++pos;
    std::size_t end = s.find(stop, pos);
    if (end == std::string_view::npos) end = s.size();
    if (end == pos) return false;
    if (into) *into = std::string(s.substr(pos, end - pos));
    pos = end;
    return true;
}

// The integer the platform's string reading gives: leading blanks, a sign and digits.
std::int64_t leadingInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSkipped(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v > (INT64_MAX - 9) / 10) break;
        v = v * 10 + (s[i] - '0');
    }
    return negative ? -v : v;
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t p = s.find(sep, start);
        out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

std::optional<pf::Data> fileContents(const std::optional<pf::URL>& url) {
    if (!url) return std::nullopt;
    std::string path = url->isFileURL() ? url->path() : url->absoluteString();
    auto& fm = pf::FileManager::defaultManager();
    bool dir = false;
    if (path.empty() || !fm.fileExistsAtPath(path, &dir) || dir) return std::nullopt;
    return fm.contentsAtPath(path);
}

std::optional<std::string> pathOf(const std::optional<pf::URL>& url) {
    if (!url) return std::nullopt;
    return url->isFileURL() ? url->path() : url->absoluteString();
}

std::optional<std::string> header(const QXURLResponse& r, std::string_view name) {
    if (!r.isHTTP) return std::nullopt;
    return r.response.headers.value(name);
}

// --- Set-Cookie parsing ---------------------------------------------------

std::optional<pf::Date> cookieDate(std::string_view text) {
    std::string t = trimWhitespace(text);
    if (auto d = dateFromRFC1123(t)) return d;
    if (auto d = YWdateFromRFC822EString(t)) return d;
    if (auto d = YWdateFromRFC822String(t)) return d;
    return std::nullopt;
}

std::string defaultCookiePath(const pf::URL& url) {
    const std::string& p = url.encodedPath();
    if (p.empty() || p[0] != '/') return "/";
    std::size_t slash = p.rfind('/');
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::optional<pf::HTTPCookie> parseSetCookie(std::string_view line, const pf::URL& url, const std::string& host) {
    auto parts = split(line, ';');
    std::string pair = parts[0];
    std::size_t eq = pair.find('=');
    if (eq == std::string::npos) return std::nullopt;
    pf::HTTPCookie c;
    c.name = trimWhitespace(pair.substr(0, eq));
    c.value = trimWhitespace(pair.substr(eq + 1));
    if (c.name.empty()) return std::nullopt;
    c.domain = host;
    c.path = defaultCookiePath(url);
    std::optional<pf::Date> expires, maxAgeDate;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string attr = parts[i];
        std::size_t e = attr.find('=');
        std::string key = asciiLower(trimWhitespace(attr.substr(0, e)));
        std::string value = e == std::string::npos ? std::string() : trimWhitespace(attr.substr(e + 1));
        if (key == "expires") {
            if (auto d = cookieDate(value)) expires = d;
        } else if (key == "max-age") {
            if (!value.empty() && (std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '-')) {
                std::int64_t secs = leadingInteger(value);
                maxAgeDate = secs <= 0 ? pf::Date{0} : pf::Date::now().addingSeconds(static_cast<double>(secs));
            }
        } else if (key == "domain") {
            std::string d = asciiLower(value);
            while (!d.empty() && d[0] == '.') d.erase(0, 1);
            if (d.empty()) continue;
            // A domain that does not cover the host would let one site set
            // cookies for another: the cookie is refused.
            if (!QXRequestCookies::domainMatches(host, d)) return std::nullopt;
            c.domain = "." + d;
        } else if (key == "path") {
            if (!value.empty() && value[0] == '/') c.path = value;
        } else if (key == "secure") {
            c.secure = true;
        } else if (key == "httponly") {
            c.httpOnly = true;
        } else if (key == "samesite") {
            std::string v = asciiLower(value);
            if (v == "lax") c.sameSite = "Lax";
            else if (v == "strict") c.sameSite = "Strict";
            else if (v == "none") c.sameSite = "None";
        }
    }
    c.expiresDate = maxAgeDate ? maxAgeDate : expires;
    return c;
}

// One header field may carry several cookies joined by ", "; a comma starts
// a new cookie only when a "name=" follows it (the comma of an Expires date
// is followed by the day number).
std::vector<std::string> splitCookieLines(const std::string& value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != ',') continue;
        std::size_t j = i + 1;
        while (j < value.size() && value[j] == ' ') ++j;
        std::size_t k = j;
        while (k < value.size() && value[k] != '=' && value[k] != ';' && value[k] != ',' && value[k] != ' ') ++k;
        if (k > j && k < value.size() && value[k] == '=') {
            out.push_back(value.substr(start, i - start));
            start = j;
        }
    }
    out.push_back(value.substr(start));
    return out;
}

}  // namespace

// --- Attached values ---------------------------------------------------------

std::optional<pf::URL> resDestinationPath(const QXURLResponse& r) { return r.attachment->resDestinationPath(); }
void setResDestinationPath(const QXURLResponse& r, std::optional<pf::URL> url) {
    r.attachment->setResDestinationPath(std::move(url));
}
std::optional<pf::URL> resDownloadSourcePath(const QXURLResponse& r) { return r.attachment->resDownloadSourcePath(); }
void setResDownloadSourcePath(const QXURLResponse& r, std::optional<pf::URL> url) {
    r.attachment->setResDownloadSourcePath(std::move(url));
}
std::optional<pf::Data> resDownloadData(const QXURLResponse& r) { return r.attachment->resDownloadData(); }
void setResDownloadData(const QXURLResponse& r, std::optional<pf::Data> data) {
    r.attachment->setResDownloadData(std::move(data));
}
void clean(const QXURLResponse& r) { r.attachment->setResDownloadData(std::nullopt); }

// --- Every response -------------------------------------------------------------

std::optional<pf::Data> responseAbleData(const QXURLResponse& r) {
    if (auto d = resDownloadData(r)) return d;
    if (auto d = fileContents(resDestinationPath(r))) return d;
    if (auto d = fileContents(resDownloadSourcePath(r))) return d;
    return std::nullopt;
}

std::optional<std::string> mResponseDataCharsetIANAName(const QXURLResponse& r) {
    auto data = responseAbleData(r);
    if (!data) return std::nullopt;
    return ucharset(*data);
}

pf::StringEncoding responseContentEncoding(const QXURLResponse& r) {
    if (r.response.textEncodingName.empty()) return pf::kStringEncodingInvalid;
    return QXNSEncodingValueFromName(std::string_view(r.response.textEncodingName));
}

std::optional<std::string> utf8ContentData(const QXURLResponse& r) {
    auto data = responseAbleData(r);
    if (!data) return std::nullopt;
    pf::StringEncoding enc = responseContentEncoding(r);
    if (enc == pf::kStringEncodingInvalid) enc = ucharsetNSStringEncoding(*data);
    if (enc == pf::kStringEncodingInvalid) enc = pf::kUTF8StringEncoding;
    if (auto text = QXCharsetConvert::ConvertStringFromData(*data, enc)) return text;
    for (pf::StringEncoding e : pf::charset::availableStringEncodings())
        if (auto text = QXCharsetConvert::ConvertStringFromData(*data, e)) return text;
    return std::nullopt;
}

std::optional<pf::URL> locationURL(const QXURLResponse& r) {
    auto location = header(r, "Location");
    if (!location || r.response.url.absoluteString().empty()) return std::nullopt;
    auto resolved = pf::URL::parse(*location, r.response.url);
    if (!resolved && !hasText(*location, "%")) {
        if (auto escaped = pf::url::addingPercentEncoding(*location, pf::url::AllowedSet::queryAllowed()))
            resolved = pf::URL::parse(*escaped, r.response.url);
    }
    if (!resolved) {
        QXLog::file(__FILE__, __func__, __LINE__, "redirectURL is nil,(%s), %s", r.response.url.absoluteString().c_str(),
                    location->c_str());
        return std::nullopt;
    }
    return resolved;
}

pf::CFStringEncoding QXCFEncodingValueFromName(std::optional<std::string_view> name) {
    return QXCharsetConvert::QXCFEncodingValueFromName(name);
}

pf::StringEncoding QXNSEncodingValueFromName(std::optional<std::string_view> name) {
    return QXCharsetConvert::QXNSEncodingValueFromName(name);
}

// --- HTTP responses ---------------------------------------------------------------

std::optional<std::vector<pf::HTTPCookie>> resCookies(const QXURLResponse& r) {
    if (r.response.url.absoluteString().empty()) return std::nullopt;
    return resCookiesForURL(r, r.response.url);
}

std::optional<std::vector<pf::HTTPCookie>> resCookiesForURL(const QXURLResponse& r, const std::optional<pf::URL>& url) {
    if (!url || !r.isHTTP) return std::nullopt;
    std::vector<pf::HTTPCookie> out;
    auto host = url->host();
    if (!host || host->empty()) return out;
    std::string h = asciiLower(*host);
    for (const auto& [name, value] : r.response.headers.fields()) {
        if (asciiLower(name) != "set-cookie") continue;
        for (const auto& line : splitCookieLines(value))
            if (auto c = parseSetCookie(line, *url, h)) out.push_back(std::move(*c));
    }
    return out;
}

std::optional<std::string> responseContentType(const QXURLResponse& r) {
    auto value = header(r, "Content-Type");
    if (!value) return std::nullopt;
    std::string low = asciiLower(*value);
    std::size_t pos = 0;
    std::string scanned;
    std::string result = scanUpTo(low, pos, ';', &scanned) ? trimWhitespace(scanned) : trimWhitespace(*value);
    // An empty value names no MIME type.
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<std::string> mimeTypeForFileAtPath(const std::optional<std::string>& path) {
    if (!path || path->empty()) return std::nullopt;
    bool dir = false;
    if (!pf::FileManager::defaultManager().fileExistsAtPath(*path, &dir) || dir) return std::nullopt;
    gboolean uncertain = FALSE;
    // By the name only, as the platform associates types with extensions.
    gchar* type = g_content_type_guess(path->c_str(), nullptr, 0, &uncertain);
    std::optional<std::string> out;
    if (type && !uncertain) {
        if (gchar* mime = g_content_type_get_mime_type(type)) {
            out = mime;
            g_free(mime);
        }
    }
    g_free(type);
    return out;
}

std::optional<std::string> responseMimeType(const QXURLResponse& r) {
    if (!r.response.mimeType.empty()) return r.response.mimeType;
    if (auto t = responseContentType(r)) return t;
    if (auto t = mimeTypeForFileAtPath(pathOf(resDestinationPath(r)))) return t;
    if (auto t = mimeTypeForFileAtPath(pathOf(resDownloadSourcePath(r)))) return t;
    return std::nullopt;
}

std::optional<std::string> responseContentTypeCharset(const QXURLResponse& r) {
    auto value = header(r, "Content-Type");
    if (!value) return std::nullopt;
    std::string_view v = *value;
    std::size_t pos = 0;
    if (!scanUpTo(v, pos, ';', nullptr) || pos >= v.size() || v.size() - pos < 8) return std::nullopt;
    std::size_t at = v.find("charset=", pos);
    if (at != std::string_view::npos) {
        pos = at + 8;
    } else {
        at = v.find("charset =", pos);
        if (at == std::string_view::npos) return std::nullopt;
        pos = at + 9;
    }
    std::string scanned;
    if (!scanUpTo(v, pos, ';', &scanned)) return std::nullopt;
    std::string out = filterWarningString(scanned);
    if (out.empty()) return std::nullopt;
    return out;
}

namespace {
const std::initializer_list<std::string_view> kVideoWords = {"video", "lsa", "quicktime", "mov", "movie", "mpeg", "mp4", "swf"};
}

std::int64_t isTextHtmlData(const QXURLResponse& r) {
    auto m = responseMimeType(r);
    if (!m) return -1;
    return hasText(*m, "html") ? 1 : 0;
}

std::int64_t isTextJavascriptData(const QXURLResponse& r) {
    auto m = responseMimeType(r);
    if (!m) return -1;
    return hasText(asciiLower(*m), "javascript") ? 1 : 0;
}

std::int64_t isImageData(const QXURLResponse& r) {
    auto m = responseMimeType(r);
    if (!m) return -1;
    return hasAnyText(asciiLower(*m), {"image", "png", "jpeg", "jpg", "gif", "bmp", "tiff", "webp", "cis-cod", "svg+xml",
                                   "x-icon", "heic"})
               ? 1
               : 0;
}

std::int64_t isVideoData(const QXURLResponse& r) {
    auto m = responseMimeType(r);
    if (!m) return -1;
    return hasAnyText(asciiLower(*m), kVideoWords) ? 1 : 0;
}

std::int64_t isTextData(const QXURLResponse& r) {
    auto m = responseMimeType(r);
    if (!m) return -1;
    std::string l = asciiLower(*m);
    bool text = hasAnyText(l, {"text", "html", "htm", "xml", "javascript", "json", "css", "php", "asp", "js"});
    return text && !hasAnyText(l, kVideoWords) ? 1 : 0;
}

std::string localizedStringForStatusCode(const QXURLResponse& r) {
    return localizedStringForHTTPStatusCode(r.response.statusCode);
}

bool isContentTypeImage(const QXURLResponse& r) {
    auto v = header(r, "Content-Type");
    return v && hasText(asciiLower(*v), "image");
}

bool hasDoNotCacheDirective(const QXURLResponse& r) {
    auto v = header(r, "Cache-Control");
    if (!v) return false;
    return hasText(asciiLower(*v), "no-cache") || maxAge(r) == 0;
}

bool hasHTTPCacheHeaders(const QXURLResponse& r) {
    return header(r, "Cache-Control") || header(r, "ETag") || header(r, "Last-Modified");
}

bool hasRequiredRevalidationHeaders(const QXURLResponse& r) {
    return header(r, "Last-Modified") || header(r, "ETag");
}

std::optional<std::string> contentSecurityPolicyHeader(const QXURLResponse& r) {
    return header(r, "Content-Security-Policy");
}

bool hasContentSecurityPolicyHeader(const QXURLResponse& r) {
    auto v = contentSecurityPolicyHeader(r);
    return v && (hasText(*v, "sandbox") || hasText(*v, "unsafe-inline"));
}

std::int64_t maxAge(const QXURLResponse& r) {
    auto v = header(r, "Cache-Control");
    if (!v) return 0;
    for (const auto& part : split(*v, ',')) {
        if (!hasText(asciiLower(part), "max-age")) continue;
        auto pieces = split(part, '=');
        if (pieces.size() >= 2) return leadingInteger(pieces[1]);
    }
    return 0;
}

std::optional<pf::Date> cacheExpiryDate(const QXURLResponse& r) {
    if (auto expires = header(r, "Expires")) {
        if (auto d = dateFromRFC1123(trimWhitespace(*expires))) return d;
    }
    auto v = header(r, "Cache-Control");
    if (!v) return std::nullopt;
    std::optional<pf::Date> out;
    for (const auto& part : split(*v, ',')) {
        std::string l = asciiLower(part);
        std::size_t eq = part.find('=');
        if (hasText(l, "max-age") && eq != std::string::npos) {
            out = pf::Date::now().addingSeconds(static_cast<double>(leadingInteger(std::string_view(part).substr(eq + 1))));
        } else if (hasText(l, "no-cache")) {
            out = pf::Date::now();
        }
    }
    return out;
}

}  // namespace yw
