#include "app/site/text/URLJoin.h"

#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "YWKit/HTML/HTMLParser.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/RuleFunctionStrings.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {
namespace url_join_detail {
bool isTopLevel(const std::string& label) {
    static const char* generic[] = {"com", "net", "org", "edu", "gov", "mil", "int", "arpa",
                                    "info", "biz", "name", "pro", "aero", "coop", "museum", "mobi"};
    std::string l = rules::lowered(label);
    for (const char* g : generic)
        if (l == g) return true;
    // Two-letter country endings.
    return l.size() == 2 && std::isalpha(static_cast<unsigned char>(l[0])) && std::isalpha(static_cast<unsigned char>(l[1]));
}

// Characters that may not stand in a URL path are percent-encoded.
std::string encodePathPart(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view("-._~!$&'()*+,;=:@/%").find(static_cast<char>(c)) != std::string_view::npos;
        if (keep) out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string origin(const pf::URL& u) {
    std::string o = u.scheme().value_or("http") + "://" + u.host().value_or("");
    if (u.port()) o += ":" + std::to_string(*u.port());
    return o;
}

std::string appendComponent(const std::string& prefix, const std::string& rest) {
    std::string out = prefix;
    if (out.empty() || out.back() != '/') out += "/";
    return out + encodePathPart(rest);
}

constexpr const char* kHostPort = "[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(\\.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+:?\\d*";

// prefix, host-and-port, suffix. Appended piece by piece: GCC 12 warns
// falsely on a chain of string + literal here.
inline std::string anchoredHostPort(const char* prefix, const char* suffix = "\\b$") {
    std::string out(prefix);
    out.append(kHostPort);
    out.append(suffix);
    return out;
}
}  // namespace url_join_detail
}  // namespace

std::optional<std::string> urlFromBaseUrlString(std::string_view text, std::string_view base) {
    using namespace url_join_detail;
    std::string lower = rules::lowered(text);
    if (rules::hasPrefix(lower, "https://") || rules::hasPrefix(lower, "http://") || rules::hasPrefix(lower, "ftp://"))
        return std::string(text);
    if (base.empty() || base.find_first_of("?&=") != std::string_view::npos) return std::nullopt;
    auto b = yw::URLWithCommonString(base);
    if (!b || !b->host()) return std::nullopt;
    std::string scheme = b->scheme().value_or("http");
    std::string t(text);
    if (rules::hasPrefix(t, "://")) return scheme + t;
    if (rules::hasPrefix(t, "//")) {
        std::string rest = t.substr(2);
        auto slash = rest.find('/');
        std::string candidate = rest.substr(0, slash);
        auto labels = rules::splitText(candidate, ".");
        bool continues = slash != std::string::npos && slash + 1 < rest.size();
        if (labels.size() >= 2 && (isTopLevel(labels.back()) || continues)) return scheme + ":" + t;
        return appendComponent(origin(*b) + "/", rest);
    }
    if (rules::hasPrefix(t, "/")) t = t.substr(1);
    return appendComponent(origin(*b) + b->encodedPath(), t);
}

std::string filterReHttpScheme(std::string_view text) {
    std::string lower = rules::lowered(text);
    std::u16string u = pf::text::toUtf16(lower);
    auto m = rx_firstMatch(u, "(?:[a-zA-Z0-9][a-zA-Z0-9\\-]{0,61}?[a-zA-Z0-9]\\.)+[a-zA-Z]{2,6}([a-z|/]+)https?://");
    if (!m) return std::string(text);
    pf::Range g = m->range(1);
    if (!g.found() || g.length == 0 || g.location == 0) return std::string(text);
    return pf::text::substringFrom(text, g.end());
}

std::string sf_URLEncode(std::string_view text) { return RunArgA(pf::Value(std::string(text)), pf::Value(), std::string("urlencode"), "").asString(); }

std::string sf_URLDecode(std::string_view text) {
    if (!rx_isMatched(text, "%[0-9A-F]")) return std::string(text);
    pf::Value d = RunArgA(pf::Value(std::string(text)), pf::Value(), std::string("urldecode"), "");
    if (!d.isString()) return std::string(text);
    return pf::text::replaceAllLiteral(d.asString(), "+", " ");
}

bool v_isNetDomain(std::string_view t) {
    return rx_isMatched(t, "^\\b[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(\\.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+\\.?\\b$");
}
bool v_isNetHttpDomain(std::string_view t) {
    return rx_isMatched(t, "^https?://\\b[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(\\.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+\\.?\\b$");
}
bool v_isNetDomainPort(std::string_view t) {
    static const std::string pattern = url_join_detail::anchoredHostPort("^\\b");
    return rx_isMatched(t, pattern);
}
bool v_isNetHttpDomainPort(std::string_view t) {
    static const std::string pattern = url_join_detail::anchoredHostPort("^https?://\\b");
    return rx_isMatched(t, pattern);
}
std::optional<std::string> v_get_httpScheme(std::string_view t) { return rx_stringByMatching(t, "(https?://)", 1); }
std::optional<std::string> v_get_HostPort(std::string_view t) {
    return rx_stringByMatching(t, url_join_detail::anchoredHostPort("(", ")"), 1);
}
std::optional<std::string> v_get_httpSchemeHostPort(std::string_view t) {
    return rx_stringByMatching(t, url_join_detail::anchoredHostPort("(https?://", ")"), 1);
}

std::optional<std::string> v_replaceURLBase(std::string_view text, std::string_view newBase) {
    std::string t(text);
    if (t.size() <= 8 || (t.find("http://") == std::string::npos && t.find("https://") == std::string::npos)) return std::nullopt;
    auto scheme = v_get_httpScheme(t);
    if (!scheme) return std::nullopt;
    std::string base;
    if (v_get_httpScheme(newBase)) {
        if (!v_isNetHttpDomainPort(newBase)) return std::nullopt;
        base = std::string(newBase);
    } else {
        if (!v_isNetDomainPort(newBase)) return std::nullopt;
        base = *scheme + std::string(newBase);
    }
    std::string rest = t.substr(std::min(t.size(), scheme->size()));
    auto slash = rest.find('/');
    if (slash != std::string::npos) return base + rest.substr(slash);
    return base;
}

std::optional<std::string> v_replacePrefix(std::string_view text, std::string_view prefix, std::string_view replacement) {
    if (!rules::hasPrefix(text, prefix)) return std::nullopt;
    return pf::text::replaceAllLiteral(std::string(text), prefix, replacement);
}

std::optional<std::string> jsonStringFromQXWebHtml(std::string_view html, const std::function<bool(const std::string&)>& check) {
    std::optional<pf::Error> error;
    auto parser = yw::HTMLParser::initWithString(std::string(html), &error);
    if (!parser) return std::nullopt;
    auto body = parser->body();
    if (!body) return std::nullopt;
    std::string candidate = body->allContents();
    if (!check) return candidate;
    if (check(candidate)) return candidate;
    std::string inner;
    for (auto& c : body->children()) inner += c->HTMLString().value_or("");
    if (inner.empty()) inner = body->rawContents().value_or("");
    if (check(inner)) return inner;
    return std::nullopt;
}

std::optional<pf::Value> jsonParserCommonObject(std::string_view text) {
    std::string t = pf::text::replaceAllLiteral(std::string(text), "\n", "\\u000a");
    auto tryParse = [](const std::optional<std::string>& s) -> std::optional<pf::Value> {
        if (!s) return std::nullopt;
        return pf::jsonParse(*s);
    };
    if (auto v = tryParse(t)) return v;
    if (auto v = tryParse(pf::text::replaceAllLiteral(t, "{{{}}}", "{}"))) return v;
    if (auto v = tryParse(pf::text::replaceAllLiteral(t, "{{}}", "{}"))) return v;
    if (auto v = tryParse(rx_stringByMatching(t, "var\\s*[a-zA-Z0-9_]*\\s*[=]*\\s*(\\{.*\\})", 1))) return v;
    if (auto v = tryParse(rx_stringByMatching(t, "[^\\s\\(\\)\\[\\]\\{\\}]*\\(([\\s\\S]*)\\);", 1))) return v;
    if (auto brace = t.find('{'); brace != std::string::npos) {
        std::string rest = t.substr(brace);
        if (auto v = tryParse(rest)) return v;
        if (auto v = tryParse(rx_stringByMatching(rest, "[a-zA-Z0-9_]+\\(([\\s\\S]*)\\)", 1))) return v;
    }
    if (auto v = tryParse(rx_stringByMatching(t, "[a-zA-Z0-9_]+\\(([\\s\\S]*)\\)", 1))) return v;
    return std::nullopt;
}

std::optional<std::vector<pf::HTTPCookie>> webJSCookiesWithURL(std::string_view cookies, std::string_view pageURL, bool usePath) {
    if (cookies.empty() || pageURL.empty()) return std::nullopt;
    auto url = yw::URLWithCommonString(pageURL);
    if (!url || !url->host() || url->host()->empty()) return std::nullopt;
    std::string defaultPath = url->path().empty() ? "/" : url->path();
    std::vector<pf::HTTPCookie> out;
    struct Pending {
        std::optional<std::string> domain, path;
        std::optional<pf::Date> expires;
        bool secure = false;
    } props;
    for (const auto& segment : rules::splitText(cookies, ";")) {
        auto pieces = rules::splitText(segment, "=");
        if (pieces.size() < 2) continue;
        std::string name = rules::trimmed(pieces[0]);
        std::string value = rules::trimmed(pieces[1]);
        std::string lower = rules::lowered(name);
        if (lower == "domain") props.domain = value;
        else if (lower == "path") props.path = value;
        else if (lower == "expires") props.expires = yw::dateFromRFC1123(value);
        else if (lower == "secure") props.secure = rules::ruleBool(value) || value.empty();
        else if (lower == "version" || lower == "comment" || lower == "commenturl" || lower == "discard" || lower == "max-age" ||
                 lower == "port") {
            // Known cookie attributes without a field here.
        } else if (!name.empty()) {
            pf::HTTPCookie c;
            c.name = name;
            c.value = value;
            c.domain = props.domain.value_or(*url->host());
            c.path = props.path.value_or(usePath ? defaultPath : "/");
            c.secure = props.secure;
            c.expiresDate = props.expires;
            out.push_back(c);
            props = Pending{};
        }
    }
    return out;
}

}  // namespace lunvex
