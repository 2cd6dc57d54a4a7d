#include "app/offline/extract/QXEGeneralContentExtract.h"

#include <algorithm>
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/HTML/YWHTMLElement.h"
#include "foundation/log/Log.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {

using yw::YWHTMLNodePtr;

std::size_t countXPath(const YWHTMLNodePtr& node, const std::string& xpath) {
    auto list = node->nodesForXPath(xpath);
    return list ? list->size() : 0;
}

std::string tagOf(const YWHTMLNodePtr& node) { return node ? node->name().value_or("") : ""; }

bool isBlankText(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

bool isEmptyElement(const YWHTMLNodePtr& node) {
    if (!node) return true;
    if (node->isTextNode()) return false;
    if (!yw::trim(node->stringValue().value_or("")).empty()) return false;
    const std::size_t children = node->childCount();
    if (children == 0) return true;
    return children == countXPath(node, ".//br") + countXPath(node, ".//hr");
}

void removeDisplayNoneAttribute(const YWHTMLNodePtr& node) {
    auto element = std::dynamic_pointer_cast<yw::YWHTMLElement>(node);
    if (!element) return;
    auto style = node->getAttributeCaseName("style");
    if (style && pf::text::asciiLower(*style).find("none") != std::string::npos) element->removeAttributeForName("style");
}

std::string attributeText(const YWHTMLNodePtr& node) {
    auto cls = node->getAttrClassValue();
    auto id = node->getAttributeCaseName("id");
    if (cls && id) return *cls + " " + *id;
    if (cls) return *cls;
    if (id) return *id;
    return "";
}

bool containsAny(const std::string& text, const std::vector<std::string>& parts) {
    for (const auto& part : parts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

void iter_node(const YWHTMLNodePtr& node, const std::function<int(const YWHTMLNodePtr&)>& visit) {
    if (!node) return;
    auto children = node->children();
    if (!children) return;
    for (const auto& child : *children)
        if (visit(child) == 0) iter_node(child, visit);
}

std::string get_all_text_of_element(const YWHTMLNodePtr& node) {
    if (!node) return "";
    if (node->isTextNode()) return node->jcTextValue();
    std::string out;
    auto texts = node->nodesForXPath(".//text()");
    if (!texts) return out;
    for (const auto& t : *texts) {
        std::string value = t->jcTextValue();
        if (!value.empty()) out += value;
    }
    return out;
}

QXEGeneralContentExtract::QXEGeneralContentExtract(std::shared_ptr<yw::YWHTMLDocument> doc, std::optional<pf::URL> url,
                                                   ReadyFilterBlock readyfilter, FilterUrlBlock filterUrl)
    : doc_(std::move(doc)),
      url_(std::move(url)),
      readyFilterImageUrl_(std::move(readyfilter)),
      filterImageUrl_(std::move(filterUrl)),
      config_(QXEGeneralExtractConfig::shareConfig()) {}

std::optional<std::string> QXEGeneralContentExtract::handleImageUrl(std::string_view src,
                                                                    const std::optional<pf::URL>& base) {
    const std::string scheme = base && base->scheme() ? *base->scheme() : "http";
    if (src.starts_with("//")) return scheme + ":" + std::string(src);
    if (src.starts_with("://")) return scheme + std::string(src);
    if (src.starts_with("http")) return std::string(src);
    if (!base) return std::nullopt;
    auto resolved = pf::URL::parse(src, *base);
    if (!resolved) return std::nullopt;
    return resolved->absoluteString();
}

std::optional<std::string> QXEGeneralContentExtract::playerHtml() {
    if (config_.CONTAINS_ARTICLE_PLAYER_re.empty()) return std::nullopt;
    auto root = doc_->rootElement();
    if (!root) return std::nullopt;
    auto node = root->nodeForXPath(config_.CONTAINS_ARTICLE_PLAYER_re);
    if (!node) return std::nullopt;
    std::string html = node->HTMLString() + "\n";
    node->removeFromParent();
    if (pf::text::length(html) < 20) return std::nullopt;
    return html;
}

bool QXEGeneralContentExtract::containsUSELESS_ATTR(const YWHTMLNodePtr& node) const {
    const std::string text = attributeText(node);
    if (text.empty()) return false;
    if (QXEGeneralExtractConfig::test(config_.forceUselessAttr, text)) return true;
    if (QXEGeneralExtractConfig::test(config_.holdAttr, text)) return false;
    return QXEGeneralExtractConfig::test(config_.uselessAttr, text);
}

bool QXEGeneralContentExtract::invalidNode(const YWHTMLNodePtr& node, const std::string& tag) const {
    if (tag != "p" && tag != "span" && tag != "strong" && tag != "div") return false;
    for (const auto& word : config_.holdTagWords)
        if (countXPath(node, ".//" + word) > 0) return false;
    if (countXPath(node, ".//a") > 0) return false;
    return isBlankText(yw::trim(node->jcTextValue()));
}

int QXEGeneralContentExtract::normalizeVisit(const YWHTMLNodePtr& node) {
    const std::string tag = pf::text::asciiLower(tagOf(node));
    if (QXEGeneralExtractConfig::test(config_.holdTag, tag) || QXEGeneralExtractConfig::test(config_.noHandleTag, tag)) {
        removeDisplayNoneAttribute(node);
        return 2;
    }
    if (QXEGeneralExtractConfig::test(config_.uselessTag, tag) ||
        (QXEGeneralExtractConfig::test(config_.removeIfEmpty, tag) && isEmptyElement(node)) ||
        (tag != "a" && tag != "body" && containsUSELESS_ATTR(node)) || invalidNode(node, tag)) {
        node->removeFromParent();
        return 1;
    }
    removeDisplayNoneAttribute(node);
    return 0;
}

void QXEGeneralContentExtract::normalize(const YWHTMLNodePtr& root) {
    iter_node(root, [this](const YWHTMLNodePtr& node) { return normalizeVisit(node); });
}

std::optional<QXEGceDensity> QXEGeneralContentExtract::ready_calc_text_density(const YWHTMLNodePtr& node) const {
    const std::string tag = tagOf(node);
    if (tag == "text") return std::nullopt;
    QXEGceDensity d;
    d.node = node;
    d.isBody = tag == "body";
    auto parent = node->parent();
    d.parentIsBody = parent && pf::text::asciiLower(tagOf(parent)) == "body";

    d.ptgi = static_cast<std::int64_t>(
        countXPath(node, ".//p[string-length(text())>0]|.//p//*[string-length(text())>0] "));
    d.ti_text = get_all_text_of_element(node);
    d.ti = pf::text::length(d.ti_text);
    const std::size_t children = node->childCount();
    if (children == 0) {
        d.text_tag_count = 0;
    } else {
        bool allText = true;
        if (auto list = node->children())
            for (const auto& c : *list)
                if (!c->isTextNode()) allText = false;
        d.text_tag_count =
            allText ? 1 : static_cast<std::int64_t>(countXPath(node, ".//*//*[string-length(text())>0]"));
    }
    d.tgi = static_cast<std::int64_t>(countXPath(node, ".//*"));
    d.brNumber = static_cast<std::int64_t>(countXPath(node, ".//br"));

    QXEWtInfo& wt = d.pcWt;
    config_.HOLD_TAG_reXpath([&](const std::string& xpath, const std::string& word) {
        auto media = node->nodesForXPath(xpath);
        if (!media) return false;
        for (const auto& m : *media) {
            wt.pcNNumber += 1;
            wt.pcSubNNumber += static_cast<std::int64_t>(countXPath(m, ".//*"));
            if (word == "svg") continue;
            auto src = m->getAttributeName("src");
            if (!src) continue;
            if (auto absolute = handleImageUrl(*src, url_)) wt.images_List.push_back(*absolute);
            const std::string lower = pf::text::asciiLower(*src);
            const std::int64_t safe = containsAny(lower, config_.media_safe_urls) ? 1 : 0;
            if (containsAny(lower, config_.media_safe_low_urls)) wt.pcWeights -= 2;
            wt.pcWeights += safe;
        }
        return false;
    });
    if (wt.pcNNumber + d.ti + wt.pcWeights == 0) return std::nullopt;

    std::int64_t inside = 0;
    const std::string nodePath = pf::text::asciiLower(node->XPath());
    for (std::size_t i = 0; i < config_.unlikelyTagWords.size(); ++i) {
        const std::string& word = config_.unlikelyTagWords[i];
        if (QXEGeneralExtractConfig::test(config_.unlikelyTagPatterns[i], tag) ||
            nodePath.find("/" + pf::text::asciiLower(word)) != std::string::npos)
            inside += 1;
        auto unlikely = node->nodesForXPath(".//" + word);
        d.unlikeInfo.ltgi = unlikely ? static_cast<std::int64_t>(unlikely->size()) : 0;
        if (unlikely)
            for (const auto& u : *unlikely) d.unlikeInfo.lti += pf::text::length(get_all_text_of_element(u));
    }
    if (inside > 0) return std::nullopt;

    std::int64_t linkText = 0, linkSub = 0, links = 0;
    if (auto anchors = node->nodesForXPath(".//a")) {
        for (const auto& a : *anchors) {
            linkText += pf::text::length(get_all_text_of_element(a));
            linkSub += static_cast<std::int64_t>(countXPath(a, ".//*[not(contains(name(),'p'))]"));
            links += 1;
        }
    }
    if (d.isBody) {
        if (auto list = node->children())
            for (const auto& c : *list)
                if (c->isTextNode()) d.hasTextChild = true;
    }
    d.highWeight =
        QXEGeneralExtractConfig::test(config_.highWeight, pf::text::asciiLower(attributeText(node))) ? 1 : 0;
    d.lti = linkText;
    d.ltgi = wt.pcNNumber + links;
    d.lsub_tgi = linkSub;
    if (d.shouldInvalid()) return std::nullopt;
    return d;
}

QXExtractResult QXEGeneralContentExtract::parser() {
    QXExtractResult result;
    auto root = doc_ ? doc_->rootElement() : nullptr;
    if (!root) {
        parserResult_ = result;
        return result;
    }
    const auto player = playerHtml();
    if (auto body = std::dynamic_pointer_cast<yw::YWHTMLElement>(root->findChildTag("body")))
        body->setAttributes({});

    config_.NOISE_TAG_Xpath([&](const std::string& xpath, const std::string&) {
        if (auto nodes = root->nodesForXPath(xpath))
            for (const auto& n : *nodes) n->removeFromParent();
        return false;
    });
    normalize(root);

    auto body = doc_->nodeForXPath("//body");
    std::vector<QXEGceDensity> candidates;
    QXEGceAcc acc;
    auto measure = [&](const YWHTMLNodePtr& node) -> bool {
        auto d = ready_calc_text_density(node);
        if (!d) return false;
        d->sbdi = d->calc_sbdi();
        d->density = d->calc_DENSITY();
        acc.addDateValue(d->density);
        candidates.push_back(std::move(*d));
        return true;
    };
    if (body) iter_node(body, [&](const YWHTMLNodePtr& node) { return measure(node) ? 0 : 2; });
    if (body && candidates.empty()) measure(body);

    const float deviation = static_cast<float>(acc.stddev());
    if (!candidates.empty() && deviation <= 1) pf::log::write("std<=1.f");
    for (auto& c : candidates) c.calc_score(deviation);
    std::stable_sort(candidates.begin(), candidates.end(), [](const QXEGceDensity& a, const QXEGceDensity& b) {
        return static_cast<long long>(a.score - b.score) > 0;
    });
    if (candidates.empty()) {
        parserResult_ = result;
        return result;
    }
    const QXEGceDensity& chosen = candidates.front();
    std::optional<std::string> html;
    std::string nodeHtml = chosen.node->HTMLString();
    if (!nodeHtml.empty()) html = player ? *player + nodeHtml : nodeHtml;
    std::optional<std::string> text = chosen.node->descTextValue();
    const std::string cleaned = yw::filterControlString(yw::trim(text.value_or("")));
    const std::int64_t textLen = text ? pf::text::length(*text) : 0;
    const std::int64_t htmlLen = html ? pf::text::length(*html) : 0;
    if (textLen < 30 && htmlLen < 30 && (chosen.density < 1 || chosen.score < 1)) {
        html.reset();
        text.reset();
    } else if (pf::text::length(cleaned) < 20) {
        html.reset();
        text.reset();
    }
    for (const auto& image : chosen.pcWt.images_List) {
        if (image.find("://icons.") != std::string::npos || image.find("://static.") != std::string::npos) continue;
        if (std::find(result.imgs.begin(), result.imgs.end(), image) == result.imgs.end()) result.imgs.push_back(image);
    }
    if (text && !text->empty()) result.text = text;
    if (html && !html->empty()) result.html = html;
    parserResult_ = result;
    return result;
}

}  // namespace lunvex
