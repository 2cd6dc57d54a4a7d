#include "app/ui/common/url/URLParameters.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"

namespace lunvex {

namespace url_parameters_detail {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

void addPair(pf::Dictionary& out, const std::string& piece) {
    if (piece.find('=') == std::string::npos) return;
    auto parts = split(piece, '=');
    if (parts.size() >= 2) out.set(parts[0], pf::Value(parts[1]));
}

bool equalNoCase(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a && !b) return true;
    if (!a || !b) return false;
    return lower(*a) == lower(*b);
}

bool dictionariesEqualNoCase(const pf::Dictionary& a, const pf::Dictionary& b) {
    if (a.size() != b.size()) return false;
    for (const auto& key : a.keys()) {
        const pf::Value* bv = b.find(key);
        if (!bv) return false;
        const pf::Value& av = a.get(key);
        if (av.isString() && bv->isString()) {
            if (lower(av.asString()) != lower(bv->asString())) return false;
        } else if (!(av == *bv)) {
            return false;
        }
    }
    return true;
}

// Text equal ignoring case, or else both dictionaries non-empty and equal.
bool partsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b, const pf::Dictionary& da,
                const pf::Dictionary& db) {
    if (equalNoCase(a, b)) return true;
    if (da.empty() && db.empty()) return false;
    return dictionariesEqualNoCase(da, db);
}

}  // namespace url_parameters_detail

pf::Dictionary paramDictionaryFromString(const std::optional<std::string>& text, bool checkAT) {
    namespace d = url_parameters_detail;
    pf::Dictionary out;
    if (!text || text->empty()) return out;
    if (checkAT && text->find('&') != std::string::npos) {
        for (const auto& piece : d::split(*text, '&')) d::addPair(out, piece);
        return out;
    }
    d::addPair(out, *text);
    return out;
}

pf::Dictionary inQueryDictionary(const pf::URL& url) {
    auto q = url.query();
    if (!q) return {};
    return paramDictionaryFromString(url_parameters_detail::lower(*q), true);
}

pf::Dictionary inFrameDictionary(const pf::URL& url) {
    auto f = url.fragment();
    if (!f) return {};
    return paramDictionaryFromString(url_parameters_detail::lower(*f), false);
}

std::optional<std::string> qx_parameterString(const pf::URL& url) {
    const std::string& path = url.encodedPath();
    std::size_t lastSlash = path.rfind('/');
    std::size_t semi = path.find(';', lastSlash == std::string::npos ? 0 : lastSlash);
    if (semi == std::string::npos) return std::nullopt;
    return path.substr(semi + 1);
}

pf::Dictionary inParameterDictionary(const pf::URL& url) {
    auto p = qx_parameterString(url);
    if (!p) return {};
    return paramDictionaryFromString(url_parameters_detail::lower(*p), false);
}

bool isQXEURLEqual(const pf::URL& url, const std::optional<pf::URL>& other, bool ignoreScheme, bool ignoreFrame) {
    namespace d = url_parameters_detail;
    if (!other) return false;
    if (url == *other) return true;
    if (!ignoreScheme && !d::equalNoCase(url.scheme(), other->scheme())) return false;
    if (!d::equalNoCase(url.host(), other->host())) return false;
    if (url.port() != other->port()) return false;
    if (!d::equalNoCase(url.user(), other->user())) return false;
    if (!d::equalNoCase(url.password(), other->password())) return false;
    // The path without its ";" parameters, as the platform's path reads it.
    auto plainPath = [](const pf::URL& u) {
        std::string p = u.encodedPath();
        std::size_t lastSlash = p.rfind('/');
        std::size_t semi = p.find(';', lastSlash == std::string::npos ? 0 : lastSlash);
        if (semi != std::string::npos) p = p.substr(0, semi);
        return p;
    };
    std::string pa = plainPath(url), pb = plainPath(*other);
    bool rootVsEmpty = (pa == "/" && pb.empty()) || (pa.empty() && pb == "/");
    if (!rootVsEmpty && d::lower(pa) != d::lower(pb)) return false;
    if (!d::partsEqual(url.query(), other->query(), inQueryDictionary(url), inQueryDictionary(*other))) return false;
    if (!ignoreFrame &&
        !d::partsEqual(url.fragment(), other->fragment(), inFrameDictionary(url), inFrameDictionary(*other)))
        return false;
    return d::partsEqual(qx_parameterString(url), qx_parameterString(*other), inParameterDictionary(url),
                         inParameterDictionary(*other));
}

bool isEqualIgnoreQueryOrder(const pf::URL& url, const std::optional<pf::URL>& other) {
    return isQXEURLEqual(url, other, false, false);
}
bool isEqualIgnoreSchemeAndQueryOrder(const pf::URL& url, const std::optional<pf::URL>& other) {
    return isQXEURLEqual(url, other, true, false);
}
bool isEqualIgnoreFrameAndQueryOrder(const pf::URL& url, const std::optional<pf::URL>& other) {
    return isQXEURLEqual(url, other, false, true);
}

std::string AppToWebJSEventURLHost() { return "qxeapptojs.event"; }

bool isAppToWebJSEventURL(const pf::URL& url) { return url.host() == AppToWebJSEventURLHost(); }

pf::Dictionary appToWebJSEventParam(const pf::URL& url) {
    pf::Dictionary out = inQueryDictionary(url);
    for (const auto& component : url_parameters_detail::split(url.path(), '/')) {
        if (component.size() > 1) {
            out.set("sm_event", pf::Value(component));
            break;
        }
    }
    out.set("sm_url", pf::Value(url.absoluteString()));
    return out;
}

}  // namespace lunvex
