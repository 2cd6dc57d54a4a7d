// The cookie calls of pf::URLSession: every session shares the process's one
// store, so these go to it directly.
#include <libsoup/soup.h>

#include "foundation/http/CookieStore.h"
#include "foundation/http/SoupSupport.h"
#include "foundation/http/URLSession.h"

namespace pf {

// --- cookies ----------------------------------------------------------------
// The shared jar locks itself: these run on the caller's thread, with no hop
// onto the network thread.

namespace {
namespace url_session_cookies_detail {

std::vector<HTTPCookie> convertList(GSList* list) {
    std::vector<HTTPCookie> out;
    for (GSList* l = list; l; l = l->next) out.push_back(http::cookieFromSoup(static_cast<SoupCookie*>(l->data)));
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    return out;
}

}  // namespace url_session_cookies_detail
}  // namespace

std::vector<HTTPCookie> URLSession::cookiesForURL(const URL& url) const {
    GUri* uri = http::toGUri(url);
    if (!uri) return {};
    auto out = url_session_cookies_detail::convertList(soup_cookie_jar_get_cookie_list(http::sharedCookieJar(), uri, TRUE));
    g_uri_unref(uri);
    return out;
}

std::string URLSession::cookieHeaderForURL(const URL& url) const {
    GUri* uri = http::toGUri(url);
    if (!uri) return {};
    char* h = soup_cookie_jar_get_cookies(http::sharedCookieJar(), uri, TRUE);
    g_uri_unref(uri);
    std::string out = h ? h : "";
    g_free(h);
    return out;
}

void URLSession::setCookies(const std::vector<std::string>& headers, const URL& url) {
    GUri* uri = http::toGUri(url);
    if (!uri) return;
    for (const auto& h : headers) soup_cookie_jar_set_cookie_with_first_party(http::sharedCookieJar(), uri, uri, h.c_str());
    g_uri_unref(uri);
}

std::vector<HTTPCookie> URLSession::allCookies() const { return url_session_cookies_detail::convertList(soup_cookie_jar_all_cookies(http::sharedCookieJar())); }

void URLSession::deleteCookie(const HTTPCookie& cookie) {
    SoupCookie* c = soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(), cookie.path.c_str(), -1);
    soup_cookie_jar_delete_cookie(http::sharedCookieJar(), c);
    soup_cookie_free(c);
}

}  // namespace pf
