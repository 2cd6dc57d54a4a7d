#pragma once
// The process's one cookie store: every pf::URLSession sends and stores its
// cookies here, and it lives on across restarts in one SQLite file in the
// Library folder (mode 0600). Callers outside the HTTP layer use the cookie
// calls of pf::URLSession.
#include <string>

typedef struct _SoupCookieJar SoupCookieJar;

namespace pf::http {

// "<Library>/Cookies.sqlite".
std::string cookieStorePath();
// The shared jar, opened on first use. A stored file that cannot be read as a
// cookie database is moved aside (with a log line) and a new one started.
// libsoup's jar locks itself, so any thread may read it.
SoupCookieJar* sharedCookieJar();

}  // namespace pf::http
