#pragma once
// String helpers the browser side uses around the web view: the application
// scheme typed as a browser command, page images wrapped in that scheme, the
// bridge's signalling frames cut from exported HTML, default-size image
// addresses and reversed dotted names. Stateless.
#include <optional>
#include <string>

namespace lunvex::browser {

inline constexpr const char* kQXBrowserSchemePrefix = "readerlunvex://";
inline constexpr const char* kQXBrowserImagePrefix = "readerlunvex://img.qx/";

// Whether the text, lower-cased and trimmed, starts with "readerlunvex://".
bool qx_browserURLString(const std::string& text);
// The lower-cased, trimmed text after the scheme prefix (maybe empty), or nothing without it.
std::optional<std::string> qx_browserURLCommandString(const std::string& text);
// Whether the normalised text starts with the image prefix.
bool qx_browserImageURL(const std::string& text);
// The image address after the image prefix, trimmed but in its own letter
// case (paths and queries are case-sensitive); nothing without the prefix
// or when nothing follows it.
std::optional<std::string> qx_browserURLImageURLString(const std::string& text);
// The HTML without the bridge's two hidden signalling frames.
std::string filterWBDoc(const std::string& html);
// A thumbnail request of at most 299 by 299 becomes the plain image address
// (lower-cased, without its query); anything else comes back unchanged.
std::string defaultSizeImageURL(const std::string& url);
// "a.b.c" -> "c.b.a"; text without a dot comes back unchanged.
std::string reverse(const std::string& text);

}  // namespace lunvex::browser
