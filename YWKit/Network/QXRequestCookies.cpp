#include "YWKit/Network/QXRequestCookies.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "YWKit/Network/NetworkText.h"
#include "foundation/http/PublicSuffix.h"
#include "foundation/value/Date.h"

namespace yw {
namespace {

std::string stringProperty(const QXCookie& cookie, const char* key) {
    const pf::Value* v = cookie.find(key);
    return v && v->isString() ? v->asString() : std::string{};
}

bool isIPAddress(const std::string& host) {
    if (host.find(':') != std::string::npos) return true;  // IPv6
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isdigit(c) || c == '.';
    });
}

bool isExpired(const QXCookie& cookie) {
    const pf::Value* v = cookie.find(kQXCookieExpires);
    if (!v || v->isNull()) return false;
    double at = v->isDate() ? v->asDate().secondsSince1970 : (v->isNumber() ? v->doubleValue() : 0);
    if (!v->isDate() && !v->isNumber()) return false;
    return at <= pf::Date::now().secondsSince1970;
}

void append(QXCookieList& to, const QXCookieList& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

bool QXRequestCookies::domainMatches(const std::string& hostIn, const std::string& cookieDomain) {
    std::string host = asciiLower(hostIn);
    std::string domain = asciiLower(cookieDomain);
    while (!domain.empty() && domain.front() == '.') domain.erase(0, 1);
    if (host.empty() || domain.empty()) return false;
    if (host == domain) {
        // Addresses and dot-less names match only themselves; a listed public
        // suffix ("com", "github.io") never carries cookies.
        return isIPAddress(host) || !pf::http::isListedPublicSuffix(domain);
    }
    if (isIPAddress(host)) return false;
    if (host.size() <= domain.size() + 1) return false;
    if (host.compare(host.size() - domain.size(), domain.size(), domain) != 0) return false;
    if (host[host.size() - domain.size() - 1] != '.') return false;
    return !pf::http::isPublicSuffix(domain);
}

bool QXRequestCookies::pathMatches(const std::string& requestPathIn, const std::string& cookiePath) {
    std::string requestPath = requestPathIn.empty() ? "/" : requestPathIn;
    if (cookiePath.empty() || cookiePath[0] != '/') return true;  // default path: no restriction
    if (requestPath == cookiePath) return true;
    if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

bool QXRequestCookies::cookieApplies(const QXCookie& cookie, const pf::URL& url) {
    std::string domain = stringProperty(cookie, kQXCookieDomain);
    if (domain.empty()) return false;
    if (asciiLower(stringProperty(cookie, kQXCookieValue)) == "deleted") return false;
    if (isExpired(cookie)) return false;
    const pf::Value* secure = cookie.find(kQXCookieSecure);
    if (secure && secure->isNumber() && secure->boolValue() && asciiLower(url.scheme().value_or("")) != "https") {
        return false;
    }
    if (!domainMatches(url.host().value_or(""), domain)) return false;
    std::string path = url.encodedPath();
    if (auto q = path.find('?'); q != std::string::npos) path.resize(q);
    return pathMatches(path, stringProperty(cookie, kQXCookiePath));
}

std::optional<QXCookieList> QXRequestCookies::getURLRequestValidCookiesFrom(const QXCookieList& cookies,
                                                                            const std::optional<pf::URL>& url) {
    if (!url || url->host().value_or("").empty()) return std::nullopt;
    QXCookieList out;
    std::set<std::string> names;
    for (const QXCookie& cookie : cookies) {
        if (!cookieApplies(cookie, *url)) continue;
        // One cookie per name: the first in list order wins.
        if (!names.insert(stringProperty(cookie, kQXCookieName)).second) continue;
        out.push_back(cookie);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<QXCookieList> QXRequestCookies::getURLRequestValidAllCookies(const std::optional<pf::URL>& url) const {
    QXCookieList out;
    if (auto own = getURLRequestValidCookiesFrom(requestCookies, url)) append(out, *own);
    if (settings.shouldRedirect && settings.needsRedirect && settings.redirctUseLatestCookie) {
        // Only those the new URL may receive: a redirect cookie of one site
        // never reaches another.
        if (auto latest = getURLRequestValidCookiesFrom(redirctLatestCookies, url)) append(out, *latest);
    }
    if (settings.shouldHandleCookies && settings.shouldSetDefalutCookies) {
        if (sharedStore && url) append(out, sharedStore(url->absoluteString()));
    } else {
        QXCookieList copy = innerResponseCookies;
        if (auto inner = getURLRequestValidCookiesFrom(copy, url)) append(out, *inner);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> QXRequestCookies::getURLRequestValidCookiesForUrl(const std::optional<pf::URL>& url) {
    requestAllCookies.clear();
    auto cookies = getURLRequestValidAllCookies(url);
    if (!cookies) return std::nullopt;
    append(requestAllCookies, *cookies);
    return cookieText(*cookies);
}

std::optional<QXCookieList> QXRequestCookies::responseCookies() const {
    QXCookieList out = innerResponseCookies;
    if (settings.redirctUseLatestCookie && !redirctLatestCookies.empty()) append(out, redirctLatestCookies);
    if (out.empty()) return std::nullopt;
    return out;
}

void QXRequestCookies::collectRedirectCookies(const QXCookieList& cookiesForURL, const QXCookieList& allCookies) {
    append(redirctLatestCookies, cookiesForURL);
    append(redirctLatestCookies, allCookies);
}

void QXRequestCookies::resetRun() {
    redirctLatestCookies.clear();
    innerResponseCookies.clear();
}

std::optional<std::string> QXRequestCookies::cookieText(const QXCookieList& cookies) {
    if (cookies.empty()) return std::nullopt;
    std::string text;
    for (const QXCookie& cookie : cookies) {
        if (!text.empty()) text += "; ";
        text += stringProperty(cookie, kQXCookieName) + "=" + stringProperty(cookie, kQXCookieValue);
    }
    return text;
}

}  // namespace yw
