#include "YWKit/HTML/YWHTMLAttributeNode.h"

#include <libxml/entities.h>

#include "YWKit/HTML/LibxmlStrings.h"

namespace yw {

YWHTMLAttributeNode::~YWHTMLAttributeNode() {
    // A private declaration exists only while the attribute is on no element,
    // so this handle owns both; the attribute itself is freed by the base.
    if (attrNs_) xmlFreeNs(attrNs_);
}

void YWHTMLAttributeNode::adoptPrivateNs() {
    xmlAttrPtr a = xmlAttr();
    if (!attrNs_ || !a || !a->parent) return;
    attrNs_->next = nullptr;
    xmlNsPtr* tail = &a->parent->nsDef;
    while (*tail) tail = &(*tail)->next;
    *tail = attrNs_;
    attrNs_ = nullptr;
}

void YWHTMLAttributeNode::freePrivateNs() {
    if (!attrNs_) return;
    if (xmlAttr() && xmlAttr()->ns == attrNs_) xmlAttr()->ns = nullptr;
    xmlFreeNs(attrNs_);
    attrNs_ = nullptr;
}

std::optional<std::string> YWHTMLAttributeNode::name() const {
    xmlAttrPtr a = xmlAttr();
    if (!a || !a->name) return std::nullopt;
    std::string n = cstr(a->name);
    if (n.find(':') == std::string::npos && a->ns && a->ns->prefix) return std::string(cstr(a->ns->prefix)) + ":" + n;
    return n;
}

std::optional<std::string> YWHTMLAttributeNode::stringValue() const {
    xmlAttrPtr a = xmlAttr();
    if (!a || !a->children || !a->children->content) return std::nullopt;
    return std::string(cstr(a->children->content));
}

void YWHTMLAttributeNode::setStringValue(const std::string& value) {
    xmlAttrPtr a = xmlAttr();
    if (!a) return;
    if (a->children) {
        // Exactly the given text: the value nodes are replaced by one text node.
        xmlFreeNodeList(a->children);
        a->children = a->last = nullptr;
    }
    xmlNodePtr t = xmlNewDocText(a->doc, xstr(value));
    if (!t) return;
    t->parent = reinterpret_cast<xmlNodePtr>(a);
    a->children = a->last = t;
}

std::optional<std::string> YWHTMLAttributeNode::URI() const {
    xmlAttrPtr a = xmlAttr();
    if (!a) return std::nullopt;
    if (a->ns && a->ns->href) return std::string(cstr(a->ns->href));
    std::string n = a->name ? cstr(a->name) : "";
    std::string prefix = prefixForName(n);
    if (!prefix.empty() && a->parent) {
        xmlNsPtr ns = xmlSearchNs(a->parent->doc, a->parent, xstr(prefix));
        if (ns && ns->href) return std::string(cstr(ns->href));
    }
    return std::nullopt;
}

void YWHTMLAttributeNode::setURI(const std::optional<std::string>& uri) {
    xmlAttrPtr a = xmlAttr();
    if (!a) return;
    freePrivateNs();
    a->ns = nullptr;
    if (!uri) return;
    if (a->parent) {
        xmlNsPtr ns = xmlSearchNsByHref(a->parent->doc, a->parent, xstr(*uri));
        if (ns) {
            a->ns = ns;
            return;
        }
    }
    attrNs_ = xmlNewNs(nullptr, xstr(*uri), nullptr);
    a->ns = attrNs_;
    adoptPrivateNs();
}

void YWHTMLAttributeNode::detach() {
    xmlAttrPtr a = xmlAttr();
    if (!a || !a->parent) return;
    if (a->ns && a->ns != attrNs_) {
        freePrivateNs();
        attrNs_ = xmlNewNs(nullptr, a->ns->href, a->ns->prefix);
    }
    detachAttribute(a, true);
    a->ns = attrNs_;
    owner_.reset();
}

}  // namespace yw
