#pragma once
// Cache keys of a request: the MD5 of method, absolute URL, header fields (as
// JSON, in their own order) and body. The application's HTTP data cache keeps
// a response's body, headers and response object under the three derived keys.
#include <optional>
#include <string>

#include "foundation/http/URLRequest.h"

namespace yw {

// 32 lower-case hex digits; nullopt (and a log line) without method or URL.
std::optional<std::string> cacheKey(const pf::URLRequest& request);
std::optional<std::string> cacheDataKey(const pf::URLRequest& request);      // + "_datakey"
std::optional<std::string> cacheHeaderKey(const pf::URLRequest& request);    // + "_headerkey"
std::optional<std::string> cacheResponseKey(const pf::URLRequest& request);  // + "_responseKey"

}  // namespace yw
