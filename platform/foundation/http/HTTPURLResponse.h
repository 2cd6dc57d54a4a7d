#pragma once
// pf::HTTPURLResponse: status line and header fields of one HTTP response.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/http/URLRequest.h"

namespace pf {

struct HTTPURLResponse {
    URL url;
    int statusCode = 0;
    HTTPHeaders headers;
    std::int64_t expectedContentLength = -1;  // -1 when the server gave none
    std::string mimeType;                      // lower case, without parameters
    std::string textEncodingName;              // the charset parameter, if any

    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers.value(name); }
    bool isRedirect() const;
};

}  // namespace pf
