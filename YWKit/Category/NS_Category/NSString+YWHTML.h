#pragma once
// String helpers of the HTML document tree and the reader clean-up: trimming,
// line-break tags, digit tests and scans, and the reader's HTML pipeline.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yw {

// White space and line breaks at both ends removed.
std::string yw_stringByTrimming(std::string_view s);
// br, h1–h6, p, ul, ol, li, div and wbr in any letter case.
bool ywShouldAddWrap(std::string_view tagName);
inline const char* ywXmlChar(const std::string& s) { return s.c_str(); }
// Every "&#13;" removed.
std::string ywStringFilterAb(std::string_view s);

bool p_isEqualToNOCASEString(std::string_view s, const std::optional<std::string>& other);
std::string p_filterAllWarningString(std::string_view s);
std::string p_filterControlString(std::string_view s);
bool p_isOnlyNumber(std::string_view s);
bool p_isOnlySignedNumber(std::string_view s);
// The first digit run after p_filterControlString (never negative; INT64_MAX on overflow).
bool p_scanToUint64(std::string_view s, std::int64_t* value);

// ---- reader clean-up (case-insensitive, whole tag names) ----
std::string removeTag(std::string_view tag, std::string_view html);
std::string simplifyTablesInHtml(std::string_view html);
std::string removeExtraLineBreaksInHtml(std::string_view html);
std::string disableIFrameForNonSupportedSrcInHtml(std::string_view html);
std::string extendYouTubeSupportInHtml(std::string_view html);
bool shoudAllowURL(std::string_view src);
std::string p_prepareHTML(std::string_view html);
std::string p_prepareHTMLAndRemoveTags(std::string_view html, const std::vector<std::string>& tags);

// Host names of the two video services (settings; these are the defaults).
struct YWVideoHosts {
    std::string firstService = "www.youtube.com";
    std::string secondServicePlayer = "player.vimeo.com";
};
YWVideoHosts& ywVideoHosts();

}  // namespace yw
