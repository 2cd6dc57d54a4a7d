#pragma once
// Image addresses found in HTML or HTML-like content text: a fixed set of tag
// and address patterns, relative addresses completed by the caller, small
// images dropped by the sizes written next to them, and the caller's filters.
// Runs under the regex time limit and refuses inputs above 4 MB.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/error/Error.h"

namespace lunvex::sitetext {

struct QXEImageExtractBlocks {
    // An address that does not begin with "http" → the absolute address, or nothing.
    std::function<std::optional<std::string>(const std::string&)> completion;
    // YES drops the address silently.
    std::function<bool(const std::string&)> shouldFilter;
    // Told about each address the thumbnail filter drops.
    std::function<void(const std::string&)> filter;
    // Each accepted address in text order; YES ends the extraction.
    std::function<bool(const std::string&)> result;
    // The plug-in centre's list-thumbnail filter (YES drops); none by default.
    std::function<bool(const std::string&)> thumbnailFilter;
};

// false, with the error, when the text is too large or the extraction ran out of time.
bool extractImages(std::string_view text, const QXEImageExtractBlocks& blocks, pf::ErrorOut error = nullptr);
bool inner_extractImages(std::string_view text, const QXEImageExtractBlocks& blocks, pf::ErrorOut error = nullptr);
std::string _extractFilterNoFitSubString(std::string_view text);

bool v_isImgURL(std::string_view text);
bool v_isImgExe(std::string_view text);
bool v_isHaveImgLinker(std::string_view text);
bool v_isNTYImage(std::string_view text);

}  // namespace lunvex::sitetext
