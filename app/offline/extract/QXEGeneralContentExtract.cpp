#include "app/offline/extract/QXEGeneralContentExtract.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/HTML/JcText.h"
#include "YWKit/HTML/YWHTMLElement.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {

using yw::YWHTMLNodePtr;

// The counts below walk the tree directly: each is what the XPath named in
// its comment selects, without a query context per node.
bool isText(xmlNodePtr n) { return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE; }

bool isNamed(xmlNodePtr n, const char* name) {
    return n->type == XML_ELEMENT_NODE && n->name && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// string-length(text()) > 0: the first text child is not empty.
bool firstTextNonEmpty(xmlNodePtr e) {
    for (xmlNodePtr c = e->children; c; c = c->next)
        if (isText(c)) return c->content && c->content[0];
    return false;
}

template <class F>
void eachDescendant(xmlNodePtr node, int depth, const F& visit) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        visit(c, depth);
        if (c->type == XML_ELEMENT_NODE) eachDescendant(c, depth + 1, visit);
    }
}

template <class F>
void eachDescendantOf(xmlNodePtr node, const F& visit) {
    eachDescendant(node, 1, [&](xmlNodePtr c, int) { visit(c); });
}

// count(.//*)
std::int64_t elementCount(xmlNodePtr node) {
    std::int64_t n = 0;
    eachDescendant(node, 1, [&](xmlNodePtr c, int) { n += c->type == XML_ELEMENT_NODE ? 1 : 0; });
    return n;
}

// The cleaned values of .//text(), concatenated.
std::string rawText(xmlNodePtr node) {
    std::string out;
    eachDescendant(node, 1, [&](xmlNodePtr c, int) {
        if (isText(c) && c->content) out += yw::jcText(reinterpret_cast<const char*>(c->content));
    });
    return out;
}

// Whether .//name selects anything, for any of the names.
bool hasDescendantNamed(xmlNodePtr node, const std::vector<std::string>& names) {
    bool found = false;
    eachDescendant(node, 1, [&](xmlNodePtr c, int) {
        if (found || c->type != XML_ELEMENT_NODE) return;
        for (const auto& name : names)
            if (isNamed(c, name.c_str())) found = true;
    });
    return found;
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
    xmlNodePtr raw = node->xmlNode();
    if (!raw) return true;
    // The string value trims to nothing exactly when every text piece does.
    bool text = false;
    std::size_t breaks = 0;
    eachDescendantOf(raw, [&](xmlNodePtr c) {
        if (isText(c) && c->content && !yw::trim(reinterpret_cast<const char*>(c->content)).empty()) text = true;
        if (isNamed(c, "br") || isNamed(c, "hr")) ++breaks;
    });
    if (text) return false;
    std::size_t children = 0;
    for (xmlNodePtr c = raw->children; c; c = c->next) ++children;
    if (children == 0) return true;
    return children == breaks;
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
    xmlNodePtr raw = node->xmlNode();
    if (!raw || raw->type != XML_ELEMENT_NODE) return "";
    return rawText(raw);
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
    xmlNodePtr raw = node->xmlNode();
    if (!raw) return false;
    if (hasDescendantNamed(raw, config_.holdTagWords) || hasDescendantNamed(raw, {"a"})) return false;
    return isBlankText(yw::trim(node->jcTextValue()));
}

int QXEGeneralContentExtract::tagTests(const std::string& tag) {
    auto it = tagTests_.find(tag);
    if (it != tagTests_.end()) return it->second;
    int bits = 0;
    if (QXEGeneralExtractConfig::test(config_.holdTag, tag) || QXEGeneralExtractConfig::test(config_.noHandleTag, tag))
        bits |= kKeepWhole;
    if (QXEGeneralExtractConfig::test(config_.uselessTag, tag)) bits |= kUseless;
    if (QXEGeneralExtractConfig::test(config_.removeIfEmpty, tag)) bits |= kRemoveIfEmpty;
    tagTests_.emplace(tag, bits);
    return bits;
}

int QXEGeneralContentExtract::normalizeVisit(const YWHTMLNodePtr& node) {
    const std::string tag = pf::text::asciiLower(tagOf(node));
    const int tests = tagTests(tag);
    if (tests & kKeepWhole) {
        removeDisplayNoneAttribute(node);
        return 2;
    }
    if ((tests & kUseless) || ((tests & kRemoveIfEmpty) && isEmptyElement(node)) ||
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
    xmlNodePtr raw = node ? node->xmlNode() : nullptr;
    if (!raw || raw->type != XML_ELEMENT_NODE) return std::nullopt;
    QXEGceDensity d;
    d.node = node;
    d.isBody = tag == "body";
    d.parentIsBody = raw->parent && raw->parent->type == XML_ELEMENT_NODE && raw->parent->name &&
                     pf::text::asciiLower(reinterpret_cast<const char*>(raw->parent->name)) == "body";

    // One walk gives: ptgi (.//p[string-length(text())>0]|.//p//*[string-length(text())>0]), the
    // text (.//text()), text_tag_count (.//*//*[string-length(text())>0]), tgi (.//*), brNumber
    // (.//br), and the media, unlikely and link nodes in document order.
    const auto& holdWords = config_.holdTagWords;
    const auto& unlikelyWords = config_.unlikelyTagWords;
    std::vector<std::vector<xmlNodePtr>> media(holdWords.size()), unlikely(unlikelyWords.size());
    std::vector<xmlNodePtr> anchors;
    std::int64_t deepText = 0;
    struct Walk {
        static void run(xmlNodePtr parent, int depth, bool insideP, QXEGceDensity& d, std::int64_t& deepText,
                        const std::vector<std::string>& holdWords, const std::vector<std::string>& unlikelyWords,
                        std::vector<std::vector<xmlNodePtr>>& media, std::vector<std::vector<xmlNodePtr>>& unlikely,
                        std::vector<xmlNodePtr>& anchors) {
            for (xmlNodePtr c = parent->children; c; c = c->next) {
                if (isText(c)) {
                    if (c->content) d.ti_text += yw::jcText(reinterpret_cast<const char*>(c->content));
                    continue;
                }
                if (c->type != XML_ELEMENT_NODE) continue;
                d.tgi += 1;
                const bool p = isNamed(c, "p");
                const bool ownText = firstTextNonEmpty(c);
                if ((p || insideP) && ownText) d.ptgi += 1;
                if (depth >= 2 && ownText) deepText += 1;
                if (isNamed(c, "br")) d.brNumber += 1;
                if (isNamed(c, "a")) anchors.push_back(c);
                for (std::size_t i = 0; i < holdWords.size(); ++i)
                    if (isNamed(c, holdWords[i].c_str())) media[i].push_back(c);
                for (std::size_t i = 0; i < unlikelyWords.size(); ++i)
                    if (isNamed(c, unlikelyWords[i].c_str())) unlikely[i].push_back(c);
                run(c, depth + 1, insideP || p, d, deepText, holdWords, unlikelyWords, media, unlikely, anchors);
            }
        }
    };
    Walk::run(raw, 1, false, d, deepText, holdWords, unlikelyWords, media, unlikely, anchors);
    d.ti = pf::text::length(d.ti_text);
    bool hasChildren = false, allText = true, textChild = false;
    for (xmlNodePtr c = raw->children; c; c = c->next) {
        hasChildren = true;
        if (c->type == XML_TEXT_NODE)
            textChild = true;
        else
            allText = false;
    }
    d.text_tag_count = !hasChildren ? 0 : allText ? 1 : deepText;

    QXEWtInfo& wt = d.pcWt;
    for (std::size_t i = 0; i < holdWords.size(); ++i) {
        for (xmlNodePtr m : media[i]) {
            wt.pcNNumber += 1;
            wt.pcSubNNumber += elementCount(m);
            if (holdWords[i] == "svg") continue;
            xmlChar* value = xmlGetNoNsProp(m, reinterpret_cast<const xmlChar*>("src"));
            if (!value) continue;
            const std::string src(reinterpret_cast<const char*>(value));
            xmlFree(value);
            if (auto absolute = handleImageUrl(src, url_)) wt.images_List.push_back(*absolute);
            const std::string lower = pf::text::asciiLower(src);
            const std::int64_t safe = containsAny(lower, config_.media_safe_urls) ? 1 : 0;
            if (containsAny(lower, config_.media_safe_low_urls)) wt.pcWeights -= 2;
            wt.pcWeights += safe;
        }
    }
    if (wt.pcNNumber + d.ti + wt.pcWeights == 0) return std::nullopt;

    // Inside an unlikely element: the tag passes the word, or the node's path
    // (name and position per step) holds "/" and the word.
    std::int64_t inside = 0;
    for (std::size_t i = 0; i < unlikelyWords.size(); ++i) {
        const std::string word = pf::text::asciiLower(unlikelyWords[i]);
        bool in = QXEGeneralExtractConfig::test(config_.unlikelyTagPatterns[i], tag);
        for (xmlNodePtr a = raw; !in && a && a->type == XML_ELEMENT_NODE; a = a->parent)
            if (a->name && pf::text::asciiLower(reinterpret_cast<const char*>(a->name)).rfind(word, 0) == 0) in = true;
        if (in) inside += 1;
        d.unlikeInfo.ltgi = static_cast<std::int64_t>(unlikely[i].size());
        for (xmlNodePtr u : unlikely[i]) d.unlikeInfo.lti += pf::text::length(rawText(u));
    }
    if (inside > 0) return std::nullopt;

    std::int64_t linkText = 0, linkSub = 0;
    for (xmlNodePtr a : anchors) {
        linkText += pf::text::length(rawText(a));
        // .//*[not(contains(name(),'p'))]
        eachDescendantOf(a, [&](xmlNodePtr c) {
            if (c->type == XML_ELEMENT_NODE && c->name && !std::strchr(reinterpret_cast<const char*>(c->name), 'p'))
                linkSub += 1;
        });
    }
    if (d.isBody) d.hasTextChild = textChild;
    d.highWeight =
        QXEGeneralExtractConfig::test(config_.highWeight, pf::text::asciiLower(attributeText(node))) ? 1 : 0;
    d.lti = linkText;
    d.ltgi = wt.pcNNumber + static_cast<std::int64_t>(anchors.size());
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
    // A deviation of 1 or less (a single candidate) scores every candidate 0 or below.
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
