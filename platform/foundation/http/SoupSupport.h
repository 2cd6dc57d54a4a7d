#pragma once
// Conversions between our HTTP values and libsoup's, for the session.
#include <libsoup/soup.h>

#include <functional>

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

}  // namespace pf::http
