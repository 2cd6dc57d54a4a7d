#pragma once
// QXRequestCookies: which cookies a request sends (first and after each
// redirect) and which ones it collects from its responses. A request object
// keeps one of these and feeds it plain values; the shared cookie store is
// reached through a provider so this stays free of any session.
//
// A cookie is a dictionary of the platform's cookie properties: "Name",
// "Value", "Domain", "Path", "Secure" (bool), "Expires" (date or seconds
// since 1970). Lists keep their order.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace yw {

using QXCookie = pf::Dictionary;
using QXCookieList = std::vector<QXCookie>;

inline constexpr const char* kQXCookieName = "Name";
inline constexpr const char* kQXCookieValue = "Value";
inline constexpr const char* kQXCookieDomain = "Domain";
inline constexpr const char* kQXCookiePath = "Path";
inline constexpr const char* kQXCookieSecure = "Secure";
inline constexpr const char* kQXCookieExpires = "Expires";

// The cookie settings and redirect state of a request.
struct QXCookieSettings {
    bool shouldHandleCookies = true;
    bool shouldSetDefalutCookies = true;
    bool redirctUseLatestCookie = false;
    bool shouldRedirect = true;
    bool needsRedirect = false;
};

class QXRequestCookies {
public:
    // The shared store's cookies for an absolute URL text.
    using StoreProvider = std::function<QXCookieList(const std::string& absoluteURL)>;

    QXCookieSettings settings;
    QXCookieList requestCookies;
    QXCookieList redirctLatestCookies;
    QXCookieList requestAllCookies;
    QXCookieList innerResponseCookies;
    StoreProvider sharedStore;

    // Cookie text for the URL; records the cookies used in requestAllCookies.
    std::optional<std::string> getURLRequestValidCookiesForUrl(const std::optional<pf::URL>& url);
    std::optional<QXCookieList> getURLRequestValidAllCookies(const std::optional<pf::URL>& url) const;
    // The cookies of the list that apply to the URL, in list order.
    static std::optional<QXCookieList> getURLRequestValidCookiesFrom(const QXCookieList& cookies,
                                                                     const std::optional<pf::URL>& url);
    std::optional<QXCookieList> responseCookies() const;

    // Redirect step: the redirect response's cookies for the redirected URL,
    // then all of its cookies (a cookie in both is appended twice).
    void collectRedirectCookies(const QXCookieList& cookiesForURL, const QXCookieList& allCookies);
    // Completion: the final response's cookies.
    void setFinalResponseCookies(const QXCookieList& cookies) { innerResponseCookies = cookies; }
    // A new run.
    void resetRun();

    // "a=1; b=2"; nullopt for no cookies.
    static std::optional<std::string> cookieText(const QXCookieList& cookies);
    // RFC 6265 domain match of a host with a cookie domain (leading dot ignored).
    static bool domainMatches(const std::string& host, const std::string& cookieDomain);
    // RFC 6265 path match.
    static bool pathMatches(const std::string& requestPath, const std::string& cookiePath);
    // One cookie against one URL: domain, path, Secure, expiry, "deleted".
    static bool cookieApplies(const QXCookie& cookie, const pf::URL& url);
};

}  // namespace yw
