#include "YWKit/HTML/HTMLReadMemory.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace yw {

namespace {

// UTF-16/32 and UCS text carries NUL bytes inside its characters.
bool isWideEncoding(const char* encoding) {
    std::string_view enc = encoding ? encoding : "";
    return enc.size() >= 5 && (strncasecmp(enc.data(), "utf-1", 5) == 0 || strncasecmp(enc.data(), "utf-3", 5) == 0 ||
                               strncasecmp(enc.data(), "ucs", 3) == 0 || strncasecmp(enc.data(), "unicode", 7) == 0);
}

}  // namespace

htmlDocPtr htmlReadBytes(const char* bytes, std::size_t size, const char* url, const char* encoding, int options) {
    // Empty input (possibly with a null pointer) is no document.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return nullptr;
    std::string copy;
    if (!isWideEncoding(encoding) && std::memchr(bytes, 0, size)) {
        copy.reserve(size);
        for (std::size_t i = 0; i < size; ++i)
            if (bytes[i] != '\0') copy += bytes[i];
        bytes = copy.data();
        size = copy.size();
        if (size == 0) return nullptr;
    }
    // Network access stays off whatever the options say.
    return htmlReadMemory(bytes, static_cast<int>(size), url, encoding, options | HTML_PARSE_NONET);
}

}  // namespace yw
