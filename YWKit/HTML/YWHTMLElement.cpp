#include "YWKit/HTML/YWHTMLElement.h"

#include <libxml/HTMLparser.h>

#include "YWKit/HTML/YWHTMLAttributeNode.h"
#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLNamespaceNode.h"
#include "YWKit/HTML/LibxmlStrings.h"
#include "foundation/error/InternalInconsistencyException.h"

namespace yw {

namespace {

[[noreturn]] void raise(const std::string& why) { throw pf::InternalInconsistencyException(why); }

// Name, local name, prefix and URI a child is matched against.
bool matches(xmlNodePtr c, const std::string& name, const std::string& local, const std::string& prefix,
             const std::optional<std::string>& uri) {
    if (c->type != XML_ELEMENT_NODE || !c->name) return false;
    std::string cname = cstr(c->name);
    if (c->ns && c->ns->prefix && cname.find(':') == std::string::npos) cname = std::string(cstr(c->ns->prefix)) + ":" + cname;
    if (!uri) return cname == name;
    bool nsMatch = c->ns && c->ns->href && *uri == cstr(c->ns->href);
    if (!prefix.empty()) return cname == name || (std::string(cstr(c->name)) == local && nsMatch);
    return cname == name && nsMatch;
}

}  // namespace

std::shared_ptr<YWHTMLElement> YWHTMLElement::initWithHTMLString(const std::string& html, pf::ErrorOut error) {
    auto doc = YWHTMLDocument::initWithHTMLString(html, 0, error);
    if (!doc) return nullptr;
    xmlNodePtr root = xmlDocGetRootElement(doc->xmlDoc());
    if (!root) return nullptr;
    detachChild(root);
    return std::make_shared<YWHTMLElement>(root, nullptr);
}

std::shared_ptr<YWHTMLElement> YWHTMLElement::elementWithNameXmlns(const std::string& name, const std::string& uri) {
    auto e = elementWithName(name);
    if (e) e->setXmlns(uri);
    return e;
}

// ---- children -------------------------------------------------------------------

std::vector<xmlNodePtr> YWHTMLElement::treeChildren() const {
    std::vector<xmlNodePtr> out;
    if (!ptr_) return out;
    for (xmlNodePtr c = xmlNode()->children; c; c = c->next)
        if (isTreeType(c->type)) out.push_back(c);
    return out;
}

namespace {

void checkChild(const YWHTMLNodePtr& child, xmlNodePtr parent) {
    if (!child || !child->genericPtr()) raise("Elements can only have text, elements, processing instructions, and comments as children");
    xmlNodePtr c = child->xmlNode();
    if (!isTreeType(c->type)) raise("Elements can only have text, elements, processing instructions, and comments as children");
    if (c->parent) raise("Cannot add a child that has a parent; detach or copy first");
    // A tree cannot become part of itself.
    for (xmlNodePtr p = parent; p; p = p->parent)
        if (p == c) raise("Cannot add a node to its own subtree");
}

}  // namespace

void YWHTMLElement::addChild(const YWHTMLNodePtr& child) {
    if (!ptr_) return;
    checkChild(child, xmlNode());
    xmlNodePtr c = child->xmlNode();
    xmlNodePtr added = xmlAddChild(xmlNode(), c);
    if (added != c) {
        // Merged into an adjacent text node, which freed the child.
        child->clear();
        return;
    }
    child->owner_ = self();
}

void YWHTMLElement::insertChild(const YWHTMLNodePtr& child, std::size_t index) {
    if (!ptr_) return;
    auto kids = treeChildren();
    if (index > kids.size())
        raise("index (" + std::to_string(index) + ") beyond bounds (" + std::to_string(kids.size() + 1) + ")");
    checkChild(child, xmlNode());
    if (index == kids.size()) {
        addChild(child);
        return;
    }
    xmlNodePtr c = child->xmlNode();
    xmlNodePtr added = xmlAddPrevSibling(kids[index], c);
    if (added != c) {
        child->clear();
        return;
    }
    child->owner_ = self();
}

void YWHTMLElement::removeChildAtIndex(std::size_t index) {
    auto kids = treeChildren();
    if (index >= kids.size()) return;
    removeChild(kids[index]);
}

void YWHTMLElement::setChildren(const YWHTMLNodeList& children) {
    if (!ptr_) return;
    removeAllChildrenFromNode(xmlNode());
    for (const auto& c : children) addChild(c);
}

void YWHTMLElement::removeChildNodes(const RemoveBlock& block) {
    if (!ptr_ || !block) return;
    xmlNodePtr c = xmlNode()->children;
    while (c) {
        xmlNodePtr next = c->next;
        auto handle = nodeWithUnknownPrimitive(c, self());
        bool stop = false;
        if (block(handle, stop)) {
            removeChild(c);
            handle->clear();
        }
        if (stop) break;
        c = next;
    }
}

void YWHTMLElement::removeChildNode(const YWHTMLNodePtr& node) {
    if (!node || !ptr_ || node->genericPtr() == ptr_) return;
    void* target = node->genericPtr();
    bool removed = false;
    removeChildNodes([target, &removed](const YWHTMLNodePtr& child, bool& stop) {
        if (child->genericPtr() != target) return false;
        stop = removed = true;
        return true;
    });
    // The caller's handle would point at freed memory; empty it.
    if (removed) node->clear();
}

std::vector<std::shared_ptr<YWHTMLElement>> YWHTMLElement::elementsForName(const std::optional<std::string>& name) {
    std::vector<std::shared_ptr<YWHTMLElement>> out;
    if (!name || !ptr_) return out;
    std::string prefix;
    std::optional<std::string> local;
    getPrefix(prefix, local, name);
    std::optional<std::string> uri;
    if (!prefix.empty()) {
        xmlNsPtr ns = xmlSearchNs(xmlNode()->doc, xmlNode(), xstr(prefix));
        if (ns && ns->href) uri = std::string(cstr(ns->href));
    }
    for (xmlNodePtr c : treeChildren())
        if (matches(c, *name, local.value_or(""), prefix, uri))
            out.push_back(std::make_shared<YWHTMLElement>(c, self()));
    return out;
}

std::vector<std::shared_ptr<YWHTMLElement>> YWHTMLElement::elementsForLocalName(
    const std::optional<std::string>& localName, const std::optional<std::string>& uri) {
    std::vector<std::shared_ptr<YWHTMLElement>> out;
    if (!localName || !ptr_) return out;
    std::string name, prefix;
    std::optional<std::string> local;
    xmlNsPtr ns = uri ? xmlSearchNsByHref(xmlNode()->doc, xmlNode(), xstr(*uri)) : nullptr;
    if (ns && ns->prefix) {
        prefix = cstr(ns->prefix);
        name = prefix + ":" + *localName;
        local = *localName;
    } else {
        name = *localName;
        getPrefix(prefix, local, localName);
    }
    for (xmlNodePtr c : treeChildren())
        if (matches(c, name, local.value_or(""), prefix, uri)) out.push_back(std::make_shared<YWHTMLElement>(c, self()));
    return out;
}

std::shared_ptr<YWHTMLElement> YWHTMLElement::elementForName(const std::optional<std::string>& name) {
    auto l = elementsForName(name);
    return l.empty() ? nullptr : l.front();
}

std::shared_ptr<YWHTMLElement> YWHTMLElement::elementForName(const std::optional<std::string>& localName,
                                                             const std::optional<std::string>& xmlns) {
    auto l = elementsForLocalName(localName, xmlns);
    return l.empty() ? nullptr : l.front();
}

// ---- attributes -----------------------------------------------------------------

std::vector<std::shared_ptr<YWHTMLAttributeNode>> YWHTMLElement::attributes() {
    std::vector<std::shared_ptr<YWHTMLAttributeNode>> out;
    if (!ptr_) return out;
    for (xmlAttrPtr a = xmlNode()->properties; a; a = a->next) out.push_back(std::make_shared<YWHTMLAttributeNode>(a, self()));
    return out;
}

void YWHTMLElement::setAttributes(const YWHTMLNodeList& attributes) {
    if (!ptr_) return;
    removeAllAttributesFromNode(xmlNode());
    for (const auto& a : attributes) addAttribute(a);
}

std::shared_ptr<YWHTMLAttributeNode> YWHTMLElement::attributeForName(const std::string& name) {
    if (!ptr_) return nullptr;
    for (xmlAttrPtr a = xmlNode()->properties; a; a = a->next) {
        std::string n = cstr(a->name);
        if (a->ns && a->ns->prefix) n = std::string(cstr(a->ns->prefix)) + ":" + n;
        if (n == name) return std::make_shared<YWHTMLAttributeNode>(a, self());
    }
    return nullptr;
}

void YWHTMLElement::addAttribute(const YWHTMLNodePtr& attribute) {
    if (!ptr_) return;
    if (!attribute || !attribute->genericPtr() || attribute->xmlNode()->type != XML_ATTRIBUTE_NODE) raise("Not an attribute");
    auto a = static_cast<xmlAttrPtr>(attribute->genericPtr());
    if (a->parent) raise("Cannot add an attribute with a parent; detach or copy first");
    auto an = attribute->name();
    if (an) removeAttributeForName(*an);
    a->parent = xmlNode();
    a->doc = xmlNode()->doc;
    for (xmlNodePtr v = a->children; v; v = v->next) xmlSetTreeDoc(v, xmlNode()->doc);
    a->next = nullptr;
    if (!xmlNode()->properties) {
        xmlNode()->properties = a;
        a->prev = nullptr;
    } else {
        xmlAttrPtr last = xmlNode()->properties;
        while (last->next) last = last->next;
        last->next = a;
        a->prev = last;
    }
    if (auto ah = std::dynamic_pointer_cast<YWHTMLAttributeNode>(attribute)) ah->adoptPrivateNs();
    attribute->owner_ = self();
}

void YWHTMLElement::removeAttributeForName(const std::string& name) {
    if (!ptr_) return;
    for (xmlAttrPtr a = xmlNode()->properties; a; a = a->next)
        if (name == cstr(a->name)) {
            removeAttribute(a);
            return;
        }
}

void YWHTMLElement::addAttributeWithName(const std::string& name, const std::string& value) {
    auto a = attributeWithName(name, value);
    if (a) addAttribute(a);
}

pf::Dictionary YWHTMLElement::attributesAsDictionary() const {
    pf::Dictionary d;
    if (!ptr_) return d;
    auto me = const_cast<YWHTMLElement*>(this)->shared_from_this();
    for (xmlAttrPtr a = xmlNode()->properties; a; a = a->next) {
        YWHTMLAttributeNode h(a, me);
        d.set(h.name().value_or(""), pf::Value(h.stringValue().value_or("")));
    }
    return d;
}

bool YWHTMLElement::_hasAttributeWithName(const std::string& name) const {
    if (!ptr_) return false;
    for (xmlAttrPtr a = xmlNode()->properties; a; a = a->next)
        if (name == cstr(a->name)) return true;
    return false;
}

// ---- namespace declarations -----------------------------------------------------

std::vector<std::shared_ptr<YWHTMLNamespaceNode>> YWHTMLElement::namespaces() {
    std::vector<std::shared_ptr<YWHTMLNamespaceNode>> out;
    if (!ptr_) return out;
    for (xmlNsPtr d = xmlNode()->nsDef; d; d = d->next)
        out.push_back(std::make_shared<YWHTMLNamespaceNode>(d, xmlNode(), self()));
    return out;
}

void YWHTMLElement::setNamespaces(const YWHTMLNodeList& namespaces) {
    if (!ptr_) return;
    removeAllNamespacesFromNode(xmlNode());
    for (const auto& n : namespaces) addNamespace(n);
}

std::shared_ptr<YWHTMLNamespaceNode> YWHTMLElement::namespaceForPrefix(const std::string& prefix) {
    if (!ptr_) return nullptr;
    if (prefix.empty()) {
        xmlNsPtr ns = xmlNode()->ns;
        return ns ? std::make_shared<YWHTMLNamespaceNode>(ns, xmlNode(), self()) : nullptr;
    }
    for (xmlNsPtr d = xmlNode()->nsDef; d; d = d->next)
        if (d->prefix && prefix == cstr(d->prefix)) return std::make_shared<YWHTMLNamespaceNode>(d, xmlNode(), self());
    return nullptr;
}

void YWHTMLElement::addNamespace(const YWHTMLNodePtr& ns) {
    if (!ptr_) return;
    auto h = std::dynamic_pointer_cast<YWHTMLNamespaceNode>(ns);
    if (!h || !h->genericPtr()) raise("Not a namespace");
    if (h->nsParent_) raise("Cannot add a namespace with a parent; detach or copy first");
    xmlNsPtr n = h->xmlNs();
    removeNamespaceForPrefix(n->prefix ? cstr(n->prefix) : "");
    n->next = nullptr;
    xmlNsPtr* tail = &xmlNode()->nsDef;
    while (*tail) tail = &(*tail)->next;
    *tail = n;
    h->nsParent_ = xmlNode();
    h->owner_ = self();
    if (!n->prefix) xmlNode()->ns = n;
}

void YWHTMLElement::removeNamespaceForPrefix(const std::string& prefix) {
    if (!ptr_) return;
    for (xmlNsPtr d = xmlNode()->nsDef; d; d = d->next) {
        bool same = prefix.empty() ? !d->prefix : (d->prefix && prefix == cstr(d->prefix));
        if (same) {
            removeNamespace(d, xmlNode());
            return;
        }
    }
}

std::shared_ptr<YWHTMLNamespaceNode> YWHTMLElement::resolveNamespaceForName(const std::string& name) {
    if (!ptr_) return nullptr;
    std::string prefix = prefixForName(name);
    if (!name.empty() && prefix.empty()) return nullptr;
    for (xmlNodePtr p = xmlNode(); p && p->type == XML_ELEMENT_NODE; p = p->parent)
        for (xmlNsPtr d = p->nsDef; d; d = d->next) {
            bool same = prefix.empty() ? !d->prefix : (d->prefix && prefix == cstr(d->prefix));
            if (same) return std::make_shared<YWHTMLNamespaceNode>(d, p, self());
        }
    return nullptr;
}

std::optional<std::string> YWHTMLElement::resolvePrefixForNamespaceURI(const std::string& uri) {
    if (!ptr_) return std::nullopt;
    for (xmlNodePtr p = xmlNode(); p && p->type == XML_ELEMENT_NODE; p = p->parent)
        for (xmlNsPtr d = p->nsDef; d; d = d->next)
            if (d->prefix && d->href && uri == cstr(d->href)) return std::string(cstr(d->prefix));
    return std::nullopt;
}

std::optional<std::string> YWHTMLElement::xmlns() const {
    if (!ptr_ || !xmlNode()->ns || !xmlNode()->ns->href) return std::nullopt;
    return std::string(cstr(xmlNode()->ns->href));
}

void YWHTMLElement::setXmlns(const std::string& uri) {
    auto ns = namespaceWithName("", uri);
    if (ns) addNamespace(ns);
}

}  // namespace yw
