#pragma once
// Text and address helpers the feed reader shares with the site engine:
// HTML and JSON tests, plain-text conversion, list-cell descriptions, the
// image finder of bodies and the configuration values of the per-site fixes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lunvex {

// Configuration of the per-site fixes; empty values match nothing.
struct QXEFeedParserConfig {
    // The host-and-path marker of the feed-generating web service whose
    // bodies are cut to their article part.
    std::string contentCutMarker;
    static QXEFeedParserConfig& shared();
};

// The list-thumbnail filter of the plug-in centre: true accepts the image
// address. Until one is installed every address is accepted.
using QXEThumbnailFilter = std::function<bool(const std::string& url)>;
void setQXEThumbnailFilter(QXEThumbnailFilter filter);
bool qxeThumbnailFilterAccepts(const std::string& url);

// The text holds an HTML tag.
bool v_isHaveHTML(std::string_view s);
// The text holds ":", "{" and "}" or "[" and "]", and parses as JSON.
bool v_isJson(std::string_view s);
// The lower-cased text names one of the HTML elements that never carry feed data.
bool v_isHTMLNode(std::string_view s);
// Unicode escapes decoded, script and style elements, tags removed and entities decoded; keepLines
// false folds line structure into single spaces.
std::string qxe_convertToPlainText(std::string_view s, bool keepLines);
// The text without its script and style elements (tags and contents, any
// case; an unclosed one runs to the end of the text).
std::string stripScriptAndStyle(std::string_view s);
// A title made from the start of a plain text: at most maxUnits UTF-16 units,
// cut at the last white space within them when there is one.
std::string titleFromPlainText(std::string_view s, std::int64_t maxUnits = 100);
// The text as a list-cell description: white space folded, at most 60 characters.
std::string qx_cellValidDesc(std::string_view s);
// The text begins with the scheme http or https (any case).
bool isWebAddress(std::string_view s);
// scheme://host[:port]/ of an address; nullopt when it is not one.
std::optional<std::string> baseSiteURL(std::string_view address);

// Image addresses of an HTML body, in document order: img elements whose
// source is an absolute http(s) address or a root-relative path with an image
// extension; images with a width or height under 80 are skipped.
// resolve: a non-http candidate → its address (nullopt skips it);
// skip: true skips the candidate; rejected: called for a candidate the
// thumbnail filter refuses; accepted: true stops the search.
void extractImages(std::string_view html, const std::function<std::optional<std::string>(const std::string&)>& resolve,
                   const std::function<bool(const std::string&)>& skip,
                   const std::function<void(const std::string&)>& rejected,
                   const std::function<bool(const std::string&)>& accepted);

}  // namespace lunvex

namespace lunvex {
// yw::trim with a fast path for texts whose ends are ASCII.
std::string feedTrim(std::string_view s);
// yw::filterControlString with a fast path for texts whose ends are ASCII.
std::string feedFilterControlString(std::string_view s);
// pf::text::isValidUtf8 with a fast path over ASCII runs.
bool feedIsValidUtf8(std::string_view s);
// Length in UTF-16 code units of valid UTF-8 text.
std::int64_t utf16Length(std::string_view s);
}  // namespace lunvex
