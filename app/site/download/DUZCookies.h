#pragma once
// DUZCookies: the site engine's own cookie jar, kept apart from the shared
// store. Cookies are property dictionaries (yw::QXCookie); a "Domain" with a
// leading "." is a domain cookie, one without is host-only. Merging keeps the
// engine's rules for deleted, expired and changed cookies; lookups follow RFC
// 6265 (host-only and domain match, path on "/" boundaries, Secure only over
// https, expired cookies left out), and no public suffix is ever a domain.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/QXRequestCookies.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/url/URL.h"

namespace lunvex {

using yw::QXCookie;
using yw::QXCookieList;

class DUZCookies : public pf::Object, public pf::Coding {
public:
    DUZCookies() = default;
    std::string className() const override { return "DUZCookies"; }

    // --- Cookie tests -------------------------------------------------------
    static bool needDelete(const QXCookie& cookie);
    static bool isExpires(const QXCookie& cookie);
    // Domain, name and path agree; a field empty in `stored` agrees with anything.
    static bool isSameName(const QXCookie& stored, const QXCookie& other);
    static bool isSameValue(const QXCookie& stored, const QXCookie& other);
    static bool needReplaceExpiresDate(const QXCookie& stored, const QXCookie& incoming);
    // A domain cookie whose domain is a public suffix ("test", "co.uk").
    static bool isRefusedDomain(const QXCookie& cookie);
    // RFC 6265 host and path match (scheme and expiry not looked at).
    static bool domainMatches(const QXCookie& cookie, const std::string& host);
    static bool pathMatches(const std::string& requestPath, const std::string& cookiePath);

    // --- Locked operations --------------------------------------------------
    bool addSessionCookies(const QXCookieList& cookies);
    bool addSessionCookie(const QXCookie& cookie) { return addSessionCookies({cookie}); }
    void setSessionCookies(const std::optional<QXCookieList>& cookies);
    void removeSessionCookies(const QXCookieList& cookies);
    void removeSessionCookie(const QXCookie& cookie) { removeSessionCookies({cookie}); }
    void removeDUZCookie(const DUZCookies& other);
    void removeAllObjects();
    void clear() { removeAllObjects(); }
    void setCookies(const DUZCookies& other);
    void addObject(const QXCookie& cookie);
    void loadCookiesProperties(const pf::Value& list);
    void modifyCookieExpiresDateTo(const std::string& name, const pf::Date& date);
    std::optional<QXCookieList> sessionCookies() const;
    // Domain-matching cookies of a host, Secure ones included (for inspection).
    std::optional<QXCookieList> sessionCookiesForHost(const std::optional<std::string>& host) const;
    // What a request to the URL may carry: host, path, Secure by scheme, unexpired.
    std::optional<QXCookieList> sessionCookiesForUrl(const std::optional<pf::URL>& url) const;
    std::optional<QXCookie> cookieForName(const std::string& name) const;
    bool isContainCookieName(const std::string& name) const { return cookieForName(name).has_value(); }

    std::size_t count() const;
    bool isNull() const { return count() == 0; }
    void clearExpiresCookie();
    std::optional<std::string> sessionCookiesString() const;
    pf::Dictionary cookiesKeyValue() const;
    pf::Dictionary cookiesAllKeyValue() const;
    pf::Array outCookiesProperties() const;
    std::string description() const;

    bool cookiesChanged() const { return cookiesChanged_; }
    void setCookiesChanged(bool v) { cookiesChanged_ = v; }

    // --- Unlocked, for a jar no other thread reaches --------------------------
    static std::int64_t unsafe_addSessionCookies(const QXCookieList& incoming, QXCookieList& list);
    static bool unsafe_removeCookies(const QXCookieList& remove, QXCookieList& list);
    static QXCookieList unsafe_sessionCookies(const QXCookieList& list, const std::string& host, const std::string& path,
                                              bool secureChannel);

    // --- Text forms -----------------------------------------------------------
    static std::optional<std::string> HTTPCookieStringFromNSHTTPCookies(const std::optional<QXCookieList>& cookies);
    static std::optional<QXCookieList> modifyCookieDomain(const std::optional<QXCookieList>& cookies,
                                                          const std::optional<std::string>& domain);
    static std::string cookieDescription(const QXCookie& cookie);

    // --- Archive: one key, "_mCookies" ------------------------------------------
    void encodeWithCoder(pf::Coder& coder) const override;
    static std::shared_ptr<DUZCookies> initWithCoder(pf::Coder& coder);
    std::shared_ptr<DUZCookies> copyJar() const;

private:
    mutable std::mutex lock_;
    QXCookieList mCookies_;
    std::atomic<bool> cookiesChanged_{false};
};

using DUZCookiesPtr = std::shared_ptr<DUZCookies>;

}  // namespace lunvex
