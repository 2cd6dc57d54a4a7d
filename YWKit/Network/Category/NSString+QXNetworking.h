#pragma once
// String helpers of the HTTP layer.
#include <string>
#include <string_view>

#include "foundation/value/Data.h"

namespace yw {

// Without "\r", "\t", "\n", and trimmed of white space, line breaks and control characters.
std::string filterWarningString(std::string_view s);
// 32 lower-case hex digits.
std::string md5StringFromData(const pf::Data& data);
// ? ! @ # $ ^ & % * + , : ; = ' " ` < > ( ) [ ] { } / \ | and the blank, and
// every non-ASCII character, percent-encoded in UTF-8; "" for invalid UTF-8.
std::string mk_urlEncodedString(std::string_view s);
// Percent escapes decoded, then "+" made a blank; "" for malformed escapes.
std::string urlDecodedString(std::string_view s);

}  // namespace yw
