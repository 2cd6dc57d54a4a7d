#include "YWKit/HTML/YWHTMLNode.h"
#include "foundation/text/Utf16.h"

#include <libxml/entities.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <spdlog/spdlog.h>

#include <cstring>

#include "YWKit/Category/NS_Category/NSString+YWHTML.h"
#include "YWKit/HTML/YWHTMLAttributeNode.h"
#include "YWKit/HTML/NodeHandleRegistry.h"
#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"
#include "YWKit/HTML/YWHTMLInvalidNode.h"
#include "YWKit/HTML/YWHTMLNamespaceNode.h"
#include "YWKit/HTML/LibxmlStrings.h"
#include "foundation/error/InternalInconsistencyException.h"

namespace yw {

namespace {

struct LastError {
    int domain = 0;
    int code = 0;
    int level = 0;
    std::string message;
};
thread_local std::optional<LastError> tLastError;

void MyYWErrorHandler(void*, xmlErrorPtr error) {
    if (!error) {
        tLastError.reset();
        return;
    }
    tLastError = LastError{error->domain, error->code, static_cast<int>(error->level),
                           error->message ? error->message : ""};
}

}  // namespace

// libxml2 keeps these settings per thread, so every thread gets them once.
// The structured handler is put back every time: other libxml2 users on the
// thread reset it to none after their own calls.
void ywhtmlEnsureThreadSetUp() {
    xmlSetStructuredErrorFunc(nullptr, MyYWErrorHandler);
    thread_local bool done = false;
    if (done) return;
    done = true;
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlKeepBlanksDefault(0);
}

namespace {

// Strings interned in a document's dictionary die with the document; a subtree
// leaving it gets its own copies first.
void ownStrings(xmlNodePtr node, xmlDictPtr dict) {
    if (!dict || !node) return;
    auto own = [dict](const xmlChar*& s) {
        if (s && xmlDictOwns(dict, s) == 1) s = xmlStrdup(s);
    };
    for (xmlNodePtr n = node; n;) {
        own(n->name);
        if (n->type != XML_ELEMENT_NODE && n->content && xmlDictOwns(dict, n->content) == 1)
            n->content = xmlStrdup(n->content);
        if (n->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                own(a->name);
                for (xmlNodePtr v = a->children; v; v = v->next) {
                    own(v->name);
                    if (v->content && xmlDictOwns(dict, v->content) == 1) v->content = xmlStrdup(v->content);
                }
            }
        }
        if (n->children && n->type != XML_ENTITY_REF_NODE) {
            n = n->children;
            continue;
        }
        while (n && n != node && !n->next) n = n->parent;
        if (!n || n == node) break;
        n = n->next;
    }
}

xmlDictPtr dictOf(const void* p) {
    auto n = static_cast<const xmlNode*>(p);
    if (!n) return nullptr;
    xmlDocPtr d = isDocType(n->type) ? reinterpret_cast<xmlDocPtr>(const_cast<xmlNode*>(n)) : n->doc;
    return d ? d->dict : nullptr;
}

// The hexadecimal references of a dump turned back into characters, except
// those that would become live markup.
std::string unescapeHexReferences(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 3, "&#x") == 0) {
            std::size_t j = i + 3;
            std::uint32_t v = 0;
            while (j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j])) && j - i < 12) {
                char c = s[j];
                v = v * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                                                    : (c | 0x20) - 'a' + 10);
                ++j;
            }
            bool markup = v == '<' || v == '>' || v == '&' || v == '"' || v == '\'';
            bool valid = j > i + 3 && j < s.size() && s[j] == ';' && v != 0 && v <= 0x10FFFF &&
                         !(v >= 0xD800 && v <= 0xDFFF);
            if (valid && !markup) {
                pf::text::appendUtf8(out, static_cast<char32_t>(v));
                i = j + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------

YWHTMLNode::YWHTMLNode(void* primitive, YWHTMLNodePtr owner) : ptr_(primitive), owner_(std::move(owner)) {
    ywhtmlEnsureThreadSetUp();
    node_handles::add(&ptr_, nullptr);
}

YWHTMLNode::~YWHTMLNode() {
    node_handles::remove(&ptr_, nullptr);
    if (owner_ || !ptr_) return;
    auto n = static_cast<xmlNodePtr>(ptr_);
    switch (n->type) {
        case XML_ATTRIBUTE_NODE:
            // An attribute still on an element belongs to the element's tree.
            if (!n->parent) xmlFreeProp(reinterpret_cast<xmlAttrPtr>(n));
            break;
        case XML_DTD_NODE:
            if (!n->parent) xmlFreeDtd(reinterpret_cast<xmlDtdPtr>(n));
            break;
        case XML_NAMESPACE_DECL:
            break;  // freed by the namespace handle, which knows its parent
        case XML_DOCUMENT_NODE:
        case XML_HTML_DOCUMENT_NODE:
            xmlFreeDoc(reinterpret_cast<xmlDocPtr>(n));
            break;
        default:
            if (isTreeType(n->type) && !n->parent) xmlFreeNode(n);
            break;
    }
}

YWHTMLNodePtr YWHTMLNode::init() { return std::make_shared<YWHTMLInvalidNode>(); }

bool YWHTMLNode::isTreeNode() const { return ptr_ && isTreeType(xmlNode()->type); }

bool YWHTMLNode::isContainer() const {
    if (!ptr_) return false;
    int t = xmlNode()->type;
    return isTreeType(t) || isDocType(t) || t == XML_DTD_NODE;
}

bool YWHTMLNode::isEqual(const YWHTMLNode& other) const {
    return typeid(*this) == typeid(other) && ptr_ == other.ptr_;
}

// ---- kinds, names, values -------------------------------------------------------

int YWHTMLNode::kind() const {
    if (!ptr_) return 0;
    switch (xmlNode()->type) {
        case XML_ELEMENT_NODE: return 2;
        case XML_ATTRIBUTE_NODE: return 3;
        case XML_TEXT_NODE: return 7;
        case XML_PI_NODE: return 5;
        case XML_COMMENT_NODE: return 6;
        case XML_DOCUMENT_NODE: return 1;
        case XML_NOTATION_NODE: return 12;
        case XML_DTD_NODE: return 8;
        case XML_ELEMENT_DECL: return 11;
        case XML_ATTRIBUTE_DECL: return 10;
        case XML_ENTITY_DECL: return 9;
        case XML_NAMESPACE_DECL: return 4;
        default: return 0;
    }
}

std::optional<std::string> YWHTMLNode::name() const {
    if (!ptr_) return std::nullopt;
    xmlNodePtr n = xmlNode();
    if (!n->name) return std::nullopt;
    std::string nm = cstr(n->name);
    if (isTreeType(n->type) && nm.find(':') == std::string::npos && n->ns && n->ns->prefix)
        return std::string(cstr(n->ns->prefix)) + ":" + nm;
    return nm;
}

void YWHTMLNode::setName(const std::string& name) {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL || isDocType(xmlNode()->type)) return;
    xmlNodeSetName(xmlNode(), xstr(name));
}

std::optional<std::string> YWHTMLNode::stringValue() const {
    if (!isTreeNode()) return std::nullopt;
    xmlChar* c = xmlNodeGetContent(xmlNode());
    if (!c) return std::nullopt;
    std::string s = cstr(c);
    xmlFree(c);
    return s;
}

void YWHTMLNode::setStringValue(const std::string& value) {
    if (!isTreeNode()) return;
    xmlNodePtr n = xmlNode();
    if (n->type == XML_ELEMENT_NODE) removeAllChildrenFromNode(n);
    xmlChar* esc = xmlEncodeSpecialChars(n->doc, xstr(value));
    xmlNodeSetContent(n, esc);
    xmlFree(esc);
}

std::size_t YWHTMLNode::index() const {
    if (!ptr_) return 0;
    std::size_t i = 0;
    for (xmlNodePtr p = xmlNode()->prev; p; p = p->prev) ++i;
    return i;
}

std::size_t YWHTMLNode::level() const {
    if (!ptr_) return 0;
    std::size_t l = 0;
    for (xmlNodePtr p = xmlNode()->parent; p; p = p->parent) ++l;
    return l;
}

std::optional<std::string> YWHTMLNode::localName() const { return localNameForName(name()); }
std::string YWHTMLNode::prefix() const { return prefixForName(name()); }

std::optional<std::string> YWHTMLNode::URI() const {
    if (!isTreeNode()) return std::nullopt;
    xmlNsPtr ns = xmlNode()->ns;
    if (!ns || !ns->href) return std::nullopt;
    return std::string(cstr(ns->href));
}

void YWHTMLNode::setURI(const std::optional<std::string>& uri) {
    if (!isTreeNode()) return;
    xmlNodePtr n = xmlNode();
    if (n->ns) {
        bool own = false;
        for (xmlNsPtr d = n->nsDef; d; d = d->next) own = own || d == n->ns;
        xmlNsPtr old = n->ns;
        n->ns = nullptr;
        if (own) removeNamespace(old, n);
    }
    if (!uri) return;
    xmlNsPtr ns = xmlNewNs(nullptr, xstr(*uri), nullptr);
    if (!ns) return;
    ns->next = n->nsDef;
    n->nsDef = ns;
    n->ns = ns;
}

// ---- navigation -----------------------------------------------------------------

std::shared_ptr<YWHTMLDocument> YWHTMLNode::rootDocument() {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL) return nullptr;
    xmlDocPtr d = isDocType(xmlNode()->type) ? reinterpret_cast<xmlDocPtr>(ptr_) : xmlNode()->doc;
    if (!d) return nullptr;
    return std::make_shared<YWHTMLDocument>(d, self());
}

YWHTMLNodePtr YWHTMLNode::parent() {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL || !xmlNode()->parent) return nullptr;
    return nodeWithUnknownPrimitive(xmlNode()->parent, self());
}

std::size_t YWHTMLNode::childCount() const {
    if (!isContainer()) return 0;
    std::size_t c = 0;
    for (xmlNodePtr p = xmlNode()->children; p; p = p->next) ++c;
    return c;
}

std::optional<YWHTMLNodeList> YWHTMLNode::children() {
    if (!isContainer()) return std::nullopt;
    YWHTMLNodeList out;
    for (xmlNodePtr p = xmlNode()->children; p; p = p->next) out.push_back(nodeWithUnknownPrimitive(p, self()));
    return out;
}

YWHTMLNodePtr YWHTMLNode::childAtIndex(std::size_t index) {
    if (!isContainer() || !xmlNode()->children) return nullptr;
    std::size_t i = 0;
    for (xmlNodePtr p = xmlNode()->children; p; p = p->next, ++i)
        if (i == index) return nodeWithUnknownPrimitive(p, self());
    throw pf::InternalInconsistencyException("index (" + std::to_string(index) + ") beyond bounds (" +
                                             std::to_string(i) + ")");
}

YWHTMLNodePtr YWHTMLNode::previousSibling() {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL || !xmlNode()->prev) return nullptr;
    return nodeWithUnknownPrimitive(xmlNode()->prev, self());
}

YWHTMLNodePtr YWHTMLNode::nextSibling() {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL || !xmlNode()->next) return nullptr;
    return nodeWithUnknownPrimitive(xmlNode()->next, self());
}

YWHTMLNodePtr YWHTMLNode::previousNode() {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL) return nullptr;
    xmlNodePtr n = xmlNode();
    if (n->prev) {
        xmlNodePtr p = n->prev;
        while (p->last && p->type != XML_ENTITY_REF_NODE) p = p->last;
        return nodeWithUnknownPrimitive(p, self());
    }
    if (!n->parent || isDocType(n->parent->type)) return nullptr;
    return nodeWithUnknownPrimitive(n->parent, self());
}

YWHTMLNodePtr YWHTMLNode::nextNode() {
    if (!ptr_ || xmlNode()->type == XML_NAMESPACE_DECL) return nullptr;
    xmlNodePtr n = xmlNode();
    if (n->children && n->type != XML_ENTITY_REF_NODE && n->type != XML_ATTRIBUTE_NODE)
        return nodeWithUnknownPrimitive(n->children, self());
    for (xmlNodePtr p = n; p; p = p->parent)
        if (p->next) return nodeWithUnknownPrimitive(p->next, self());
    return nullptr;
}

void YWHTMLNode::detach() {
    if (!isTreeNode() || !xmlNode()->parent) return;
    detachChild(xmlNode());
    owner_.reset();
}

// ---- serialisation and copies ---------------------------------------------------

std::string YWHTMLNode::HTMLStringWithOptions(unsigned long options) const {
    if (!ptr_) return "";
    xmlNodePtr n = xmlNode();
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf) return "";
    // Every setting travels with this call; nothing process- or thread-wide changes.
    int saveOpts = XML_SAVE_AS_XML | XML_SAVE_NO_DECL;
    if (!(options & kYWHTMLNodeCompactEmptyElement)) saveOpts |= XML_SAVE_NO_EMPTY;
    if (options & kYWHTMLNodePrettyPrint) saveOpts |= XML_SAVE_FORMAT;
    std::string out;
    if (n->type == XML_NAMESPACE_DECL) {
        // A declaration alone is written as its attribute form.
        auto ns = reinterpret_cast<xmlNsPtr>(n);
        out = ns->prefix ? std::string("xmlns:") + cstr(ns->prefix) : std::string("xmlns");
        xmlChar* v = xmlEncodeSpecialChars(nullptr, ns->href ? ns->href : BAD_CAST "");
        out += "=\"" + std::string(cstr(v)) + "\"";
        xmlFree(v);
    } else if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", saveOpts)) {
        if (isDocType(n->type)) {
            // The document's children one after the other, as the node dump writes them.
            for (xmlNodePtr c = n->children; c; c = c->next) xmlSaveTree(save, c);
        } else {
            xmlSaveTree(save, n);
        }
        xmlSaveClose(save);
        out.assign(cstr(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
    }
    xmlBufferFree(buf);
    if (n->type != XML_TEXT_NODE) out = yw_stringByTrimming(out);
    if (out.empty()) return out;
    out = unescapeHexReferences(out);
    std::size_t pos = 0;
    while ((pos = out.find("\\N", pos)) != std::string::npos) out.erase(pos, 2);
    return out;
}

YWHTMLNodePtr YWHTMLNode::copy() const {
    if (!ptr_) return nullptr;
    xmlNodePtr n = xmlNode();
    if (isDocType(n->type)) {
        xmlDocPtr d = xmlCopyDoc(reinterpret_cast<xmlDocPtr>(n), 1);
        return d ? std::make_shared<YWHTMLDocument>(d, nullptr) : nullptr;
    }
    if (isTreeType(n->type)) {
        xmlNodePtr c = xmlCopyNode(n, 1);
        if (!c) return nullptr;
        if (dynamic_cast<const YWHTMLElement*>(this)) return std::make_shared<YWHTMLElement>(c, nullptr);
        return std::make_shared<YWHTMLNode>(c, nullptr);
    }
    if (n->type == XML_ATTRIBUTE_NODE) {
        xmlAttrPtr a = xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(n));
        return a ? std::make_shared<YWHTMLAttributeNode>(a, nullptr) : nullptr;
    }
    if (n->type == XML_DTD_NODE) {
        xmlDtdPtr d = xmlCopyDtd(reinterpret_cast<xmlDtdPtr>(n));
        return d ? std::make_shared<YWHTMLNode>(d, nullptr) : nullptr;
    }
    if (n->type == XML_NAMESPACE_DECL) {
        xmlNsPtr ns = xmlCopyNamespace(reinterpret_cast<xmlNsPtr>(n));
        return ns ? std::make_shared<YWHTMLNamespaceNode>(ns, nullptr, nullptr) : nullptr;
    }
    return nullptr;
}

void YWHTMLNode::removeChildNodes(const RemoveBlock&) {}
void YWHTMLNode::removeChildNode(const YWHTMLNodePtr&) {}

// ---- factories ------------------------------------------------------------------

std::shared_ptr<YWHTMLElement> YWHTMLNode::elementWithName(const std::string& name) {
    xmlNodePtr n = xmlNewNode(nullptr, xstr(name));
    return n ? std::make_shared<YWHTMLElement>(n, nullptr) : nullptr;
}

std::shared_ptr<YWHTMLElement> YWHTMLNode::elementWithName(const std::string& name, const std::string& stringValue) {
    auto e = elementWithName(name);
    if (e) e->setStringValue(stringValue);
    return e;
}

std::shared_ptr<YWHTMLElement> YWHTMLNode::elementWithName(const std::string& name, const YWHTMLNodeList& children,
                                                           const YWHTMLNodeList& attributes) {
    auto e = elementWithName(name);
    if (!e) return nullptr;
    e->setChildren(children);
    e->setAttributes(attributes);
    return e;
}

std::shared_ptr<YWHTMLElement> YWHTMLNode::elementWithNameURI(const std::string& name, const std::string& uri) {
    auto e = elementWithName(name);
    if (e) e->setURI(uri);
    return e;
}

std::shared_ptr<YWHTMLAttributeNode> YWHTMLNode::attributeWithName(const std::string& name, const std::string& value) {
    xmlAttrPtr a = xmlNewProp(nullptr, xstr(name), xstr(value));
    return a ? std::make_shared<YWHTMLAttributeNode>(a, nullptr) : nullptr;
}

std::shared_ptr<YWHTMLAttributeNode> YWHTMLNode::attributeWithName(const std::string& name, const std::string& uri,
                                                                   const std::string& value) {
    auto a = attributeWithName(name, value);
    if (a) a->setURI(uri);
    return a;
}

std::shared_ptr<YWHTMLNamespaceNode> YWHTMLNode::namespaceWithName(const std::string& name, const std::string& value) {
    xmlNsPtr ns = xmlNewNs(nullptr, xstr(value), name.empty() ? nullptr : xstr(name));
    return ns ? std::make_shared<YWHTMLNamespaceNode>(ns, nullptr, nullptr) : nullptr;
}

YWHTMLNodePtr YWHTMLNode::processingInstructionWithName(const std::string& name, const std::string& value) {
    xmlNodePtr n = xmlNewPI(xstr(name), xstr(value));
    return n ? std::make_shared<YWHTMLNode>(n, nullptr) : nullptr;
}

YWHTMLNodePtr YWHTMLNode::commentWithStringValue(const std::string& value) {
    xmlNodePtr n = xmlNewComment(xstr(value));
    return n ? std::make_shared<YWHTMLNode>(n, nullptr) : nullptr;
}

YWHTMLNodePtr YWHTMLNode::textWithStringValue(const std::string& value) {
    xmlNodePtr n = xmlNewText(xstr(value));
    return n ? std::make_shared<YWHTMLNode>(n, nullptr) : nullptr;
}

YWHTMLNodePtr YWHTMLNode::nodeWithUnknownPrimitive(void* primitive, const YWHTMLNodePtr& owner) {
    if (!primitive) return nullptr;
    auto n = static_cast<xmlNodePtr>(primitive);
    switch (n->type) {
        case XML_ELEMENT_NODE: return std::make_shared<YWHTMLElement>(n, owner);
        case XML_ATTRIBUTE_NODE: return std::make_shared<YWHTMLAttributeNode>(n, owner);
        case XML_DOCUMENT_NODE: return std::make_shared<YWHTMLDocument>(n, owner);
        case XML_NAMESPACE_DECL:
            return std::make_shared<YWHTMLNamespaceNode>(reinterpret_cast<xmlNsPtr>(n), nullptr, owner);
        case XML_HTML_DOCUMENT_NODE:
            spdlog::debug("kindPtr->type == XML_HTML_DOCUMENT_NODE");
            return std::make_shared<YWHTMLNode>(n, owner);
        default: return std::make_shared<YWHTMLNode>(n, owner);
    }
}

YWHTMLNodePtr YWHTMLNode::nodeWithPrimitive(void* primitive, const YWHTMLNodePtr& owner) {
    if (!primitive) return nullptr;
    return std::make_shared<YWHTMLNode>(primitive, owner);
}

// ---- qualified names ------------------------------------------------------------

void YWHTMLNode::getPrefix(std::string& prefix, std::optional<std::string>& localName,
                           const std::optional<std::string>& name) {
    prefix.clear();
    localName.reset();
    if (!name) return;
    auto c = name->find(':');
    if (c == std::string::npos) {
        localName = *name;
        return;
    }
    prefix = name->substr(0, c);
    localName = name->substr(c + 1);
}

void YWHTMLNode::getHasPrefix(bool& hasPrefix, std::optional<std::string>& localName,
                              const std::optional<std::string>& name) {
    std::string p;
    getPrefix(p, localName, name);
    hasPrefix = !p.empty();
}

std::optional<std::string> YWHTMLNode::localNameForName(const std::optional<std::string>& name) {
    std::string p;
    std::optional<std::string> l;
    getPrefix(p, l, name);
    return l;
}

std::string YWHTMLNode::prefixForName(const std::optional<std::string>& name) {
    std::string p;
    std::optional<std::string> l;
    getPrefix(p, l, name);
    return p;
}

std::optional<pf::Error> YWHTMLNode::lastError() {
    if (!tLastError) return std::nullopt;
    return pf::Error::make(kYWHTMLErrorDomain, tLastError->code, yw_stringByTrimming(tLastError->message));
}

// ---- tree surgery ---------------------------------------------------------------

void YWHTMLNode::stripDocPointersFromAttr(xmlAttrPtr attr) {
    if (!attr) return;
    if (attr->doc && attr->atype == XML_ATTRIBUTE_ID) xmlRemoveID(attr->doc, attr);
    attr->doc = nullptr;
    for (xmlNodePtr v = attr->children; v; v = v->next) recursiveStripDocPointersFromNode(v);
}

void YWHTMLNode::recursiveStripDocPointersFromNode(xmlNodePtr node) {
    if (!node) return;
    node->doc = nullptr;
    if (node->type == XML_ELEMENT_NODE)
        for (xmlAttrPtr a = node->properties; a; a = a->next) stripDocPointersFromAttr(a);
    if (node->type == XML_ENTITY_REF_NODE) return;  // its children belong to the entity
    for (xmlNodePtr c = node->children; c; c = c->next) recursiveStripDocPointersFromNode(c);
}

namespace {

bool declaredBetween(xmlNsPtr ns, xmlNodePtr node, xmlNodePtr root) {
    for (xmlNodePtr p = node; p; p = p->parent) {
        if (p->type == XML_ELEMENT_NODE)
            for (xmlNsPtr d = p->nsDef; d; d = d->next)
                if (d == ns) return true;
        if (p == root) break;
    }
    return false;
}

xmlNsPtr localCopy(xmlNodePtr node, xmlNsPtr ns) {
    for (xmlNsPtr d = node->nsDef; d; d = d->next)
        if (xmlStrEqual(d->href, ns->href) && xmlStrEqual(d->prefix, ns->prefix)) return d;
    xmlNsPtr c = xmlNewNs(nullptr, ns->href, ns->prefix);
    if (!c) return nullptr;
    c->next = node->nsDef;
    node->nsDef = c;
    return c;
}

}  // namespace

void YWHTMLNode::recursiveFixDefaultNamespacesInNode(xmlNodePtr node, xmlNodePtr newRoot) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    if (node->ns && !declaredBetween(node->ns, node, newRoot)) node->ns = localCopy(node, node->ns);
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (a->ns && !declaredBetween(a->ns, node, newRoot)) a->ns = localCopy(node, a->ns);
    for (xmlNodePtr c = node->children; c; c = c->next) recursiveFixDefaultNamespacesInNode(c, newRoot);
}

void YWHTMLNode::detachChild(xmlNodePtr child) { detachChild(child, true, true); }

void YWHTMLNode::detachChild(xmlNodePtr child, bool clean, bool fixNamespaces) {
    if (!child || !isTreeType(child->type)) return;
    xmlDictPtr dict = dictOf(child);
    xmlUnlinkNode(child);
    if (fixNamespaces) recursiveFixDefaultNamespacesInNode(child, child);
    if (clean) {
        child->parent = child->prev = child->next = nullptr;
        if (child->doc) {
            ownStrings(child, dict);
            recursiveStripDocPointersFromNode(child);
        }
    }
}

void YWHTMLNode::removeChild(xmlNodePtr child) {
    if (!child) return;
    xmlUnlinkNode(child);
    node_handles::forgetTree(child);
    xmlFreeNode(child);
}

void YWHTMLNode::removeAllChildrenFromNode(xmlNodePtr node) {
    if (!node) return;
    xmlNodePtr c = node->children;
    while (c) {
        xmlNodePtr next = c->next;
        xmlUnlinkNode(c);
        node_handles::forgetTree(c);
        xmlFreeNode(c);
        c = next;
    }
    node->children = node->last = nullptr;
}

void YWHTMLNode::detachAttribute(xmlAttrPtr attr) { detachAttribute(attr, true); }

void YWHTMLNode::detachAttribute(xmlAttrPtr attr, bool clean) {
    if (!attr || !attr->parent) return;
    xmlNodePtr el = attr->parent;
    xmlDictPtr dict = el->doc ? el->doc->dict : nullptr;
    if (attr->prev) attr->prev->next = attr->next;
    else el->properties = attr->next;
    if (attr->next) attr->next->prev = attr->prev;
    if (clean) {
        attr->parent = nullptr;
        attr->prev = attr->next = nullptr;
        attr->ns = nullptr;
        if (attr->doc) {
            if (dict) {
                if (attr->name && xmlDictOwns(dict, attr->name) == 1) attr->name = xmlStrdup(attr->name);
                for (xmlNodePtr v = attr->children; v; v = v->next) ownStrings(v, dict);
            }
            stripDocPointersFromAttr(attr);
        }
    } else {
        attr->parent = nullptr;
        attr->prev = attr->next = nullptr;
    }
}

void YWHTMLNode::removeAttribute(xmlAttrPtr attr) {
    if (!attr) return;
    xmlNodePtr el = attr->parent;
    if (el) {
        if (attr->prev) attr->prev->next = attr->next;
        else el->properties = attr->next;
        if (attr->next) attr->next->prev = attr->prev;
        attr->parent = nullptr;
        attr->prev = attr->next = nullptr;
    }
    node_handles::forgetAttribute(attr);
    xmlFreeProp(attr);
}

void YWHTMLNode::removeAllAttributesFromNode(xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    xmlAttrPtr a = node->properties;
    node->properties = nullptr;
    while (a) {
        xmlAttrPtr next = a->next;
        a->parent = nullptr;
        a->prev = a->next = nullptr;
        node_handles::forgetAttribute(a);
        xmlFreeProp(a);
        a = next;
    }
}

void YWHTMLNode::recursiveStripNamespace(xmlNsPtr ns, xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    if (node->ns == ns) node->ns = nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (a->ns == ns) a->ns = nullptr;
    for (xmlNodePtr c = node->children; c; c = c->next) recursiveStripNamespace(ns, c);
}

namespace {

void replaceNs(xmlNsPtr from, xmlNsPtr to, xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    if (node->ns == from) node->ns = to;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (a->ns == from) a->ns = to;
    for (xmlNodePtr c = node->children; c; c = c->next) replaceNs(from, to, c);
}

bool refersTo(xmlNsPtr ns, xmlNodePtr node) {
    if (node->ns == ns) return true;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (a->ns == ns) return true;
    return false;
}

}  // namespace

void YWHTMLNode::recursiveMigrateNamespace(xmlNsPtr ns, xmlNsPtr to, xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    if (refersTo(ns, node)) {
        xmlNsPtr c = to ? to : xmlNewNs(nullptr, ns->href, ns->prefix);
        if (c && !to) {
            // Appended to the node's own list.
            xmlNsPtr* tail = &node->nsDef;
            while (*tail) tail = &(*tail)->next;
            *tail = c;
        }
        replaceNs(ns, c, node);
        return;
    }
    for (xmlNodePtr ch = node->children; ch; ch = ch->next) recursiveMigrateNamespace(ns, to, ch);
}

void YWHTMLNode::detachNamespace(xmlNsPtr ns, xmlNodePtr node) {
    if (!ns || !node || node->type != XML_ELEMENT_NODE) return;
    if (node->ns == ns) node->ns = nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (a->ns == ns) a->ns = nullptr;
    for (xmlNodePtr c = node->children; c; c = c->next) recursiveMigrateNamespace(ns, nullptr, c);
    xmlNsPtr* link = &node->nsDef;
    while (*link && *link != ns) link = &(*link)->next;
    if (*link) *link = ns->next;
    ns->next = nullptr;
}

void YWHTMLNode::removeNamespace(xmlNsPtr ns, xmlNodePtr node) {
    if (!ns) return;
    detachNamespace(ns, node);
    node_handles::forgetNamespace(ns);
    xmlFreeNs(ns);
}

void YWHTMLNode::removeAllNamespacesFromNode(xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    while (node->nsDef) removeNamespace(node->nsDef, node);
    node->ns = nullptr;
}

}  // namespace yw
