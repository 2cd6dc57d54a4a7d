#include "YWKit/Category/NS_Category/ScannerExtensions.h"

#include "foundation/text/Utf16.h"

namespace yw {

bool qxe_scanJSONString(pf::Scanner& scanner, std::string* result, char16_t startChar, char16_t endChar) {
    const std::u16string& u = scanner.units();
    std::int64_t pos = scanner.scanLocation();
    const std::int64_t n = std::int64_t(u.size());
    while (pos < n && u[std::size_t(pos)] != startChar) {
        if (!scanner.isSkipped(pos)) {
            scanner.setScanLocation(pos);
            return false;
        }
        ++pos;
    }
    if (pos >= n) {
        scanner.setScanLocation(pos);
        return false;
    }
    const std::int64_t start = pos;
    int depth = 0;
    bool quoted = false;
    for (; pos < n; ++pos) {
        char16_t c = u[std::size_t(pos)];
        if (quoted) {
            if (c == u'\\') ++pos;
            else if (c == u'"') quoted = false;
            continue;
        }
        if (c == u'"') quoted = true;
        else if (c == startChar) ++depth;
        else if (c == endChar && --depth == 0) {
            scanner.setScanLocation(pos + 1);
            if (result) *result = pf::text::toUtf8(std::u16string_view(u).substr(std::size_t(start), std::size_t(pos + 1 - start)));
            return true;
        }
    }
    scanner.setScanLocation(n);
    return false;
}

bool qxe_scanJSONObjectString(pf::Scanner& scanner, std::string* result) {
    return qxe_scanJSONString(scanner, result, u'{', u'}');
}

bool qxe_scanJSONArrayString(pf::Scanner& scanner, std::string* result) {
    return qxe_scanJSONString(scanner, result, u'[', u']');
}

}  // namespace yw
