#include "foundation/http/SoupSupport.h"

#include <algorithm>

namespace pf::http {

GUri* toGUri(const URL& url) {
    return g_uri_parse(url.absoluteString().c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
}

HTTPURLResponse responseFromMessage(SoupMessage* msg) {
    HTTPURLResponse r;
    char* u = g_uri_to_string(soup_message_get_uri(msg));
    if (auto parsed = URL::parse(u)) r.url = *parsed;
    g_free(u);
    r.statusCode = static_cast<int>(soup_message_get_status(msg));
    SoupMessageHeaders* h = soup_message_get_response_headers(msg);
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, h);
    const char *name, *value;
    while (soup_message_headers_iter_next(&it, &name, &value)) r.headers.append(name, value);
    if (soup_message_headers_get_encoding(h) == SOUP_ENCODING_CONTENT_LENGTH)
        r.expectedContentLength = soup_message_headers_get_content_length(h);
    // A compressed body's length says nothing about the bytes we hand out.
    if (auto enc = r.headers.value("Content-Encoding"); enc && *enc != "identity") r.expectedContentLength = -1;
    GHashTable* params = nullptr;
    if (const char* type = soup_message_headers_get_content_type(h, &params)) {
        r.mimeType = type;
        std::transform(r.mimeType.begin(), r.mimeType.end(), r.mimeType.begin(), [](char c) { return g_ascii_tolower(c); });
        if (params) {
            if (auto* cs = static_cast<const char*>(g_hash_table_lookup(params, "charset"))) r.textEncodingName = cs;
        }
    }
    if (params) g_hash_table_destroy(params);
    return r;
}

HTTPCookie cookieFromSoup(SoupCookie* c) {
    HTTPCookie k;
    k.name = soup_cookie_get_name(c);
    k.value = soup_cookie_get_value(c);
    k.domain = soup_cookie_get_domain(c);
    k.path = soup_cookie_get_path(c);
    if (GDateTime* e = soup_cookie_get_expires(c)) k.expiresDate = Date{static_cast<double>(g_date_time_to_unix(e))};
    k.secure = soup_cookie_get_secure(c);
    k.httpOnly = soup_cookie_get_http_only(c);
    switch (soup_cookie_get_same_site_policy(c)) {
        case SOUP_SAME_SITE_POLICY_LAX: k.sameSite = "Lax"; break;
        case SOUP_SAME_SITE_POLICY_STRICT: k.sameSite = "Strict"; break;
        case SOUP_SAME_SITE_POLICY_NONE: k.sameSite = "None"; break;
    }
    return k;
}

// --- gated cache ---------------------------------------------------------

namespace {

constexpr const char* kGateKey = "pf-cache-gate";

struct PfGatedCache {
    SoupCache parent;
};
struct PfGatedCacheClass {
    SoupCacheClass parent_class;
};

GType pf_gated_cache_get_type();
G_DEFINE_TYPE(PfGatedCache, pf_gated_cache, SOUP_TYPE_CACHE)

SoupCacheability gatedCacheability(SoupCache* cache, SoupMessage* msg) {
    SoupCacheability c = SOUP_CACHE_CLASS(pf_gated_cache_parent_class)->get_cacheability(cache, msg);
    if (!(c & SOUP_CACHE_CACHEABLE)) return c;
    auto* gate = static_cast<CacheGate*>(g_object_get_data(G_OBJECT(msg), kGateKey));
    if (gate && *gate && !(*gate)(msg)) return SOUP_CACHE_UNCACHEABLE;
    return c;
}

void pf_gated_cache_class_init(PfGatedCacheClass* klass) {
    reinterpret_cast<SoupCacheClass*>(klass)->get_cacheability = gatedCacheability;
}
void pf_gated_cache_init(PfGatedCache*) {}

}  // namespace

SoupCache* newGatedCache(const char* directory) {
    return SOUP_CACHE(g_object_new(pf_gated_cache_get_type(), "cache-dir", directory, "cache-type", SOUP_CACHE_SINGLE_USER, nullptr));
}

void setCacheGate(SoupMessage* msg, CacheGate gate) {
    g_object_set_data_full(G_OBJECT(msg), kGateKey, new CacheGate(std::move(gate)),
                           [](gpointer p) { delete static_cast<CacheGate*>(p); });
}

}  // namespace pf::http
