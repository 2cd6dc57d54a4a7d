#pragma once
// String extensions for URL text: percent escaping in a chosen encoding,
// query strings, splitting a URL into parts, punycode and IDNA host names.
// "NS" arguments are string encodings (UTF-8 is 4), "CF" arguments CF
// encodings (UTF-8 is 0x08000100).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/charset/Encoding.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace yw {

// --- Percent encoding (NS encodings) -----------------------------------------
std::string qx_stringByAddingPercentEscapesUsingEncoding(std::string_view s, pf::StringEncoding encoding);
std::string qx_stringByAddingPercentEscapesUsingEncoding(std::string_view s);
std::optional<std::string> qx_stringByReplacingPercentEscapesUsingEncoding(std::string_view s,
                                                                           pf::StringEncoding encoding);
std::optional<std::string> qx_stringByReplacingPercentEscapesUsingEncoding(std::string_view s);
std::string urlEncoded(std::string_view s);
std::optional<std::string> stringByDecodingURLFormat(std::string_view s);
// Spaces are written as "+" and a literal "+" as "%2B", so the decoding twin reads both back.
std::string stringByEncodingURLFormat(std::string_view s);
std::string _urlEncodeString(std::string_view s);
std::optional<std::string> _urlDecodeString(std::string_view s);
std::optional<pf::URL> _urlEncode(std::string_view s);
// Chainable accessors: callables bound to the receiver.
std::function<std::string()> URLEncode(std::string s);
std::function<std::optional<std::string>()> URLDecode(std::string s);

// --- Percent encoding in a CF encoding -----------------------------------------
std::string URLAddingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding);
std::optional<std::string> URLReplacingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding);
std::string URLAutoAddingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding);
std::optional<std::string> URLAutoReplacingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding);
std::string URLAutoEncodeString(std::string_view s, pf::CFStringEncoding encoding);
std::string URLAutoDecodeString(std::string_view s, pf::CFStringEncoding encoding, bool IDNAHandle);
std::string URLAutoDecodeString(std::string_view s, pf::CFStringEncoding encoding);
// NS-encoding forms.
std::string URLAddingPercentEscapesEncodeString(std::string_view s, pf::StringEncoding encoding);
std::optional<std::string> URLReplacingPercentEscapesDecodeString(std::string_view s, pf::StringEncoding encoding);
std::string URLAutoAddingPercentEscapesEncodeString(std::string_view s, pf::StringEncoding encoding);
std::optional<std::string> URLAutoReplacingPercentEscapesDecodeString(std::string_view s, pf::StringEncoding encoding);
// UTF-8 forms.
std::string URLAddingPercentEscapesString(std::string_view s);
std::optional<std::string> URLReplacingPercentEscapesString(std::string_view s);
std::string URLAutoAddingPercentEscapesString(std::string_view s);
std::optional<std::string> URLAutoReplacingPercentEscapesString(std::string_view s);

// --- Query strings ---------------------------------------------------------------
// key → list of values.
pf::Dictionary dictionaryFromQueryComponents(std::string_view s);
// key → list of values, a null marker for a key without "=".
pf::Dictionary queryContentsUsingEncoding(std::string_view s, pf::StringEncoding encoding);
// key → one value.
pf::Dictionary uriParams(std::string_view s);
std::string stringByAddingQueryDictionary(std::string_view s, const pf::Dictionary& query);
std::string stringByAddingURLEncodedQueryDictionary(std::string_view s, const pf::Dictionary& query);

// --- URL parts and addresses in scripts --------------------------------------------
// "scheme", "delim", "host", "path" always; "username", "password", "fragment" when found.
pf::Dictionary URLParts(std::string_view s);
std::optional<std::string> locationHref(std::string_view s);
std::optional<std::string> urlHost(std::string_view s);
std::optional<std::string> urlProtocol(std::string_view s);
std::optional<std::string> urlPath(std::string_view s);

// --- Punycode and IDNA -----------------------------------------------------------
std::u32string longCharactersWithCount(std::string_view s);
std::optional<std::string> punycodeEncodedString(std::string_view s);
std::optional<std::string> punycodeDecodedString(std::string_view s);
std::string IDNAEncodedString(std::string_view s);
std::string IDNADecodedString(std::string_view s);
std::string IDNAEncodedURLString(std::string_view s);
std::string IDNADecodedURLString(std::string_view s);
std::optional<std::string> innerIDNADecodedURLString(std::string_view s, pf::StringEncoding encoding);

}  // namespace yw
