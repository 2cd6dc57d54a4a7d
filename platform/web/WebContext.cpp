#include "web/WebContext.h"

#include <sys/stat.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <map>

#include "foundation/files/Folders.h"
#include "foundation/http/CookieStore.h"
#include "foundation/log/Log.h"

namespace pf::web {

namespace web_context_detail {

template <class F>
struct Pending {
    F f;
};

template <class F>
gpointer pending(F f) {
    return new Pending<F>{std::move(f)};
}

template <class F>
F takePending(gpointer data) {
    auto* p = static_cast<Pending<F>*>(data);
    F f = std::move(p->f);
    delete p;
    return f;
}

HTTPCookie fromSoup(SoupCookie* c) {
    HTTPCookie out;
    out.name = soup_cookie_get_name(c) ? soup_cookie_get_name(c) : "";
    out.value = soup_cookie_get_value(c) ? soup_cookie_get_value(c) : "";
    out.domain = soup_cookie_get_domain(c) ? soup_cookie_get_domain(c) : "";
    out.path = soup_cookie_get_path(c) ? soup_cookie_get_path(c) : "/";
    if (GDateTime* expires = soup_cookie_get_expires(c)) {
        out.expiresDate = Date{static_cast<double>(g_date_time_to_unix(expires))};
    }
    out.secure = soup_cookie_get_secure(c);
    out.httpOnly = soup_cookie_get_http_only(c);
    switch (soup_cookie_get_same_site_policy(c)) {
        case SOUP_SAME_SITE_POLICY_LAX: out.sameSite = "Lax"; break;
        case SOUP_SAME_SITE_POLICY_STRICT: out.sameSite = "Strict"; break;
        case SOUP_SAME_SITE_POLICY_NONE: out.sameSite = "None"; break;
    }
    return out;
}

SoupCookie* toSoup(const HTTPCookie& c) {
    int maxAge = -1;
    if (c.expiresDate) {
        double left = c.expiresDate->secondsSince1970 - Date::now().secondsSince1970;
        maxAge = left <= 0 ? 0 : static_cast<int>(std::min(left, 2147483647.0));
    }
    SoupCookie* cookie = soup_cookie_new(c.name.c_str(), c.value.c_str(), c.domain.c_str(),
                                         c.path.empty() ? "/" : c.path.c_str(), maxAge);
    soup_cookie_set_secure(cookie, c.secure);
    soup_cookie_set_http_only(cookie, c.httpOnly);
    if (c.sameSite == "Lax") soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_LAX);
    if (c.sameSite == "Strict") soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_STRICT);
    if (c.sameSite == "None") soup_cookie_set_same_site_policy(cookie, SOUP_SAME_SITE_POLICY_NONE);
    return cookie;
}

using CookiesDone = std::function<void(std::vector<HTTPCookie>)>;
using BoolDone = std::function<void(bool)>;

void cookieListReady(GObject* source, GAsyncResult* result, gpointer data, bool all) {
    auto done = takePending<CookiesDone>(data);
    GError* error = nullptr;
    GList* list = all ? webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error)
                      : webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    std::vector<HTTPCookie> cookies;
    for (GList* l = list; l; l = l->next) cookies.push_back(fromSoup(static_cast<SoupCookie*>(l->data)));
    g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    if (error) g_error_free(error);
    if (done) done(std::move(cookies));
}

}  // namespace web_context_detail

namespace wcd = web_context_detail;

NetworkSession::~NetworkSession() {
    if (session_) g_object_unref(session_);
}

bool NetworkSession::isEphemeral() const {
    return webkit_network_session_is_ephemeral(WEBKIT_NETWORK_SESSION(session_));
}

void NetworkSession::cookiesForURI(const std::string& uri, std::function<void(std::vector<HTTPCookie>)> completion) {
    auto* manager = webkit_network_session_get_cookie_manager(WEBKIT_NETWORK_SESSION(session_));
    webkit_cookie_manager_get_cookies(
        manager, uri.c_str(), nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) { wcd::cookieListReady(s, r, d, false); },
        wcd::pending(wcd::CookiesDone(std::move(completion))));
}

void NetworkSession::allCookies(std::function<void(std::vector<HTTPCookie>)> completion) {
    auto* manager = webkit_network_session_get_cookie_manager(WEBKIT_NETWORK_SESSION(session_));
    webkit_cookie_manager_get_all_cookies(
        manager, nullptr, [](GObject* s, GAsyncResult* r, gpointer d) { wcd::cookieListReady(s, r, d, true); },
        wcd::pending(wcd::CookiesDone(std::move(completion))));
}

void NetworkSession::addCookie(const HTTPCookie& cookie, std::function<void(bool)> completion) {
    auto* manager = webkit_network_session_get_cookie_manager(WEBKIT_NETWORK_SESSION(session_));
    SoupCookie* c = wcd::toSoup(cookie);
    webkit_cookie_manager_add_cookie(
        manager, c, nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
            auto done = wcd::takePending<wcd::BoolDone>(d);
            GError* error = nullptr;
            bool ok = webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(s), r, &error);
            if (error) g_error_free(error);
            if (done) done(ok);
        },
        wcd::pending(wcd::BoolDone(std::move(completion))));
    soup_cookie_free(c);
}

void NetworkSession::deleteCookie(const HTTPCookie& cookie, std::function<void(bool)> completion) {
    auto* manager = webkit_network_session_get_cookie_manager(WEBKIT_NETWORK_SESSION(session_));
    SoupCookie* c = wcd::toSoup(cookie);
    webkit_cookie_manager_delete_cookie(
        manager, c, nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
            auto done = wcd::takePending<wcd::BoolDone>(d);
            GError* error = nullptr;
            bool ok = webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(s), r, &error);
            if (error) g_error_free(error);
            if (done) done(ok);
        },
        wcd::pending(wcd::BoolDone(std::move(completion))));
    soup_cookie_free(c);
}

void NetworkSession::clearWebsiteData(unsigned types, std::optional<Date> since, std::function<void(bool)> completion) {
    auto* manager = webkit_network_session_get_website_data_manager(WEBKIT_NETWORK_SESSION(session_));
    GTimeSpan span = 0;
    if (since) span = static_cast<GTimeSpan>((Date::now().secondsSince1970 - since->secondsSince1970) * G_TIME_SPAN_SECOND);
    if (span < 0) span = 0;
    webkit_website_data_manager_clear(
        manager, static_cast<WebKitWebsiteDataTypes>(types ? types : unsigned(WEBKIT_WEBSITE_DATA_ALL)), span, nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
            auto done = wcd::takePending<wcd::BoolDone>(d);
            GError* error = nullptr;
            bool ok = webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(s), r, &error);
            if (error) g_error_free(error);
            if (done) done(ok);
        },
        wcd::pending(wcd::BoolDone(std::move(completion))));
}

void NetworkSession::countWebsiteData(unsigned types, std::function<void(std::size_t)> completion) {
    using CountDone = std::function<void(std::size_t)>;
    auto* manager = webkit_network_session_get_website_data_manager(WEBKIT_NETWORK_SESSION(session_));
    webkit_website_data_manager_fetch(
        manager, static_cast<WebKitWebsiteDataTypes>(types ? types : unsigned(WEBKIT_WEBSITE_DATA_ALL)), nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
            auto done = wcd::takePending<CountDone>(d);
            GError* error = nullptr;
            GList* list = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(s), r, &error);
            std::size_t n = g_list_length(list);
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
            if (error) g_error_free(error);
            if (done) done(n);
        },
        wcd::pending(CountDone(std::move(completion))));
}

void NetworkSession::exportCookiesToSharedStore(const std::string& uri, std::function<void(std::vector<HTTPCookie>)> completion) {
    struct Call {
        std::function<void(std::vector<HTTPCookie>)> done;
    };
    auto* manager = webkit_network_session_get_cookie_manager(WEBKIT_NETWORK_SESSION(session_));
    webkit_cookie_manager_get_cookies(
        manager, uri.c_str(), nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
            std::unique_ptr<Call> call(static_cast<Call*>(d));
            GError* error = nullptr;
            GList* list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(s), r, &error);
            std::vector<HTTPCookie> copied;
            SoupCookieJar* jar = http::sharedCookieJar();
            for (GList* l = list; l; l = l->next) {
                auto* c = static_cast<SoupCookie*>(l->data);
                copied.push_back(wcd::fromSoup(c));
                if (jar) soup_cookie_jar_add_cookie(jar, soup_cookie_copy(c));
            }
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
            if (error) g_error_free(error);
            if (call->done) call->done(std::move(copied));
        },
        new Call{std::move(completion)});
}

void NetworkSession::importCookiesFromSharedStore(const std::string& uri, std::function<void(std::size_t)> completion) {
    SoupCookieJar* jar = http::sharedCookieJar();
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    GSList* list = (jar && parsed) ? soup_cookie_jar_get_cookie_list(jar, parsed, TRUE) : nullptr;
    if (parsed) g_uri_unref(parsed);
    auto left = std::make_shared<std::size_t>(g_slist_length(list));
    std::size_t total = *left;
    if (total == 0) {
        if (completion) completion(0);
        return;
    }
    auto done = std::make_shared<std::function<void(std::size_t)>>(std::move(completion));
    auto* manager = webkit_network_session_get_cookie_manager(WEBKIT_NETWORK_SESSION(session_));
    using Step = std::function<void()>;
    for (GSList* l = list; l; l = l->next) {
        auto* c = static_cast<SoupCookie*>(l->data);
        webkit_cookie_manager_add_cookie(
            manager, c, nullptr,
            [](GObject* s, GAsyncResult* r, gpointer d) {
                std::unique_ptr<Step> step(static_cast<Step*>(d));
                webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(s), r, nullptr);
                (*step)();
            },
            new Step([left, done, total] {
                if (--*left == 0 && *done) (*done)(total);
            }));
    }
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

void NetworkSession::allowCertificate(void* certificate, const std::string& host) {
    webkit_network_session_allow_tls_certificate_for_host(WEBKIT_NETWORK_SESSION(session_),
                                                          G_TLS_CERTIFICATE(certificate), host.c_str());
}

std::vector<HTTPCookie> sharedStoreCookiesForURI(const std::string& uri) {
    std::vector<HTTPCookie> out;
    SoupCookieJar* jar = http::sharedCookieJar();
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    GSList* list = (jar && parsed) ? soup_cookie_jar_get_cookie_list(jar, parsed, TRUE) : nullptr;
    if (parsed) g_uri_unref(parsed);
    for (GSList* l = list; l; l = l->next) out.push_back(wcd::fromSoup(static_cast<SoupCookie*>(l->data)));
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    return out;
}

std::vector<HTTPCookie> storeResponseCookiesInSharedStore(const std::string& uri, const std::vector<std::string>& setCookieValues) {
    std::vector<HTTPCookie> out;
    SoupCookieJar* jar = http::sharedCookieJar();
    GUri* origin = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!jar || !origin) {
        if (origin) g_uri_unref(origin);
        return out;
    }
    for (const auto& value : setCookieValues) {
        SoupCookie* cookie = soup_cookie_parse(value.c_str(), origin);
        if (!cookie) continue;
        out.push_back(wcd::fromSoup(cookie));
        // The jar applies its own checks (public suffixes, domains) and takes the cookie.
        soup_cookie_jar_add_cookie_full(jar, cookie, origin, origin);
    }
    g_uri_unref(origin);
    return out;
}

struct WebContext::Schemes {
    std::map<std::string, SchemeHandler> handlers;
};

WebContext& WebContext::shared() {
    static WebContext* context = new WebContext();
    return *context;
}

WebContext::WebContext() : schemes_(std::make_shared<Schemes>()) {
    context_ = webkit_web_context_new();
    webkit_web_context_set_cache_model(WEBKIT_WEB_CONTEXT(context_), WEBKIT_CACHE_MODEL_WEB_BROWSER);
}

NetworkSession& WebContext::defaultSession() {
    if (!session_) {
        std::filesystem::path data = std::filesystem::path(folders::libraryDir()) / "WebKit";
        std::filesystem::path cache = std::filesystem::path(folders::cachesDir()) / "WebKit";
        std::error_code ec;
        std::filesystem::create_directories(data, ec);
        std::filesystem::create_directories(cache, ec);
        auto* session = webkit_network_session_new(data.c_str(), cache.c_str());
        auto* cookies = webkit_network_session_get_cookie_manager(session);
        std::string jar = (data / "cookies.sqlite").string();
        webkit_cookie_manager_set_persistent_storage(cookies, jar.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
        webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
        // The jar holds session secrets: owner only. It is made on first use,
        // so create it empty with the right mode first.
        FILE* f = fopen(jar.c_str(), "a");
        if (f) fclose(f);
        chmod(jar.c_str(), 0600);
        // Invalid certificates fail the load; only a user's decision allows one.
        webkit_network_session_set_tls_errors_policy(session, WEBKIT_TLS_ERRORS_POLICY_FAIL);
        session_.reset(new NetworkSession(session));
    }
    return *session_;
}

std::shared_ptr<NetworkSession> WebContext::makeEphemeralSession() {
    auto* session = webkit_network_session_new_ephemeral();
    webkit_network_session_set_tls_errors_policy(session, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    return std::shared_ptr<NetworkSession>(new NetworkSession(session));
}

bool WebContext::hasScheme(const std::string& scheme) const { return schemes_->handlers.count(scheme) != 0; }

void WebContext::registerScheme(const std::string& scheme, SchemeHandler handler, bool corsEnabled) {
    bool known = hasScheme(scheme);
    schemes_->handlers[scheme] = std::move(handler);
    if (known) return;
    auto* security = webkit_web_context_get_security_manager(WEBKIT_WEB_CONTEXT(context_));
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_local(security, scheme.c_str());
    if (corsEnabled) webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    auto* weak = new std::weak_ptr<Schemes>(schemes_);
    webkit_web_context_register_uri_scheme(
        WEBKIT_WEB_CONTEXT(context_), scheme.c_str(),
        [](WebKitURISchemeRequest* request, gpointer data) {
            auto schemes = static_cast<std::weak_ptr<Schemes>*>(data)->lock();
            std::string uri = webkit_uri_scheme_request_get_uri(request);
            std::string name = webkit_uri_scheme_request_get_scheme(request);
            SchemeResponse response;
            if (schemes && schemes->handlers.count(name)) {
                response = schemes->handlers[name](uri);
            } else {
                response.error = Error::make("WebKitNetworkError", 404, "no handler");
            }
            if (response.error) {
                GError* error = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST,
                                                    response.error->localizedDescription().c_str());
                webkit_uri_scheme_request_finish_error(request, error);
                g_error_free(error);
                return;
            }
            GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
            GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
            webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(response.body.size()),
                                             response.mimeType.c_str());
            g_object_unref(stream);
            g_bytes_unref(bytes);
        },
        weak, [](gpointer data) { delete static_cast<std::weak_ptr<Schemes>*>(data); });
    log::write("web: scheme " + scheme + " registered");
}

}  // namespace pf::web
