#pragma once
// Scanning one balanced JSON object or array out of a text.
#include <string>

#include "foundation/text/Scanner.h"

namespace yw {

// From the scan location: one span from startChar to its matching endChar
// (quoted strings and their escapes respected). On success the span with both
// delimiters goes to result and the location moves past it; on failure result
// is untouched and the location stays where scanning stopped.
bool qxe_scanJSONString(pf::Scanner& scanner, std::string* result, char16_t startChar, char16_t endChar);
bool qxe_scanJSONObjectString(pf::Scanner& scanner, std::string* result);
bool qxe_scanJSONArrayString(pf::Scanner& scanner, std::string* result);

}  // namespace yw
