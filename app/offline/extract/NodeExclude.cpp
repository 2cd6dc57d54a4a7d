#include "app/offline/extract/NodeExclude.h"

#include <algorithm>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "foundation/log/Log.h"
#include "foundation/text/Regex.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {

// A bound on removals per exclusion, so a selection that cannot be removed
// (an attribute, the root) ends the loop.
constexpr int kMaxRemovals = 10000;

pf::RegexPtr compileScriptPattern(const std::string& pattern) {
    if (pattern.size() > kScriptPatternMaxLength) {
        pf::log::write("offline script pattern over the length cap");
        return nullptr;
    }
    auto regex = pf::Regex::compile(pattern);
    if (regex) regex->setTimeLimit(static_cast<std::int32_t>(kScriptPatternTimeLimit.count()));
    return regex;
}

std::string removeAll(std::string text, const std::string& part) {
    if (part.empty()) return text;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
    return text;
}

}  // namespace

bool scriptPatternMatches(const std::string& pattern, const std::string& text) {
    auto regex = compileScriptPattern(pattern);
    if (!regex) return false;
    const std::u16string units = pf::text::toUtf16(text);
    bool found = false;
    const bool finished = regex->enumerate(units, 0, [&](const pf::RegexMatch&, bool& stop) {
        found = true;
        stop = true;
    });
    if (!finished) {
        pf::log::write("offline script pattern hit its time limit: counted as no match");
        return false;
    }
    return found;
}

std::string handleExcludesTextWithLimits(std::string text, const std::vector<std::string>& excludes) {
    for (const auto& entry : excludes) {
        if (entry.empty()) continue;
        text = removeAll(std::move(text), entry);
        auto regex = compileScriptPattern(entry);
        if (!regex) continue;
        const std::u16string units = pf::text::toUtf16(text);
        std::vector<pf::Range> ranges;
        const bool finished = regex->enumerate(units, 0, [&](const pf::RegexMatch& m, bool&) {
            if (m.range().length > 0) ranges.push_back(m.range());
        });
        if (!finished) {
            pf::log::write("offline script exclusion hit its time limit: counted as no match");
            continue;
        }
        if (ranges.empty()) continue;
        std::u16string out;
        std::int64_t at = 0;
        for (const auto& r : ranges) {
            out.append(units, static_cast<std::size_t>(at), static_cast<std::size_t>(r.location - at));
            at = r.end();
        }
        out.append(units, static_cast<std::size_t>(at), std::u16string::npos);
        text = pf::text::toUtf8(out);
    }
    return text;
}

std::optional<yw::YWHTMLNodeList> scriptNodesForXPath(const yw::YWHTMLNodePtr& node, const std::string& xpath,
                                                      ScriptXPathLimits& limits, pf::ErrorOut error) {
    if (!node || xpath.empty()) return std::nullopt;
    if (xpath.size() > kScriptXPathMaxLength) {
        pf::log::write("offline script XPath over the length cap");
        return std::nullopt;
    }
    if (limits.cancelled && limits.cancelled()) return std::nullopt;
    if (limits.exhausted || limits.operations == 0) {
        limits.exhausted = true;
        return std::nullopt;
    }
    yw::YWHTMLNode::XPathBudget budget{limits.operations};
    auto found = node->nodesForXPath(xpath, error, nullptr, &budget);
    limits.operations -= std::min(budget.used, limits.operations);
    if (budget.exceeded) {
        if (error) error->reset();
        limits.exhausted = true;
        limits.operations = 0;
        pf::log::write("offline script XPath hit its operation budget: counted as no match");
        return std::nullopt;
    }
    return found;
}

yw::YWHTMLNodePtr handleExcludesNodeWithArray(const yw::YWHTMLNodePtr& node, const std::vector<std::string>& xpaths) {
    ScriptXPathLimits limits;
    return handleExcludesNodeWithArray(node, xpaths, limits);
}

yw::YWHTMLNodePtr handleExcludesNodeWithArray(const yw::YWHTMLNodePtr& node, const std::vector<std::string>& xpaths,
                                              ScriptXPathLimits& limits) {
    if (!node || xpaths.empty()) return node;
    for (const auto& xpath : xpaths) {
        if (xpath.empty()) continue;
        for (int i = 0; i < kMaxRemovals; ++i) {
            auto list = scriptNodesForXPath(node, xpath, limits);
            if (!list || list->empty()) break;
            bool removed = false;
            for (const auto& found : *list) {
                if (found->isEqual(*node)) {
                    node->removeFromParent();
                    return nullptr;
                }
                if (!found->parent()) continue;
                found->removeFromParent();
                removed = true;
            }
            if (!removed) break;
        }
    }
    return node;
}

std::optional<pf::Dictionary> handleXPath(const yw::YWHTMLNodePtr& node, const std::string& xpath,
                                          std::optional<std::int64_t> index,
                                          const std::vector<std::string>& excludeXPaths,
                                          const std::vector<std::string>& excludeTexts) {
    ScriptXPathLimits limits;
    return handleXPath(node, xpath, index, excludeXPaths, excludeTexts, limits);
}

std::optional<pf::Dictionary> handleXPath(const yw::YWHTMLNodePtr& node, const std::string& xpath,
                                          std::optional<std::int64_t> index,
                                          const std::vector<std::string>& excludeXPaths,
                                          const std::vector<std::string>& excludeTexts, ScriptXPathLimits& limits) {
    if (xpath.empty() || !node) return std::nullopt;
    auto doc = node->isDocNode() ? std::dynamic_pointer_cast<yw::YWHTMLDocument>(node) : node->rootDocument();
    if (!doc) return std::nullopt;
    if (limits.cancelled && limits.cancelled()) return std::nullopt;
    std::int64_t n = index.value_or(0);
    if (n < 0) n = 0;
    std::optional<pf::Error> error;
    auto found = scriptNodesForXPath(doc, xpath, limits, &error);
    if (limits.cancelled && limits.cancelled()) return std::nullopt;
    if (!found && !error) return pf::Dictionary{{"find", 0}};  // a cap or the budget
    const std::int64_t count = found ? static_cast<std::int64_t>(found->size()) : 0;
    if (error && count == 0) return pf::Dictionary{{"error", pf::Value(error->localizedDescription())}};
    if (count == 0) return pf::Dictionary{{"find", 0}};
    yw::YWHTMLNodeList chosen;
    if (n == 0) {
        chosen = *found;
    } else if (n <= count) {
        chosen.push_back((*found)[static_cast<std::size_t>(n - 1)]);
    } else {
        return pf::Dictionary{{"filter", count}};
    }
    yw::YWHTMLNodeList kept;
    for (const auto& c : chosen)
        if (auto k = handleExcludesNodeWithArray(c, excludeXPaths, limits)) kept.push_back(k);
    if (limits.cancelled && limits.cancelled()) return std::nullopt;
    if (kept.empty()) return pf::Dictionary{{"filter", count}};
    std::string html, text;
    for (const auto& k : kept) {
        std::string h = k->HTMLString();
        for (std::size_t at = h.find("&#13;"); at != std::string::npos; at = h.find("&#13;")) h.erase(at, 5);
        if (!h.empty()) html += h;
        auto t = k->allTextContents();
        if (t && !t->empty()) text += *t;
    }
    if (!html.empty()) html = handleExcludesTextWithLimits(std::move(html), excludeTexts);
    if (!text.empty()) text = handleExcludesTextWithLimits(std::move(text), excludeTexts);
    return pf::Dictionary{{"html", html},
                          {"text", text},
                          {"find", count},
                          {"filter", count - static_cast<std::int64_t>(kept.size())}};
}

}  // namespace lunvex
