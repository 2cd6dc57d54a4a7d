#pragma once
// QXEGeneralExtractConfig: the tag, attribute and address vocabulary of the
// text-density extractor. One shared instance, built once on first use and
// read-only afterwards, so any thread may read it. Patterns are ICU regular
// expressions tested without options, a match anywhere counting; they are
// compiled once here because the extractor tests them on every node.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Regex.h"

namespace lunvex {

class QXEGeneralExtractConfig {
public:
    static const QXEGeneralExtractConfig& shareConfig();

    std::string TAGS_CAN_BE_REMOVE_IF_EMPTY_re;
    std::string USELESS_TAG_re;
    std::string HOLD_TAG_re;
    std::string NOHandle_TAG_re;
    std::vector<std::string> media_safe_urls;
    std::vector<std::string> media_safe_low_urls;
    std::string FORCE_NOSIE_ATTR_re;
    std::string FORCE_USELESS_ATTR_re;
    std::string USELESS_ATTR_re;
    std::string HOLD_ATTR_re;
    std::string UNLIKELY_TAG_re;
    std::string HIGH_WEIGHT_KEY_re;
    std::vector<std::string> noise_tag_list;
    std::string CONTAINS_ARTICLE_PLAYER_re;

    // Compiled forms of the patterns above (same names without "_re").
    pf::RegexPtr removeIfEmpty, uselessTag, holdTag, noHandleTag, forceUselessAttr, uselessAttr, holdAttr, highWeight;
    std::vector<std::string> holdTagWords, unlikelyTagWords, forceNoiseWords;
    std::vector<pf::RegexPtr> unlikelyTagPatterns;

    // Each walks its words in order, handing the block the XPath and the
    // word; a true answer stops the walk.
    using XPathBlock = std::function<bool(const std::string& xpath, const std::string& word)>;
    void HOLD_TAG_reXpath(const XPathBlock& block) const;
    void UNLIKELY_TAG_reXpath(const XPathBlock& block) const;
    void NOISE_TAG_Xpath(const XPathBlock& block) const;

    // A pattern test: true when the pattern matches anywhere in the text.
    static bool test(const pf::RegexPtr& pattern, std::string_view text);

private:
    QXEGeneralExtractConfig();
};

}  // namespace lunvex
