#include "app/offline/extract/QXEGeneralExtractConfig.h"

#include <string>

namespace lunvex {

namespace {

std::vector<std::string> splitWords(const std::string& pattern) {
    std::vector<std::string> words;
    std::string current;
    for (char c : pattern) {
        if (c == '|') {
            words.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    words.push_back(current);
    return words;
}

std::string fill(const std::string& form, const std::string& word) {
    std::string out;
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (form.compare(i, 2, "%@") == 0) {
            out += word;
            ++i;
        } else {
            out.push_back(form[i]);
        }
    }
    return out;
}

}  // namespace

QXEGeneralExtractConfig::QXEGeneralExtractConfig() {
    TAGS_CAN_BE_REMOVE_IF_EMPTY_re = "section|h1|h2|h3|h4|h5|h6|span|div|strong|p|header";
    // The first alternative is "share" between backspace characters or
    // underscores, as the pattern list has always carried it.
    USELESS_TAG_re = std::string("(\x08|_)(share|sharedaddy)(\x08|_)") +
                     "|script|style|noscript|comment|header|picture|hidden|^hid$| hid$| hid |^hid |banner|combx|comment|"
                     "com-|contact|foot|footer|footnote|gdpr|masthead|media|meta|" +
                     "outbrain" +
                     "|promo|related|scroll|share|shoutbox|sidebar|skyscraper|sponsor|shopping|tags|tool|widget";
    HOLD_TAG_re = "audio|video|source|img|svg";
    NOHandle_TAG_re = "head";
    media_safe_urls = {"/video", "/slide", "/gallery", "/powerpoint", "/fashion", "/glamour", "/cloth", ".mp3", ".mp4"};
    media_safe_low_urls = {"/logo", "/search", "/ad", "/logout", "/login"};
    FORCE_NOSIE_ATTR_re = "openapp";
    FORCE_USELESS_ATTR_re = "article-copyright|content-copyright|openapp";
    USELESS_ATTR_re =
        std::string("share|sharedaddy|contribution|copyright|copy-right|disclaimer|about|recommend|_about|submeta|"
                    "report-infor|-ad-|ai2html|banner|breadcrumbs|combx|comment|community|cover-wrap|") +
        "disqus" +
        "|extra|footer|gdpr|header|legends|menu|related|remark|replies|rss|shoutbox|sidebar|skyscraper|social|"
        "sponsor|supplemental|ad-break|agegate|pagination|pager|popup|yom-remote|_logo";
    HOLD_ATTR_re = "article|body|content|entry|hentry|h-entry|main|page|pagination|post|text|blog|story";
    UNLIKELY_TAG_re = "blockquote";
    HIGH_WEIGHT_KEY_re = "content|article|news_txt|post_text";
    noise_tag_list = {"script", "style", "picture", "header", "comment", "noscript", "textarea", "form"};
    CONTAINS_ARTICLE_PLAYER_re = ".//div[@id='mp3_player_area']";

    removeIfEmpty = pf::Regex::compile(TAGS_CAN_BE_REMOVE_IF_EMPTY_re);
    uselessTag = pf::Regex::compile(USELESS_TAG_re);
    holdTag = pf::Regex::compile(HOLD_TAG_re);
    noHandleTag = pf::Regex::compile(NOHandle_TAG_re);
    forceUselessAttr = pf::Regex::compile(FORCE_USELESS_ATTR_re);
    uselessAttr = pf::Regex::compile(USELESS_ATTR_re);
    holdAttr = pf::Regex::compile(HOLD_ATTR_re);
    highWeight = pf::Regex::compile(HIGH_WEIGHT_KEY_re);
    holdTagWords = splitWords(HOLD_TAG_re);
    unlikelyTagWords = splitWords(UNLIKELY_TAG_re);
    forceNoiseWords = splitWords(FORCE_NOSIE_ATTR_re);
    for (const auto& word : unlikelyTagWords) unlikelyTagPatterns.push_back(pf::Regex::compile(word));
}

const QXEGeneralExtractConfig& QXEGeneralExtractConfig::shareConfig() {
    static const QXEGeneralExtractConfig config;
    return config;
}

bool QXEGeneralExtractConfig::test(const pf::RegexPtr& pattern, std::string_view text) {
    return pattern && pattern->find(text).has_value();
}

void QXEGeneralExtractConfig::HOLD_TAG_reXpath(const XPathBlock& block) const {
    for (const auto& word : holdTagWords)
        if (block(fill(".//%@", word), word)) return;
}

void QXEGeneralExtractConfig::UNLIKELY_TAG_reXpath(const XPathBlock& block) const {
    for (const auto& word : unlikelyTagWords)
        if (block(fill(".//%@", word), word)) return;
}

void QXEGeneralExtractConfig::NOISE_TAG_Xpath(const XPathBlock& block) const {
    for (const auto& tag : noise_tag_list)
        if (block(fill(".//%@", tag), tag)) return;
    for (const auto& word : forceNoiseWords)
        if (block(fill(".//*[contains(@id,'%@') or contains(@class,'%@') ]", word), word)) return;
}

}  // namespace lunvex
