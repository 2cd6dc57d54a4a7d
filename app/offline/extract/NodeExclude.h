#pragma once
// The selection of one offline-script wrap on a document: an XPath (from the
// document), an index, exclusion XPaths (from each chosen node; the nodes
// they find leave the page) and exclusion texts. Script patterns are outside
// input: XPaths and patterns over a length cap count as no match, each
// regular expression runs under a time limit and the XPaths of one wrap
// share an operation budget (a pattern that hits a limit counts as no match
// and is logged); a cancelled run stops before its next XPath. One thread
// at a time per document.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/HTML/YWHTMLNode.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

inline constexpr std::size_t kScriptXPathMaxLength = 2048;
inline constexpr std::size_t kScriptPatternMaxLength = 1024;
inline constexpr std::chrono::milliseconds kScriptPatternTimeLimit{200};
// libxml2 steps for all XPaths of one wrap: well over any article page's
// selection, well under a second.
inline constexpr unsigned long kScriptXPathOperationBudget = 20'000'000;

// The limits of one wrap's XPaths. The budget is spent by each evaluation;
// `cancelled` is asked before each one.
struct ScriptXPathLimits {
    unsigned long operations = kScriptXPathOperationBudget;
    std::function<bool()> cancelled;
    bool exhausted = false;  // set once an evaluation hit the budget
};

// One of: nothing (empty XPath, no document, cancelled), {"error"},
// {"find": 0} (also when the XPath hit the budget), {"filter": found},
// {"html", "text", "find", "filter"}.
std::optional<pf::Dictionary> handleXPath(const yw::YWHTMLNodePtr& node, const std::string& xpath,
                                          std::optional<std::int64_t> index,
                                          const std::vector<std::string>& excludeXPaths,
                                          const std::vector<std::string>& excludeTexts);
std::optional<pf::Dictionary> handleXPath(const yw::YWHTMLNodePtr& node, const std::string& xpath,
                                          std::optional<std::int64_t> index,
                                          const std::vector<std::string>& excludeXPaths,
                                          const std::vector<std::string>& excludeTexts, ScriptXPathLimits& limits);

// The nodes of a script XPath within the limits: nothing on an error, when
// cancelled or when the budget ran out.
std::optional<yw::YWHTMLNodeList> scriptNodesForXPath(const yw::YWHTMLNodePtr& node, const std::string& xpath,
                                                      ScriptXPathLimits& limits, pf::ErrorOut error = nullptr);

// The node itself, or nullptr when an exclusion selected the node itself.
yw::YWHTMLNodePtr handleExcludesNodeWithArray(const yw::YWHTMLNodePtr& node, const std::vector<std::string>& xpaths);
yw::YWHTMLNodePtr handleExcludesNodeWithArray(const yw::YWHTMLNodePtr& node, const std::vector<std::string>& xpaths,
                                              ScriptXPathLimits& limits);

// For each entry: its literal occurrences, then its regular-expression matches removed.
std::string handleExcludesTextWithLimits(std::string text, const std::vector<std::string>& excludes);

// A script pattern test: a match anywhere, under the length cap and time limit.
bool scriptPatternMatches(const std::string& pattern, const std::string& text);

}  // namespace lunvex
