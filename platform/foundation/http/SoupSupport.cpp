#include "foundation/http/SoupSupport.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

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
    while (soup_message_headers_iter_next(&it, &name, &value))
        if (g_ascii_strcasecmp(name, kCacheVaryHeader) != 0) r.headers.append(name, value);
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

// --- cookies ---------------------------------------------------------------

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string mergeCookieHeader(const std::string& own, GSList* stored) {
    std::set<std::string, std::less<>> names;
    std::string_view rest = own;
    while (!rest.empty()) {
        auto semi = rest.find(';');
        std::string_view pair = trim(rest.substr(0, semi));
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        if (pair.empty()) continue;
        // A pair without "=" is taken as a bare name, so no stored cookie of that name joins it.
        names.emplace(trim(pair.substr(0, pair.find('='))));
    }
    std::string out(trim(own));
    while (!out.empty() && out.back() == ';') out.pop_back();
    for (GSList* l = stored; l; l = l->next) {
        auto* c = static_cast<SoupCookie*>(l->data);
        if (names.count(std::string_view(soup_cookie_get_name(c)))) continue;
        if (!out.empty()) out += "; ";
        out += soup_cookie_get_name(c);
        out += '=';
        out += soup_cookie_get_value(c);
    }
    return out;
}

// --- gated cache ---------------------------------------------------------

namespace {

constexpr const char* kGateKey = "pf-cache-gate";

// Headers whose values compare without regard to case.
bool caseFreeValues(const std::string& name) {
    return name == "accept" || name == "accept-encoding" || name == "accept-language" || name == "accept-charset";
}

// The Vary field's names, lower-cased; nullopt for "Vary: *".
std::optional<std::vector<std::string>> varyNames(SoupMessageHeaders* response) {
    std::vector<std::string> names;
    const char* vary = soup_message_headers_get_list(response, "Vary");
    if (!vary) return names;
    GSList* list = soup_header_parse_list(vary);
    bool star = false;
    for (GSList* l = list; l; l = l->next) {
        std::string n = static_cast<const char*>(l->data);
        if (n == "*") star = true;
        std::transform(n.begin(), n.end(), n.begin(), [](char c) { return g_ascii_tolower(c); });
        if (!n.empty()) names.push_back(std::move(n));
    }
    soup_header_free_list(list);
    if (star) return std::nullopt;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// "name=value&name2" (a bare name: the request lacked it), values escaped and
// normalised so spacing around commas does not count.
std::string selectingKey(const std::vector<std::string>& names, SoupMessageHeaders* request) {
    std::string key;
    for (const auto& n : names) {
        if (!key.empty()) key += '&';
        key += n;
        const char* v = soup_message_headers_get_list(request, n.c_str());
        if (!v) continue;
        std::string norm;
        std::string_view rest = v;
        while (true) {
            auto comma = rest.find(',');
            if (!norm.empty()) norm += ',';
            norm += trim(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
        if (caseFreeValues(n)) std::transform(norm.begin(), norm.end(), norm.begin(), [](char c) { return g_ascii_tolower(c); });
        char* esc = g_uri_escape_string(norm.c_str(), nullptr, FALSE);
        key += '=';
        key += esc;
        g_free(esc);
    }
    return key;
}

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
    SoupMessageHeaders* response = soup_message_get_response_headers(msg);
    // "Vary: *" matches no later request, so storing it would only waste space.
    auto names = varyNames(response);
    if (!names) return SOUP_CACHE_UNCACHEABLE;
    auto* gate = static_cast<CacheGate*>(g_object_get_data(G_OBJECT(msg), kGateKey));
    if (gate && *gate && !(*gate)(msg)) return SOUP_CACHE_UNCACHEABLE;
    // The entry copies the response headers right after this answer.
    if (!names->empty())
        soup_message_headers_replace(response, kCacheVaryHeader,
                                     selectingKey(*names, soup_message_get_request_headers(msg)).c_str());
    else
        soup_message_headers_remove(response, kCacheVaryHeader);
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

bool cachedVaryMatches(SoupMessageHeaders* response, SoupMessageHeaders* request) {
    auto names = varyNames(response);
    if (!names) return false;
    if (names->empty()) return true;
    const char* stored = soup_message_headers_get_one(response, kCacheVaryHeader);
    return stored && selectingKey(*names, request) == stored;
}

void setCacheGate(SoupMessage* msg, CacheGate gate) {
    g_object_set_data_full(G_OBJECT(msg), kGateKey, new CacheGate(std::move(gate)),
                           [](gpointer p) { delete static_cast<CacheGate*>(p); });
}

}  // namespace pf::http
