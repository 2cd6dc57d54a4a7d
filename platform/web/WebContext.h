#pragma once
// pf::web::WebContext: the one web context and persistent network session
// that every web view shares (one set of cookies, website data and web
// content processes), ephemeral sessions for no-trace views, and the URI
// schemes served by the application. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/http/HTTPCookie.h"
#include "foundation/value/Data.h"
#include "foundation/value/Date.h"

namespace pf::web {

// An answer for a request of an application scheme.
struct SchemeResponse {
    Data body;
    std::string mimeType = "text/html";
    std::optional<Error> error;  // set: the load fails with it
};
using SchemeHandler = std::function<SchemeResponse(const std::string& uri)>;

// Kinds of website data (the bits WebKit uses).
enum WebsiteDataKind : unsigned {
    WebsiteDataMemoryCache = 1u << 0,
    WebsiteDataDiskCache = 1u << 1,
    WebsiteDataSessionStorage = 1u << 3,
    WebsiteDataLocalStorage = 1u << 4,
    WebsiteDataIndexedDB = 1u << 5,
    WebsiteDataCookies = 1u << 6,
};

// A network session: its cookie jar and website data.
class NetworkSession {
public:
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;
    bool isEphemeral() const;
    void* native() const { return session_; }  // WebKitNetworkSession*

    // Cookies that would be sent to uri (HttpOnly included).
    void cookiesForURI(const std::string& uri, std::function<void(std::vector<HTTPCookie>)> completion);
    void allCookies(std::function<void(std::vector<HTTPCookie>)> completion);
    void addCookie(const HTTPCookie& cookie, std::function<void(bool ok)> completion);
    void deleteCookie(const HTTPCookie& cookie, std::function<void(bool ok)> completion);
    // Website data of these kinds (WebKitWebsiteDataTypes bits; 0 = all) changed since `since`.
    void clearWebsiteData(unsigned types, std::optional<Date> since, std::function<void(bool ok)> completion);
    // How many records of these kinds the session holds.
    void countWebsiteData(unsigned types, std::function<void(std::size_t)> completion);
    // Copies the session's cookies for uri into the process's shared HTTP
    // cookie store, and the other way (HttpOnly and Secure flags kept).
    void exportCookiesToSharedStore(const std::string& uri, std::function<void(std::vector<HTTPCookie>)> completion);
    void importCookiesFromSharedStore(const std::string& uri, std::function<void(std::size_t)> completion);
    // Invalid TLS certificates of this host are accepted (after the user's decision).
    void allowCertificate(void* gtlsCertificate, const std::string& host);

private:
    friend class WebContext;
    explicit NetworkSession(void* session) : session_(session) {}
    void* session_;
};

// Stores the Set-Cookie header values of a response from `uri` in the
// process's shared HTTP cookie store; answers the cookies stored.
std::vector<HTTPCookie> storeResponseCookiesInSharedStore(const std::string& uri, const std::vector<std::string>& setCookieValues);
// The shared store's cookies that a request to `uri` would send (HttpOnly included).
std::vector<HTTPCookie> sharedStoreCookiesForURI(const std::string& uri);

class WebContext {
public:
    static WebContext& shared();
    void* native() const { return context_; }  // WebKitWebContext*

    // The persistent session: data under Library/WebKit, cache under
    // Library/Caches/WebKit, cookies in a SQLite file of mode 0600.
    NetworkSession& defaultSession();
    // A new session that keeps nothing beyond its views' lives.
    std::shared_ptr<NetworkSession> makeEphemeralSession();

    // Requests of scheme:// reach the handler on the main thread. The scheme
    // is treated as local and secure; pages of other schemes cannot load it
    // unless `corsEnabled`.
    void registerScheme(const std::string& scheme, SchemeHandler handler, bool corsEnabled = false);
    bool hasScheme(const std::string& scheme) const;

private:
    WebContext();
    void* context_ = nullptr;
    std::unique_ptr<NetworkSession> session_;
    struct Schemes;
    std::shared_ptr<Schemes> schemes_;
};

}  // namespace pf::web
