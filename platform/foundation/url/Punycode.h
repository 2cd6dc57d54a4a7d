#pragma once
// Punycode (RFC 3492) and IDNA host names (UTS #46 through ICU).
#include <optional>
#include <string>
#include <string_view>

namespace pf::punycode {

// Code points to the ASCII form (lower-case digits); nullopt on overflow.
// Basic code points are copied first and followed by "-" when there are any.
std::optional<std::string> encode(std::u32string_view input);
// The ASCII form back to code points; nullopt for invalid input or overflow.
std::optional<std::u32string> decode(std::string_view input);

}  // namespace pf::punycode

namespace pf::idna {

// UTS #46 processing of a whole domain name ("bücher.de" ↔ "xn--bcher-kva.de");
// nullopt when the name has errors.
std::optional<std::string> toASCII(std::string_view domain);
std::optional<std::string> toUnicode(std::string_view domain);

}  // namespace pf::idna
