#pragma once
// RBHtmlSanitizer: an article body as the reader page may show it. The body
// is parsed with libxml2's HTML parser and written back keeping only an
// allowlist of elements and attributes: no script, style, iframe, object,
// embed, form or svg element, no on* or other unlisted attribute, and
// address attributes only with http, https (mailto for links), relative
// forms resolved against the article's address, or data:image for images.
// Unknown elements give way to their children. Stateless; any thread.
#include <optional>
#include <string>

namespace lunvex::reader {

class RBHtmlSanitizer {
public:
    RBHtmlSanitizer() = delete;
    // The sanitised fragment; `base` (an absolute http/https address or
    // nothing) resolves relative addresses, which are dropped without one.
    static std::string sanitize(const std::string& html, const std::optional<std::string>& base = std::nullopt);
    // The lower-cased scheme of an address ("" for a relative one), control
    // characters and blanks the browser would skip left out.
    static std::string schemeOf(const std::string& address);
    // http or https.
    static bool isWebAddress(const std::string& address);
};

}  // namespace lunvex::reader
