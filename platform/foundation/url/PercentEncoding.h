#pragma once
// Percent escaping of URL text: the UTF-8 form with an allowed character set
// (RFC 3986 sets), and the legacy form in any CF encoding.
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/charset/Encoding.h"

namespace pf::url {

// A set of ASCII characters; characters outside ASCII are never in it.
class AllowedSet {
public:
    AllowedSet() = default;
    explicit AllowedSet(std::string_view chars) { add(chars); }
    AllowedSet& add(std::string_view chars);
    AllowedSet& remove(std::string_view chars);
    bool contains(unsigned char c) const { return c < 128 && bits_[c]; }

    static AllowedSet unreserved();       // ALPHA DIGIT - . _ ~
    static AllowedSet queryAllowed();     // pchar / "/" / "?"
    static AllowedSet pathAllowed();      // pchar / "/"
    static AllowedSet fragmentAllowed();  // pchar / "/" / "?"
    static AllowedSet hostAllowed();      // unreserved / sub-delims / ":" / "[" / "]"
    static AllowedSet alphanumerics();

private:
    std::bitset<128> bits_;
};

// Every byte of the UTF-8 text whose character is not allowed becomes %XX
// (upper-case hex); nullopt for invalid UTF-8.
std::optional<std::string> addingPercentEncoding(std::string_view text, const AllowedSet& allowed);
// %XX sequences decoded as UTF-8; nullopt for a malformed escape or bytes
// that are not UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

// Legacy escaping: characters that may not stand in a URL, and those in
// `alsoEscape`, become %XX of their bytes in the encoding; nullopt when the
// text has no form in the encoding.
std::optional<std::string> addingPercentEscapes(std::string_view text, CFStringEncoding encoding,
                                                std::string_view alsoEscape = {});
// Legacy unescaping: every run of %XX decoded as bytes in the encoding;
// nullopt for a malformed escape or bytes that do not decode.
std::optional<std::string> replacingPercentEscapes(std::string_view text, CFStringEncoding encoding);

}  // namespace pf::url
