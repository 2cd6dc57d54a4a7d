#pragma once
// Conversions between our HTTP values and libsoup's, for the session.
#include <libsoup/soup.h>

#include <functional>
#include <string>

#include "foundation/http/HTTPCookie.h"
#include "foundation/http/HTTPURLResponse.h"

namespace pf::http {

// A new GUri for an http(s) URL, or nullptr.
GUri* toGUri(const URL& url);
HTTPURLResponse responseFromMessage(SoupMessage* msg);
HTTPCookie cookieFromSoup(SoupCookie* cookie);

// A disk cache that asks the message's gate (setCacheGate) before storing a response.
SoupCache* newGatedCache(const char* directory);
using CacheGate = std::function<bool(SoupMessage*)>;
void setCacheGate(SoupMessage* msg, CacheGate gate);

// libsoup's cache ignores Vary, so the gated cache keeps, beside each stored
// response that has one, the values the selecting request headers had. It is
// our own bookkeeping and never reaches callers (responseFromMessage drops it).
inline constexpr const char* kCacheVaryHeader = "X-Lunvex-Cache-Vary";
// Whether a stored response (with its Vary and our bookkeeping header) may
// answer a request with these headers. A response without Vary always may;
// "Vary: *" or missing bookkeeping never may.
bool cachedVaryMatches(SoupMessageHeaders* responseHeaders, SoupMessageHeaders* requestHeaders);

// The caller's own Cookie header text followed by the stored cookies whose
// names it does not carry already ("a=1; b=2").
std::string mergeCookieHeader(const std::string& own, GSList* storedCookies);

}  // namespace pf::http
