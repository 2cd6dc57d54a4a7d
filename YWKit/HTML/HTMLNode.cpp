#include "YWKit/HTML/HTMLNode.h"

#include "YWKit/HTML/NodeHandleRegistry.h"

#include <libxml/HTMLtree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "YWKit/Category/NS_Category/NSString+NodeText.h"

namespace yw {

namespace {

std::string str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }
const xmlChar* xc(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

void logLine(const char* fmt, const std::string& arg) {
    std::fprintf(stderr, fmt, arg.c_str());
    std::fputc('\n', stderr);
}

void silentError(void*, const char*, ...) {}

bool lowerEq(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The name test of the allowPartial / allowNoCase family, on UTF-8 bytes.
bool nameMatches(const char* candidate, const std::string& query, bool allowPartial, bool allowNoCase) {
    if (!candidate) return false;
    std::string_view c(candidate);
    if (!allowPartial) {
        if (c.size() != query.size()) return false;
        for (std::size_t i = 0; i < c.size(); ++i)
            if (allowNoCase ? !lowerEq(c[i], query[i]) : c[i] != query[i]) return false;
        return true;
    }
    if (query.size() > c.size()) return false;
    for (std::size_t i = 0; i + query.size() <= c.size(); ++i) {
        bool ok = true;
        for (std::size_t k = 0; k < query.size() && ok; ++k)
            ok = allowNoCase ? lowerEq(c[i + k], query[k]) : c[i + k] == query[k];
        if (ok) return true;
    }
    return false;
}

std::string lower(std::string s) {
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The value of the first attribute of that exact name (nullopt when absent or without value).
std::optional<std::string> attributeValue(xmlNodePtr node, const std::string& name) {
    if (!node || node->type != XML_ELEMENT_NODE) return std::nullopt;
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        if (!a->name || name != reinterpret_cast<const char*>(a->name)) continue;
        if (!a->children) return std::nullopt;
        xmlChar* v = xmlNodeListGetString(node->doc, a->children, 1);
        std::string out = str(v);
        xmlFree(v);
        return out;
    }
    return std::nullopt;
}

template <class Visit>
bool walkDescendants(xmlNodePtr first, const Visit& visit) {
    for (xmlNodePtr n = first; n; n = n->next) {
        if (visit(n)) return true;
        if (n->children && walkDescendants(n->children, visit)) return true;
    }
    return false;
}

bool isTreeNode(xmlNodePtr n) {
    switch (n->type) {
        case XML_ELEMENT_NODE:
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_PI_NODE:
        case XML_COMMENT_NODE: return true;
        default: return false;
    }
}

}  // namespace

// ---- creating and owning --------------------------------------------------------

HTMLNodePtr HTMLNode::initWithXMLNode(xmlNodePtr node) { return HTMLNodePtr(new HTMLNode(node)); }

HTMLNodePtr HTMLNode::initWithPrivateXMLNode(xmlNodePtr node) {
    auto v = initWithXMLNode(node);
    v->nodeRetain();
    return v;
}

HTMLNodePtr HTMLNode::initWithName(const std::string& name) {
    if (name.empty()) return nullptr;
    xmlNodePtr n = xmlNewNode(nullptr, xc(name));
    if (!n) return nullptr;
    return initWithPrivateXMLNode(n);
}

HTMLNodePtr HTMLNode::initWithName(const std::string& name, const std::string& stringValue) {
    auto v = initWithName(name);
    if (v) v->setStringValue(stringValue);
    return v;
}

HTMLNode::HTMLNode(xmlNodePtr node) : node_(node), keptDoc_(node ? node->doc : nullptr) {
    node_handles::add(reinterpret_cast<void**>(&node_), keptDoc_);
}

HTMLNode::~HTMLNode() {
    if (owns_ && node_ && node_->_private == this) nodeRelease();
    node_handles::remove(reinterpret_cast<void**>(&node_), keptDoc_);
}

void HTMLNode::nodeRetain() {
    if (!node_) return;
    node_->_private = this;
    owns_ = true;
}

void HTMLNode::nodeRelease() {
    if (!node_) return;
    owns_ = false;
    node_->_private = nullptr;
    if (!node_->parent) {
        nodeFree(node_);
        node_ = nullptr;
    }
}

bool HTMLNode::htmlNodeIsNull() const { return !node_ || !node_->_private; }

// ---- base operations ----------------------------------------------------------

HTMLNodePtr HTMLNode::parent() const { return initWithXMLNode(node_ ? node_->parent : nullptr); }
HTMLNodePtr HTMLNode::nextSibling() const { return initWithXMLNode(node_ ? node_->next : nullptr); }
HTMLNodePtr HTMLNode::previousSibling() const { return initWithXMLNode(node_ ? node_->prev : nullptr); }

HTMLNodePtr HTMLNode::firstChild() const {
    if (!node_ || !node_->children) return nullptr;
    return initWithXMLNode(node_->children);
}

HTMLNodeList HTMLNode::children() const {
    HTMLNodeList out;
    if (!node_) return out;
    for (xmlNodePtr c = node_->children; c; c = c->next) {
        if (c->name && std::strcmp(reinterpret_cast<const char*>(c->name), "text") == 0) continue;
        out.push_back(initWithXMLNode(c));
    }
    return out;
}

std::string HTMLNode::tagName() const {
    if (!node_ || !node_->name) return "";
    if (node_->ns && node_->ns->prefix) return str(node_->ns->prefix) + ":" + str(node_->name);
    return str(node_->name);
}

std::string HTMLNode::tagNameR() const { return (node_ && node_->name) ? str(node_->name) : ""; }

std::optional<std::string> HTMLNode::getAttributeNamed(const std::string& name) const { return attributeValue(node_, name); }

HTMLNodePtr HTMLNode::findChildTag(const std::string& tag) const { return findChildTag(tag, false, false); }
HTMLNodeList HTMLNode::findChildTags(const std::string& tag) const { return findChildTags(tag, false, false); }

HTMLNodePtr HTMLNode::findChildWithAttribute(const std::string& attribute, const std::string& value,
                                             bool allowPartial) const {
    HTMLNodePtr found;
    if (!node_) return nullptr;
    walkDescendants(node_->children, [&](xmlNodePtr n) {
        auto v = attributeValue(n, attribute);
        if (v && (allowPartial ? p_isContainOfString(*v, value) : *v == value)) {
            found = initWithXMLNode(n);
            return true;
        }
        return false;
    });
    return found;
}

HTMLNodeList HTMLNode::findChildrenWithAttribute(const std::string& attribute, const std::string& value,
                                                 bool allowPartial) const {
    HTMLNodeList out;
    if (!node_) return out;
    walkDescendants(node_->children, [&](xmlNodePtr n) {
        auto v = attributeValue(n, attribute);
        if (v && (allowPartial ? p_isContainOfString(*v, value) : *v == value)) out.push_back(initWithXMLNode(n));
        return false;
    });
    return out;
}

HTMLNodePtr HTMLNode::findChildOfClass(const std::string& cls) const { return findChildWithAttribute("class", cls, false); }
HTMLNodeList HTMLNode::findChildrenOfClass(const std::string& cls) const {
    return findChildrenWithAttribute("class", cls, false);
}

std::optional<std::string> HTMLNode::contents() const {
    if (!node_ || !node_->children || !node_->children->content) return std::nullopt;
    return str(node_->children->content);
}

std::string HTMLNode::allContents() const {
    if (!node_) return "";
    xmlChar* c = xmlNodeGetContent(node_);
    std::string out = str(c);
    xmlFree(c);
    return out;
}

std::optional<std::string> HTMLNode::rawContents() const {
    if (!node_) return std::nullopt;
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf) return std::nullopt;
    xmlSetGenericErrorFunc(nullptr, silentError);
    const char* enc = (node_->doc && node_->doc->encoding) ? reinterpret_cast<const char*>(node_->doc->encoding) : "UTF-8";
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, enc, XML_SAVE_AS_HTML | XML_SAVE_NO_DECL);
    std::optional<std::string> out;
    if (save) {
        if (isXmlDocPtr(node_) || node_->type == XML_HTML_DOCUMENT_NODE)
            xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node_));
        else
            xmlSaveTree(save, node_);
        xmlSaveClose(save);
        out = std::string(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
    }
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlBufferFree(buf);
    return out;
}

HTMLNodeType HTMLNode::nodetype() const {
    if (!node_) return HTMLUnkownNode;
    if (node_->type == XML_COMMENT_NODE) return HTMLCommentNode;
    if (!node_->name) return HTMLUnkownNode;
    static const std::pair<const char*, HTMLNodeType> kinds[] = {
        {"a", HTMLHrefNode},       {"text", HTMLTextNode},   {"code", HTMLCodeNode},    {"span", HTMLSpanNode},
        {"p", HTMLPNode},          {"li", HTMLLiNode},       {"ul", HTMLUlNode},        {"image", HTMLImageNode},
        {"ol", HTMLOlNode},        {"strong", HTMLStrongNode}, {"pre", HTMLPreNode}, {"blockquote", HTMLBlockQuoteNode},
    };
    const char* n = reinterpret_cast<const char*>(node_->name);
    for (const auto& [name, kind] : kinds)
        if (std::strcmp(n, name) == 0) return kind;
    return HTMLUnkownNode;
}

// ---- tests and attribute lookups ----------------------------------------------

bool HTMLNode::isHaveChild() const { return !children().empty(); }
bool HTMLNode::isTagNode(const std::string& tag) const { return tagName() == tag; }
bool HTMLNode::isHaveAttribute(const std::string& name) const { return getAttributeNamed(name).has_value(); }
bool HTMLNode::isHaveAttribute() const { return node_ && node_->type == XML_ELEMENT_NODE && node_->properties; }
bool HTMLNode::isHaveAttribute(const std::string& name, const std::string& value) const {
    return isHaveAttribute(name, value, false);
}
bool HTMLNode::isHaveAttribute(const std::string& name, const std::string& value, bool allowPartial) const {
    auto v = getAttributeNamed(name);
    if (!v) return false;
    return allowPartial ? p_isContainOfString(*v, value) : *v == value;
}
bool HTMLNode::isTagNode(const std::string& tag, const std::string& name, const std::string& value) const {
    return isTagNode(tag) && isHaveAttribute(name, value);
}

pf::Dictionary HTMLNode::allAttributeInfo() const {
    pf::Dictionary d;
    if (!node_ || node_->type != XML_ELEMENT_NODE) return d;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        std::string v;
        if (a->children) {
            xmlChar* s = xmlNodeListGetString(node_->doc, a->children, 1);
            v = str(s);
            xmlFree(s);
        }
        d.set(str(a->name), v);
    }
    return d;
}

std::optional<std::string> HTMLNode::getAttributeNamed(const std::string& name, bool allowPartial,
                                                       bool allowNoCase) const {
    if (!node_ || node_->type != XML_ELEMENT_NODE) return std::nullopt;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        if (!nameMatches(reinterpret_cast<const char*>(a->name), name, allowPartial, allowNoCase)) continue;
        if (!a->children) return std::nullopt;
        xmlChar* s = xmlNodeListGetString(node_->doc, a->children, 1);
        std::string v = str(s);
        xmlFree(s);
        return v;
    }
    return std::nullopt;
}

std::optional<std::string> HTMLNode::getAttributeNamed(const std::string& name, bool allowPartial) const {
    return getAttributeNamed(name, allowPartial, false);
}

// ---- searches -----------------------------------------------------------------

HTMLNodePtr HTMLNode::findChildTag(const std::string& tag, xmlNodePtr from, bool allowPartial, bool allowNoCase) {
    HTMLNodePtr found;
    walkDescendants(from, [&](xmlNodePtr n) {
        if (nameMatches(reinterpret_cast<const char*>(n->name), tag, allowPartial, allowNoCase)) {
            found = initWithXMLNode(n);
            return true;
        }
        return false;
    });
    return found;
}

void HTMLNode::findChildTags(const std::string& tag, xmlNodePtr from, HTMLNodeList& into, bool allowPartial,
                             bool allowNoCase) {
    walkDescendants(from, [&](xmlNodePtr n) {
        if (nameMatches(reinterpret_cast<const char*>(n->name), tag, allowPartial, allowNoCase))
            into.push_back(initWithXMLNode(n));
        return false;
    });
}

HTMLNodePtr HTMLNode::findChildTag(const std::string& tag, bool allowPartial, bool allowNoCase) const {
    return node_ ? findChildTag(tag, node_->children, allowPartial, allowNoCase) : nullptr;
}

HTMLNodeList HTMLNode::findChildTags(const std::string& tag, bool allowPartial, bool allowNoCase) const {
    HTMLNodeList out;
    if (node_) findChildTags(tag, node_->children, out, allowPartial, allowNoCase);
    return out;
}

namespace {
bool firstLevelMatch(const std::string& tagName, const std::string& query, bool allowPartial, bool allowNoCase) {
    std::string t = allowNoCase ? lower(tagName) : tagName;
    std::string q = allowNoCase ? lower(query) : query;
    return allowPartial ? p_isContainOfString(t, q) : t == q;
}
}  // namespace

HTMLNodePtr HTMLNode::findChildFromFirstLevelTag(const std::string& tag, bool allowPartial, bool allowNoCase) const {
    for (const auto& c : children())
        if (firstLevelMatch(c->tagName(), tag, allowPartial, allowNoCase)) return c;
    return nullptr;
}

std::optional<HTMLNodeList> HTMLNode::findChildFromFirstLevelTags(const std::string& tag, bool allowPartial,
                                                                  bool allowNoCase) const {
    auto kids = children();
    if (kids.empty()) return std::nullopt;
    HTMLNodeList out;
    for (const auto& c : kids)
        if (firstLevelMatch(c->tagName(), tag, allowPartial, allowNoCase)) out.push_back(c);
    return out;
}

HTMLNodePtr HTMLNode::findChildFromFirstLevelTag(const std::string& tag, bool allowPartial) const {
    return findChildFromFirstLevelTag(tag, allowPartial, false);
}

std::optional<HTMLNodeList> HTMLNode::findChildFromFirstLevelTags(const std::string& tag, bool allowPartial) const {
    return findChildFromFirstLevelTags(tag, allowPartial, false);
}

HTMLNodePtr HTMLNode::findChildFromFirstLevelAttribute(const std::string& attribute, const std::string& value,
                                                       bool allowPartial) const {
    HTMLNodePtr last;
    for (const auto& c : children())
        if (c->isHaveAttribute(attribute, value, allowPartial)) last = c;
    return last;
}

HTMLNodeList HTMLNode::findChildrenTags(const std::string& tag, const std::string& attribute) const {
    HTMLNodeList out;
    for (const auto& n : findChildTags(tag))
        if (n->isHaveAttribute(attribute)) out.push_back(n);
    return out;
}

HTMLNodeList HTMLNode::findChildrenTags(const std::string& tag, const std::string& attribute,
                                        const std::string& value) const {
    return findChildrenTags(tag, attribute, value, false);
}

HTMLNodeList HTMLNode::findChildrenTags(const std::string& tag, const std::string& attribute, const std::string& value,
                                        bool allowPartial) const {
    HTMLNodeList out;
    for (const auto& n : findChildTags(tag))
        if (n->isHaveAttribute(attribute, value, allowPartial)) out.push_back(n);
    return out;
}

HTMLNodePtr HTMLNode::findFirstChildWithAttribute(const std::string& attribute, const std::string& value,
                                                  bool allowPartial, const std::string& tag) const {
    auto n = findChildWithAttribute(attribute, value, allowPartial);
    return (n && n->tagName() == tag) ? n : nullptr;
}

HTMLNodePtr HTMLNode::findChildWithAttribute(const std::string& attribute, const std::string& value,
                                             const std::string& tag) const {
    return findFirstChildWithAttribute(attribute, value, false, tag);
}

HTMLNodePtr HTMLNode::findChildDivWithAttribute(const std::string& attribute, const std::string& value) const {
    return findFirstChildWithAttribute(attribute, value, false, "div");
}

HTMLNodeList HTMLNode::commentNodes() const {
    HTMLNodeList out;
    if (!node_) return out;
    for (xmlNodePtr c = node_->children; c; c = c->next)
        if (c->type == XML_COMMENT_NODE) out.push_back(initWithXMLNode(c));
    return out;
}

std::string HTMLNode::allDescription() const {
    auto kids = children();
    if (kids.empty()) return " " + description();
    std::string out;
    for (const auto& c : kids) out += c->allDescription();
    return out;
}

// ---- XPath ----------------------------------------------------------------------

namespace {
// Evaluates with the node standing in as the document root, its sibling
// link set aside so the evaluation cannot run past the node.
xmlXPathObjectPtr evalAsRoot(xmlNodePtr node, const std::string& xpath, const char* failureLog) {
    xmlNodePtr savedNext = node->next;
    node->next = nullptr;
    xmlXPathContextPtr ctx = xmlXPathNewContext(reinterpret_cast<xmlDocPtr>(node));
    xmlXPathObjectPtr obj = nullptr;
    if (!ctx) {
        logLine("%s", "Unable to create XPath context.");
    } else {
        xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
        obj = xmlXPathEvalExpression(xc(xpath), ctx);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        if (!obj) logLine(failureLog, xpath);
        xmlXPathFreeContext(ctx);
    }
    node->next = savedNext;
    return obj;
}
}  // namespace

HTMLNodePtr HTMLNode::nodeForXPath(const std::string& xpath) const {
    if (!node_) return nullptr;
    xmlXPathObjectPtr obj = evalAsRoot(node_, xpath, "xmlXPathEvalExpression:Unable to evaluate XPath(%s).");
    if (!obj) return nullptr;
    HTMLNodePtr out;
    if (obj->nodesetval && obj->nodesetval->nodeNr > 0) out = initWithXMLNode(obj->nodesetval->nodeTab[0]);
    xmlXPathFreeObject(obj);
    return out;
}

std::optional<HTMLNodeList> HTMLNode::nodesForXPath(const std::string& xpath) const {
    if (!node_) return std::nullopt;
    xmlXPathObjectPtr obj = evalAsRoot(node_, xpath, "nodesForXPath to evaluate XPath.(%s)");
    if (!obj) return std::nullopt;
    std::optional<HTMLNodeList> out;
    if (obj->nodesetval) {
        HTMLNodeList list;
        for (int i = 0; i < obj->nodesetval->nodeNr; ++i) list.push_back(initWithXMLNode(obj->nodesetval->nodeTab[i]));
        out = std::move(list);
    } else if (obj->type == XPATH_NODESET) {
        out = HTMLNodeList{};
    }
    xmlXPathFreeObject(obj);
    return out;
}

std::optional<std::string> HTMLNode::nodeTextForIndex(unsigned long index) const {
    if (index > 0) {
        auto n = nodeForXPath("/text()[" + std::to_string(index) + "]");
        if (!n) return std::nullopt;
        return n->allContents();
    }
    auto all = nodesForXPath("/text()");
    if (!all || all->empty()) return std::nullopt;
    std::string out;
    for (const auto& n : *all) out += n->allContents();
    return out;
}

bool HTMLNode::isXmlDocPtr(xmlNodePtr node) { return node && node->type == XML_DOCUMENT_NODE; }
bool HTMLNode::isXmlNodePtr(xmlNodePtr node) { return node && isTreeNode(node); }

std::optional<HTMLNodeList> HTMLNode::s_nodesForXPath(const std::string& xpath, bool first) const {
    if (!node_ || node_->type > 13) return std::nullopt;
    xmlDocPtr doc = nullptr;
    xmlDocPtr temporary = nullptr;
    if (isTreeNode(node_)) {
        doc = node_->doc;
        if (!doc) {
            if (node_->parent) return std::nullopt;
            temporary = htmlNewDocNoDtD(nullptr, nullptr);
            xmlDocSetRootElement(temporary, node_);
            doc = temporary;
        }
    } else if (node_->type == XML_DOCUMENT_NODE || node_->type == XML_HTML_DOCUMENT_NODE) {
        doc = reinterpret_cast<xmlDocPtr>(node_);
    } else {
        return std::nullopt;
    }
    std::optional<HTMLNodeList> out;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    if (ctx) {
        ctx->node = node_;
        if (xmlNodePtr root = xmlDocGetRootElement(doc))
            for (xmlNsPtr ns = root->nsDef; ns; ns = ns->next)
                if (ns->prefix) xmlXPathRegisterNs(ctx, ns->prefix, ns->href);
        xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
        xmlXPathObjectPtr obj = xmlXPathEvalExpression(xc(xpath), ctx);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        if (!obj) {
            logLine("nodesForXPath to evaluate XPath.(%s)", xpath);
        } else {
            HTMLNodeList list;
            if (obj->nodesetval)
                for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
                    list.push_back(initWithXMLNode(obj->nodesetval->nodeTab[i]));
                    if (first) break;
                }
            out = std::move(list);
            xmlXPathFreeObject(obj);
        }
        xmlXPathFreeContext(ctx);
    }
    if (temporary) {
        xmlUnlinkNode(node_);
        temporary->children = temporary->last = nullptr;
        xmlFreeDoc(temporary);
        recursiveStripDocPointersFromNode(node_);
    }
    return out;
}

std::optional<HTMLNodeList> HTMLNode::s_nodesForXPath(const std::string& xpath) const { return s_nodesForXPath(xpath, false); }

HTMLNodePtr HTMLNode::s_nodeForXPath(const std::string& xpath) const {
    auto r = s_nodesForXPath(xpath, true);
    return (r && !r->empty()) ? r->front() : nullptr;
}

// ---- serialisation and text --------------------------------------------------------

namespace {
std::mutex& noEmptyTagsLock() {
    static std::mutex m;
    return m;
}
bool g_noEmptyTags = false;
}  // namespace

void HTMLNode::setXmlSaveNoEmptyTags(bool noEmptyTags) {
    std::lock_guard lk(noEmptyTagsLock());
    g_noEmptyTags = noEmptyTags;
}

std::optional<std::string> HTMLNode::HTMLStringWithOptions(unsigned long options) const {
    if (!node_) return std::nullopt;
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf) return std::nullopt;
    // Every setting travels with this call; no process-wide state is touched.
    int saveOpts = XML_SAVE_AS_XML | XML_SAVE_NO_DECL;
    if (!(options & kHTMLNodeCompactEmptyElement)) saveOpts |= XML_SAVE_NO_EMPTY;
    if (options & kHTMLNodePrettyPrint) saveOpts |= XML_SAVE_FORMAT;
    xmlSetGenericErrorFunc(nullptr, silentError);
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", saveOpts);
    std::optional<std::string> out;
    if (save) {
        if (node_->type == XML_DOCUMENT_NODE || node_->type == XML_HTML_DOCUMENT_NODE)
            xmlSaveDoc(save, reinterpret_cast<xmlDocPtr>(node_));
        else
            xmlSaveTree(save, node_);
        xmlSaveClose(save);
        std::string s(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
        out = node_->type == XML_TEXT_NODE ? s : p_stringByTrimming(s);
    }
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlBufferFree(buf);
    return out;
}

std::optional<std::string> HTMLNode::onlyNodeContents() const {
    auto h = HTMLString();
    if (!h || h->empty()) return h;
    std::string text = *h;
    for (const auto& c : children()) {
        auto ch = c->HTMLString();
        if (!ch || ch->empty()) continue;
        std::size_t pos;
        while ((pos = text.find(*ch)) != std::string::npos) text.erase(pos, ch->size());
    }
    text = p_StringFlattenHTML(text);
    return p_filterStringToNull(text, "&#13;");
}

std::string HTMLNode::p_allTextContents(const CancelBlock& cancel, int deep, const TextCallBack& callBack) const {
    if (nodetype() == HTMLCommentNode) return "";
    if (cancel && cancel()) return "";
    bool wrap = shouldAddWrap(tagName());
    std::string result;
    if (callBack) {
        bool handled = false;
        bool leaf = !node_ || !node_->children;
        result = callBack(*this, deep, leaf, handled);
        if (handled) return wrap ? result + "\n" : result;
    }
    if (node_ && node_->children) {
        bool stop = false;
        CancelBlock childCancel = [&]() {
            if (!stop && cancel && cancel()) stop = true;
            return stop;
        };
        for (xmlNodePtr c = node_->children; c; c = c->next) {
            HTMLNode child(c);
            std::string t = child.p_allTextContents(childCancel, deep + 1, callBack);
            if (!t.empty()) result += t;
            if (stop) break;
        }
    } else {
        result += allContents();
    }
    if (wrap) result += "\n";
    return result;
}

std::string HTMLNode::allTextContents(bool indent) const { return allTextContents(indent, nullptr, nullptr, nullptr); }

std::string HTMLNode::allTextContents(bool indent, const IndentBlock& indentBlock, const CancelBlock& cancel,
                                      const TextCallBack& callBack) const {
    std::string walked = p_allTextContents(cancel, 0, callBack);
    return standPlainText(walked, indent, indentBlock);
}

// ---- editing ----------------------------------------------------------------------

void HTMLNode::setStringValue(const std::string& value) {
    if (!node_) return;
    removeAllChildrenFromNode(node_);
    if (node_->type == XML_ATTRIBUTE_NODE)
        for (xmlNodePtr c = node_->children; c; c = c->next) node_handles::forgetTree(c);
    xmlChar* escaped = xmlEncodeSpecialChars(node_->doc, xc(value));
    xmlNodeSetContent(node_, escaped);
    xmlFree(escaped);
}

void HTMLNode::addChild(const HTMLNode& child) {
    if (node_ && child.node_) xmlAddChild(node_, child.node_);
}
void HTMLNode::addPrevSibling(const HTMLNode& sibling) {
    if (node_ && sibling.node_) xmlAddPrevSibling(node_, sibling.node_);
}
void HTMLNode::addNextSibling(const HTMLNode& sibling) {
    if (node_ && sibling.node_) xmlAddNextSibling(node_, sibling.node_);
}

void HTMLNode::insertChild(const HTMLNode& child, unsigned long index) {
    if (!node_ || !child.node_) return;
    unsigned long i = 0;
    for (xmlNodePtr c = node_->children; c; c = c->next) {
        if (!isTreeNode(c)) continue;
        if (i == index) {
            xmlAddPrevSibling(c, child.node_);
            return;
        }
        ++i;
    }
    if (i == index) xmlAddChild(node_, child.node_);
}

void HTMLNode::setChildren(const HTMLNodeList& kids) {
    removeAllChildren();
    for (const auto& k : kids)
        if (k) addChild(*k);
}

void HTMLNode::removeAllChildren() {
    if (node_) removeAllChildrenFromNode(node_);
}

void HTMLNode::removeChildAtIndex(unsigned long index) {
    if (!node_) return;
    unsigned long i = 0;
    for (xmlNodePtr c = node_->children; c; c = c->next) {
        if (!isTreeNode(c)) continue;
        if (i++ == index) {
            removeChild(c);
            return;
        }
    }
}

void HTMLNode::removeChild(xmlNodePtr child) {
    if (node_ && child) removeChild(child, node_);
}

void HTMLNode::removeHTMLChild(const HTMLNodePtr& child) {
    if (child && child->node_) removeChild(child->node_);
}

bool HTMLNode::isContainAtChild(const HTMLNodePtr& node) const {
    if (!node || !node->node_) return false;
    for (const auto& c : children()) {
        if (c->node_ == node->node_) return true;
        if (c->isContainAtChild(node)) return true;
    }
    return false;
}

void HTMLNode::removeHTMLSubNode(const HTMLNodePtr& node) {
    if (!isContainAtChild(node)) return;
    if (node->node_->parent) removeChild(node->node_, node->node_->parent);
}

void HTMLNode::addAttribute(const std::string& name, const std::string& value) {
    if (!node_ || name.empty()) return;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        if (!a->name || name != reinterpret_cast<const char*>(a->name)) continue;
        if (a->children) {
            for (xmlNodePtr c = a->children; c; c = c->next) node_handles::forgetTree(c);
            xmlChar* escaped = xmlEncodeSpecialChars(a->doc, xc(value));
            xmlNodeSetContent(reinterpret_cast<xmlNodePtr>(a), escaped);
            xmlFree(escaped);
        } else {
            xmlNodePtr t = xmlNewText(xc(value));
            a->children = a->last = t;
            t->parent = reinterpret_cast<xmlNodePtr>(a);
            t->doc = a->doc;
        }
        return;
    }
    xmlAttrPtr a = xmlNewProp(nullptr, xc(name), xc(value));
    if (!a) return;
    // The new attribute belongs to its element like any parsed one, so a later
    // removal frees it (marking it held would leave nobody to free it).
    xmlAddChild(node_, reinterpret_cast<xmlNodePtr>(a));
}

void HTMLNode::setAttributeNamed(const std::string& name, const std::string& value) {
    if (!node_) return;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        if (!a->name || name != reinterpret_cast<const char*>(a->name)) continue;
        for (xmlNodePtr c = a->children; c; c = c->next) node_handles::forgetTree(c);
        xmlChar* escaped = xmlEncodeSpecialChars(a->doc, xc(value));
        xmlNodeSetContent(reinterpret_cast<xmlNodePtr>(a), escaped);
        xmlFree(escaped);
        return;
    }
}

void HTMLNode::removeAttributeForName(const std::string& name) {
    if (!node_) return;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) {
        if (a->name && name == reinterpret_cast<const char*>(a->name)) {
            removeAttribute(a, node_);
            return;
        }
    }
}

void HTMLNode::removeAttribute(xmlAttrPtr attribute) {
    if (node_ && attribute) removeAttribute(attribute, node_);
}

// A found node stays when it is this node itself or has no parent node.
static bool removable(const HTMLNode& self, const HTMLNodePtr& n) {
    return n && n->htmlNode() && n->htmlNode() != self.htmlNode() && n->htmlNode()->parent &&
           n->htmlNode()->parent->type != XML_DOCUMENT_NODE && n->htmlNode()->parent->type != XML_HTML_DOCUMENT_NODE;
}

void HTMLNode::removeNodesForXpath(const std::string& xpath) {
    for (;;) {
        auto n = nodeForXPath(xpath);
        if (!removable(*this, n)) return;
        removeChild(n->node_, n->node_->parent);
    }
}

void HTMLNode::removeChildWithTag(const std::string& tag) {
    auto n = findChildTag(tag);
    if (removable(*this, n)) removeChild(n->node_, n->node_->parent);
}

void HTMLNode::removeOnlyChildWithTags(const std::string& tag) {
    for (const auto& c : children())
        if (c->tagName() == tag) removeChild(c->node_);
}

// Removes each match from its own parent; a match inside one already removed
// went with it and is skipped (its pointer is never touched).
void HTMLNode::removeMatches(const HTMLNodeList& matches) {
    // Document order puts every ancestor before its descendants: remove only
    // the matches that no earlier match contains.
    std::unordered_set<xmlNodePtr> all;
    for (const auto& m : matches) all.insert(m->node_);
    std::vector<xmlNodePtr> keep;
    for (const auto& m : matches) {
        bool nested = false;
        for (xmlNodePtr p = m->node_->parent; p && !nested; p = p->parent) nested = all.count(p) > 0;
        if (!nested) keep.push_back(m->node_);
    }
    for (xmlNodePtr n : keep)
        if (n != node_ && n->parent) removeChild(n, n->parent);
}

void HTMLNode::removeChildWithTags(const std::string& tag) { removeMatches(findChildTags(tag)); }

void HTMLNode::removeChildWithTags(const std::string& tag, const std::string& attribute) {
    HTMLNodeList matches;
    for (const auto& n : findChildTags(tag))
        if (n->tagName() == tag && n->isHaveAttribute(attribute)) matches.push_back(n);
    removeMatches(matches);
}

void HTMLNode::removeChildWithTags(const std::string& tag, const std::string& attribute, const std::string& value) {
    HTMLNodeList matches;
    for (const auto& n : findChildTags(tag))
        if (n->tagName() == tag && n->isHaveAttribute(attribute, value)) matches.push_back(n);
    removeMatches(matches);
}

void HTMLNode::removeChildWithTag(const std::string& tag, const std::string& attribute) {
    auto list = findChildrenTags(tag, attribute);
    if (!list.empty() && removable(*this, list.front())) removeChild(list.front()->node_, list.front()->node_->parent);
}

void HTMLNode::removeChildWithTag(const std::string& tag, const std::string& attribute, const std::string& value) {
    auto n = findFirstChildWithAttribute(attribute, value, false, tag);
    if (removable(*this, n)) removeChild(n->node_, n->node_->parent);
}

void HTMLNode::removeChildWithTag(const std::string& tag, const std::string& attribute, const std::string& value,
                                  const std::optional<std::string>& contentContain) {
    if (!contentContain) return;
    auto n = findFirstChildWithAttribute(attribute, value, false, tag);
    if (!removable(*this, n)) return;
    std::string text = n->allContents();
    if (text == *contentContain || p_isContainOfString(text, *contentContain)) removeChild(n->node_, n->node_->parent);
}

// ---- raw libxml2 mechanics ----------------------------------------------------------

void HTMLNode::nodeFree(xmlNodePtr node) {
    if (!node) return;
    if (node->_private) {
        // Owned by a view: detach, keep it for its owner.
        node->parent = node->next = node->prev = nullptr;
        if (node->doc) recursiveStripDocPointersFromNode(node);
        return;
    }
    node_handles::forgetTree(node);
    if (node->type == XML_ELEMENT_NODE) {
        removeAllAttributesFromNode(node);
        removeAllNamespacesFromNode(node);
    }
    if (node->type != XML_ATTRIBUTE_NODE && node->type != XML_ENTITY_REF_NODE) removeAllChildrenFromNode(node);
    xmlFreeNode(node);
}

void HTMLNode::removeAllChildrenFromNode(xmlNodePtr node) {
    if (!node) return;
    xmlNodePtr c = node->children;
    while (c) {
        xmlNodePtr next = c->next;
        nodeFree(c);
        c = next;
    }
    node->children = node->last = nullptr;
}

void HTMLNode::removeAllAttributesFromNode(xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    xmlAttrPtr a = node->properties;
    while (a) {
        xmlAttrPtr next = a->next;
        if (a->_private) {
            a->parent = nullptr;
            a->next = a->prev = nullptr;
            if (a->doc) stripDocPointersFromAttr(a);
        } else {
            node_handles::forgetAttribute(a);
            xmlFreeProp(a);
        }
        a = next;
    }
    node->properties = nullptr;
}

void HTMLNode::removeAllNamespacesFromNode(xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    xmlNsPtr ns = node->nsDef;
    while (ns) {
        xmlNsPtr next = ns->next;
        if (ns->_private) {
            ns->next = nullptr;
        } else {
            node_handles::forgetNamespace(ns);
            xmlFreeNs(ns);
        }
        ns = next;
    }
    node->nsDef = nullptr;
    node->ns = nullptr;
}

void HTMLNode::detachChild(xmlNodePtr child, xmlNodePtr parent, bool nullifyPointers) {
    if (!child || !parent) return;
    if (child->prev) {
        if (child->next) {
            child->prev->next = child->next;
            child->next->prev = child->prev;
        } else {
            parent->last = child->prev;
            child->prev->next = nullptr;
        }
    } else {
        if (child->next) {
            parent->children = child->next;
            child->next->prev = nullptr;
        } else {
            parent->children = parent->last = nullptr;
        }
    }
    if (nullifyPointers) {
        child->parent = child->next = child->prev = nullptr;
        if (child->doc) recursiveStripDocPointersFromNode(child);
    }
}

void HTMLNode::removeChild(xmlNodePtr child, xmlNodePtr parent) {
    if (!child || !parent) return;
    // Unlinking from anything but the child's own parent would cut the wrong list.
    if (child->parent && child->parent != parent) parent = child->parent;
    detachChild(child, parent, false);
    // The freed node's own links are not followed again; an owned one is
    // detached by nodeFree.
    child->parent = nullptr;
    child->next = child->prev = nullptr;
    nodeFree(child);
}

void HTMLNode::detachAttribute(xmlAttrPtr attribute, xmlNodePtr node) {
    if (!attribute || !node) return;
    if (attribute->prev)
        attribute->prev->next = attribute->next;
    else
        node->properties = attribute->next;
    if (attribute->next) attribute->next->prev = attribute->prev;
    attribute->parent = nullptr;
    attribute->next = attribute->prev = nullptr;
    if (attribute->doc) stripDocPointersFromAttr(attribute);
}

void HTMLNode::removeAttribute(xmlAttrPtr attribute, xmlNodePtr node) {
    detachAttribute(attribute, node);
    if (attribute && !attribute->_private) {
        node_handles::forgetAttribute(attribute);
        xmlFreeProp(attribute);
    }
}

void HTMLNode::recursiveStripDocPointersFromNode(xmlNodePtr node) {
    if (!node) return;
    node->doc = nullptr;
    if (node->type == XML_ELEMENT_NODE)
        for (xmlAttrPtr a = node->properties; a; a = a->next) stripDocPointersFromAttr(a);
    for (xmlNodePtr c = node->children; c; c = c->next) recursiveStripDocPointersFromNode(c);
}

void HTMLNode::stripDocPointersFromAttr(xmlAttrPtr attribute) {
    if (!attribute) return;
    attribute->doc = nullptr;
    for (xmlNodePtr c = attribute->children; c; c = c->next) c->doc = nullptr;
}

}  // namespace yw
