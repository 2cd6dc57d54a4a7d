#include "app/site/parsers/BBSHTMLParser.h"

#include <algorithm>

#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/ValueMatching.h"

namespace lunvex {

namespace {
namespace bbs_html_parser_detail {
bool startsWith(const std::string& s, const char* p) { return rules::hasPrefix(s, p); }
std::string removeAll(std::string s, const std::string& what) {
    for (auto pos = s.find(what); pos != std::string::npos; pos = s.find(what)) s.erase(pos, what.size());
    return s;
}
// A view that stands for no node is no node.
yw::HTMLNodePtr live(yw::HTMLNodePtr n) { return n && n->htmlNode() ? n : nullptr; }
yw::HTMLNodePtr siblingSkippingText(const yw::HTMLNodePtr& n, bool next) {
    auto s = live(next ? n->nextSibling() : n->previousSibling());
    while (s && s->tagName() == "text") s = live(next ? s->nextSibling() : s->previousSibling());
    return s;
}
}  // namespace bbs_html_parser_detail
}  // namespace

BBSHTMLParser::~BBSHTMLParser() {
    if (innerHtmlParser) innerHtmlParser->source.reset();
}

std::shared_ptr<BBSHTMLParser> BBSHTMLParser::ParserWithCommonData(DUZData& data, pf::ErrorOut error) {
    auto text = data.html();
    if (!text) {
        if (error) *error = data.lastError();
        return nullptr;
    }
    auto p = std::make_shared<BBSHTMLParser>();
    if (!p->setString(*text)) {
        if (error) *error = pf::Error::make(yw::kHTMLParserErrorDomain, 1, "The page text is no HTML document.");
        return nullptr;
    }
    return p;
}

std::shared_ptr<BBSHTMLParser> BBSHTMLParser::parserWithString(const std::string& text) {
    auto p = std::make_shared<BBSHTMLParser>();
    if (!p->setString(text)) return nullptr;
    return p;
}

bool BBSHTMLParser::setString(const std::string& text) {
    currentNode_.reset();
    lastNode = BBSValue();
    nodeFilterFlag = false;
    docBaseLinker.reset();
    excludedNodes_.clear();
    return setHTMLString(text);
}

yw::HTMLInput BBSHTMLParser::prepareHanldeInputObject(const yw::HTMLInput& input, const char*) {
    if (const auto* s = std::get_if<std::string>(&input)) return prepareHanldeInputString(*s);
    return input;
}

std::string BBSHTMLParser::prepareHanldeInputString(const std::string& text) const {
    if (!source || !source->prepareExpress) return text;
    auto copy = source->prepareExpress->copyExpression();
    if (!copy->hasRegexHandle()) return text;
    return rules::textOf(copy->handelExpressRegexPart(pf::Value(text))).value_or(text);
}

bool BBSHTMLParser::canhandleObject(const BBSValue& o) const {
    if (o.node) return true;
    return o.value.isString();
}

// ---- document ------------------------------------------------------------------

yw::HTMLNodePtr BBSHTMLParser::doc() const {
    auto d = yw::HTMLParser::doc();
    if (d && !nodeFilterFlag) {
        const_cast<BBSHTMLParser*>(this)->nodeFilterFlag = true;
        // The night theme's own style blocks are no part of the page.
        for (const char* tag : {"body", "head"})
            if (auto n = d->findChildTag(tag)) pivate_removeAllXPath("/style[contains(.,'body.QXTNight')]", 100, n);
    }
    return d;
}

void BBSHTMLParser::cleanHTMLInvalidNodes() {
    if (auto h = head())
        for (const char* x : {"/title", "/meta", "/style", "/script", "/link"}) pivate_removeAllXPath(x, 100, h);
    if (auto b = body())
        for (const char* x : {"/style", "/script"}) pivate_removeAllXPath(x, 100, b);
}

void BBSHTMLParser::pivate_removeAllXPath(const std::string& xpath, int maxCount, const yw::HTMLNodePtr& node) {
    if (!node || maxCount <= 0) return;
    for (int i = 0; i < maxCount; ++i) {
        auto m = node->nodeForXPath(xpath);
        if (!m) return;
        node->removeHTMLChild(m);
    }
}

void BBSHTMLParser::handleExcludesNode(const yw::HTMLNodePtr& node, const std::vector<std::shared_ptr<DUZPath>>& paths) {
    if (!node || !node->htmlNode()) return;
    if (!excludedNodes_.insert(node->htmlNode()).second) return;
    for (auto& p : paths) {
        auto x = p ? p->xpath() : std::nullopt;
        if (!x || x->empty()) continue;
        // A match that cannot leave the tree (the node itself) ends the loop.
        std::set<const void*> seen;
        for (auto m = node->nodeForXPath(*x); m && m->htmlNode() && seen.insert(m->htmlNode()).second; m = node->nodeForXPath(*x)) {
            auto parent = m->parent();
            if (!parent) break;
            parent->removeHTMLChild(m);
        }
    }
}

void BBSHTMLParser::handleNoScriptNode(const yw::HTMLNodePtr& node) {
    if (!node) return;
    for (auto& ns : node->findChildTags("noscript")) {
        auto parent = ns->parent();
        if (!parent) continue;
        auto imgs = ns->nodesForXPath("//img");
        if (!imgs) continue;
        for (auto& img : *imgs) {
            std::string text = img->allContents();
            auto copy = yw::HTMLNode::htmlNodeWithName("img");
            if (!copy) continue;
            copy->setStringValue(text);
            for (const auto& [k, v] : img->allAttributeInfo())
                if (v.isString()) copy->addAttribute(k, v.asString());
            parent->addChild(*copy);
        }
    }
}

// ---- search ----------------------------------------------------------------------

void BBSHTMLParser::setCurrentNode(const yw::HTMLNodePtr& node) {
    if (node == currentNode_) return;
    currentNode_ = node;
}

BBSValue BBSHTMLParser::getSearchNode(const std::optional<std::string>& scopeWord) {
    using namespace bbs_html_parser_detail;
    std::string scope = scopeWord.value_or("");
    if (innerHtmlParser && startsWith(scope, "html")) {
        if (currentNode_) innerHtmlParser->setCurrentNode(currentNode_);
        return innerHtmlParser->getSearchNode(removeAll(scope, "html"));
    }
    if (!currentNode_) currentNode_ = body();
    std::string w = rules::lowered(scope);
    if (w == "self" || w == "htmlself") return BBSValue::ofNode(currentNode_);
    if (w == "last" || w == "htmllast") return lastNode;
    if (w == "body" || w == "htmlbody") return BBSValue::ofNode(body());
    if (w == "head" || w == "htmlhead") return BBSValue::ofNode(head());
    if (w == "doc" || w == "htmldoc") return BBSValue::ofNode(doc());
    if (w == "next" || w == "htmlnext") return BBSValue::ofNode(currentNode_ ? siblingSkippingText(currentNode_, true) : nullptr);
    if (w == "prev" || w == "htmlprev") return BBSValue::ofNode(currentNode_ ? siblingSkippingText(currentNode_, false) : nullptr);
    if (w == "parent" || w == "htmlparent") return BBSValue::ofNode(currentNode_ ? live(currentNode_->parent()) : nullptr);
    return BBSValue::ofNode(body());
}

BBSValue BBSHTMLParser::getNodeWithPath(DUZPath& path) {
    auto x = path.xpath();
    if (!x) return {};
    BBSValue found = getAllResult(false, *x, getSearchNode(path.scope()), path.wrapIndex);
    if (found.isNull()) errorMsg = "无法解析" + *x;
    return found;
}

BBSValue BBSHTMLParser::getBaseNodesWithPath(DUZPath& path) {
    auto x = path.xpath();
    if (!x) return {};
    pf::Value scopeValue = path.scopeValue();
    if (!scopeValue.isNull() && !scopeValue.isString()) return BBSValue::ofValue(scopeValue);
    BBSValue search = getSearchNode(path.scope().value_or("self"));
    if (*x == "./") return search;
    std::int64_t n = path.xpathNodesNumber;
    auto all = [&](std::size_t cut) -> BBSValue {
        BBSValue r = getAllResult(true, *x, search, path.wrapIndex);
        if (!r.nodes) {
            // A value parser's list of one result is that result.
            if (r.value.isArray() && r.value.asArray().size() == 1) return BBSValue::ofValue(r.value.asArray().front());
            return r;
        }
        auto list = *r.nodes;
        if (cut > 0 && list.size() > cut) list.resize(cut);
        if (list.empty()) return {};
        if (list.size() == 1) return BBSValue::ofNode(list.front());
        if (path.isReverse()) std::reverse(list.begin(), list.end());
        return BBSValue::ofNodes(std::move(list));
    };
    if (n == 1) {
        if (path.sort || path.select) return all(0);
        if (path.expression) return getAllResult(false, *x, search, path.wrapIndex);
        return all(0);
    }
    if (n < 1) return all(0);
    return all(static_cast<std::size_t>(n));
}

BBSValue BBSHTMLParser::getParentNode(const yw::HTMLNodePtr& node, const std::string& xpath, bool all, std::int64_t wrapIndex) {
    std::string rest = xpath;
    yw::HTMLNodePtr at = node;
    while (rules::hasPrefix(rest, "../")) {
        rest = rest.substr(3);
        if (at)
            if (auto p = bbs_html_parser_detail::live(at->parent())) at = p;
    }
    if (rest.empty()) rest = "./";
    return getAllResult(all, rest, BBSValue::ofNode(at), wrapIndex);
}

BBSValue BBSHTMLParser::getAllResult(bool all, const std::string& x, const BBSValue& searchNode, std::int64_t wrapIndex) {
    const yw::HTMLNodePtr& s = searchNode.node;
    if (rules::hasPrefix(x, "../")) return getParentNode(s, x, all, wrapIndex);
    bool alternatives = rules::contains(x, ")|(");
    if (all) {
        if (!s) return {};
        if (x == "./") return BBSValue::ofNodes({s});
        if (rules::hasPrefix(x, "./")) {
            BBSValue r = getSelfNode(s, x, true, wrapIndex);
            if (r.node) return BBSValue::ofNodes({r.node});
            return r;
        }
        yw::HTMLNodeList out;
        if (!alternatives)
            if (auto found = s->nodesForXPath(x)) out = *found;
        if (out.empty() || alternatives) {
            out.clear();
            for (const auto& alt : outQXXPathList(x)) {
                if (alt.empty() || alt == x) continue;
                BBSValue r = getAllResult(true, alt, searchNode, wrapIndex);
                if (r.node) out.push_back(r.node);
                if (r.nodes) out.insert(out.end(), r.nodes->begin(), r.nodes->end());
            }
        }
        if (out.empty()) return {};
        return BBSValue::ofNodes(std::move(out));
    }
    if (!s) return {};
    if (x == "./") return BBSValue::ofNode(s);
    if (rules::hasPrefix(x, "./")) return getSelfNode(s, x, false, wrapIndex);
    // Self predicates (match(...) / mismatch(...)) are tested on the node itself.
    if (rules::contains(x, "match(") && isQXESelfXpath(x)) return {};
    if (!alternatives) {
        if (rules::hasPrefix(x, "count") && x.size() > 7) {
            std::string inner = x.substr(6, x.size() - 7);
            auto found = s->nodesForXPath(inner);
            if (!found) return {};
            return BBSValue::ofNode(yw::HTMLNode::initWithName("text", std::to_string(found->size())));
        }
        if (auto n = s->nodeForXPath(x)) return BBSValue::ofNode(n);
    }
    for (const auto& alt : outQXXPathList(x)) {
        if (alt.empty() || alt == x) continue;
        BBSValue r = getAllResult(false, alt, searchNode, wrapIndex);
        if (!r.isNull()) return r;
    }
    return {};
}

BBSValue BBSHTMLParser::getSelfNode(const yw::HTMLNodePtr& s, const std::string& x, bool all, std::int64_t wrapIndex) {
    if (!s || !rules::hasPrefix(x, "./")) return {};
    std::string after = x.substr(2);
    auto slash = after.find('/');
    std::string head = slash == std::string::npos ? after : after.substr(0, slash);
    std::optional<std::string> tail;
    if (slash != std::string::npos && slash + 1 < after.size()) tail = "/" + after.substr(slash + 1);
    else if (slash != std::string::npos) tail.reset();
    int matched = 0, failed = 0;
    std::string tag = s->tagName();
    if (rules::contains(head, "[")) {
        auto parts = rules::splitText(head, "[");
        for (const auto& part : parts) {
            if (!rules::contains(part, "]")) {
                if (part == "*" || part == tag) ++matched;
                else {
                    ++failed;
                    break;
                }
                continue;
            }
            if (!rules::hasSuffix(part, "]")) continue;
            std::string pred = part.substr(0, part.size() - 1);
            auto ors = rules::splitText(pred, " or ");
            if (ors.size() < 2) ors = rules::splitText(pred, " OR ");
            if (ors.size() >= 2) {
                bool any = false;
                for (const auto& c : ors)
                    if (qxSelfXPathMatchForNode(c, *s)) {
                        any = true;
                        break;
                    }
                if (any) ++matched;
                else {
                    ++failed;
                    break;
                }
                continue;
            }
            auto ands = rules::splitText(pred, " and ");
            if (ands.size() < 2) ands = rules::splitText(pred, " AND ");
            if (ands.size() >= 2) {
                bool anyPass = false, anyFail = false;
                for (const auto& c : ands) {
                    if (qxSelfXPathMatchForNode(c, *s)) anyPass = true;
                    else {
                        anyFail = true;
                        break;
                    }
                }
                if (anyPass) ++matched;
                if (anyFail) {
                    ++failed;
                    break;
                }
                continue;
            }
            if (qxSelfXPathMatchForNode(pred, *s)) ++matched;
            else {
                ++failed;
                break;
            }
        }
    } else if (!head.empty()) {
        if (head == "*" || head == tag) ++matched;
        else ++failed;
    }
    if (matched >= 1 && tail) return getAllResult(all, *tail, BBSValue::ofNode(s), wrapIndex);
    if (matched >= 1 && !tail && failed == 0) return BBSValue::ofNode(s);
    return {};
}

}  // namespace lunvex
