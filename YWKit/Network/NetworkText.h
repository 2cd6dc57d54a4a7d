#pragma once
// Text helpers the network code shares: header names, methods, schemes and
// MIME types are compared in ASCII lower case; credentials, certificates and
// page data are written as Base64 on one line.
#include <string>
#include <string_view>

#include "foundation/text/StringOps.h"

namespace yw {

using pf::text::asciiLower;

// Standard alphabet with "=" padding and no line breaks; empty for no bytes.
std::string base64Line(std::string_view bytes);

}  // namespace yw
