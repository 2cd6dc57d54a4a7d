#pragma once
// The selection of one offline-script wrap on a document: an XPath (from the
// document), an index, exclusion XPaths (from each chosen node; the nodes
// they find leave the page) and exclusion texts. Script patterns are outside
// input: XPaths and patterns over a length cap count as no match, and each
// regular expression runs under a time limit (a pattern that hits it counts
// as no match and is logged). One thread at a time per document.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/HTML/YWHTMLNode.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

inline constexpr std::size_t kScriptXPathMaxLength = 2048;
inline constexpr std::size_t kScriptPatternMaxLength = 1024;
inline constexpr std::chrono::milliseconds kScriptPatternTimeLimit{200};

// One of: nothing (empty XPath, no document), {"error"}, {"find": 0},
// {"filter": found}, {"html", "text", "find", "filter"}.
std::optional<pf::Dictionary> handleXPath(const yw::YWHTMLNodePtr& node, const std::string& xpath,
                                          std::optional<std::int64_t> index,
                                          const std::vector<std::string>& excludeXPaths,
                                          const std::vector<std::string>& excludeTexts);

// The node itself, or nullptr when an exclusion selected the node itself.
yw::YWHTMLNodePtr handleExcludesNodeWithArray(const yw::YWHTMLNodePtr& node, const std::vector<std::string>& xpaths);

// For each entry: its literal occurrences, then its regular-expression matches removed.
std::string handleExcludesTextWithLimits(std::string text, const std::vector<std::string>& excludes);

// A script pattern test: a match anywhere, under the length cap and time limit.
bool scriptPatternMatches(const std::string& pattern, const std::string& text);

}  // namespace lunvex
