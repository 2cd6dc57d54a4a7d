#pragma once
// URL extensions: turning loose text into URLs, re-encoding URLs in a page's
// character set, building URLs from a path or parameters, reading queries,
// and resolving a link found in a page against the page's address.
// Encodings are string encodings (UTF-8 is 4).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/charset/Encoding.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace yw {

// --- Making URLs from text ------------------------------------------------------
std::optional<pf::URL> URLWithCommonString(std::optional<std::string_view> text);
std::optional<pf::URL> URLWithString(std::optional<std::string_view> text, pf::StringEncoding commonEncoding);
std::optional<pf::URL> UTF8URLWithString(std::optional<std::string_view> text);
std::optional<pf::URL> UTF8NotFileURLWithString(std::optional<std::string_view> text, pf::StringEncoding commonEncoding);
std::optional<pf::URL> UTF8NotFileURLWithString(std::optional<std::string_view> text);
std::optional<pf::URL> UTF8CommonURLWithString(std::optional<std::string_view> text);
std::optional<pf::URL> guessURLWithString(std::string_view text);
std::optional<pf::URL> _urlAutoEncode(std::string_view text);
std::function<std::optional<pf::URL>()> URLComonEncode(std::string text);

// --- Reading URLs ----------------------------------------------------------------
std::string decodedCommonURLString(const pf::URL& url, pf::StringEncoding commonEncoding);
std::string decodedCommonURLNOIDNEncodeString(const pf::URL& url, pf::StringEncoding commonEncoding);
// The query's key=value pairs as written (not decoded); later keys win.
pf::Dictionary queryDictionary(const pf::URL& url);

// --- Building URLs ---------------------------------------------------------------
std::optional<pf::URL> URLByReplacingPathWithPath(const pf::URL& url, std::string_view path, bool withAbsolute,
                                                  pf::StringEncoding commonEncoding);
std::optional<pf::URL> URLByReplacingPathWithPath(const pf::URL& url, std::string_view path);
std::optional<pf::URL> URLByAppendingPath(const pf::URL& url, std::optional<std::string_view> path, bool withAbsolute,
                                          pf::StringEncoding commonEncoding);
std::optional<pf::URL> URLByAppendingPath(const pf::URL& url, std::optional<std::string_view> path);
std::optional<pf::URL> URLByAppendingPath(const pf::URL& url, std::optional<std::string_view> path,
                                          pf::StringEncoding commonEncoding);
std::optional<pf::URL> URLByAppendingPath(const pf::URL& url, std::optional<std::string_view> path, bool withAbsolute);
std::optional<pf::URL> URLByAppendingPathWithRelativePath(const pf::URL& url, std::string_view path);
std::optional<pf::URL> URLByAppendingParameters(const pf::URL& url, const pf::Dictionary& parameters,
                                                pf::StringEncoding commonEncoding);
std::optional<pf::URL> URLByAppendingParameters(const pf::URL& url, const pf::Dictionary& parameters);
std::optional<pf::URL> URLByAppendingParameterName(const pf::URL& url, std::string_view name, const pf::Value& value,
                                                   pf::StringEncoding commonEncoding);
std::optional<pf::URL> URLByAppendingParameterName(const pf::URL& url, std::string_view name, const pf::Value& value);

// --- Link resolution -------------------------------------------------------------
// A link found in a page resolved against the page's address: absolute and
// percent-decoded in the encoding that decoded the link; nullopt when no
// encoding decodes it. `htmlBase` asks for standard reference resolution first.
std::optional<std::string> addURLStr(std::optional<std::string_view> base, bool htmlBase, pf::StringEncoding encoding,
                                     std::optional<std::string_view> link);

}  // namespace yw
