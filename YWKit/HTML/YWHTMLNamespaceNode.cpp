#include "YWKit/HTML/YWHTMLNamespaceNode.h"

#include <libxml/entities.h>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/LibxmlStrings.h"

namespace yw {

namespace {
}  // namespace

YWHTMLNamespaceNode::~YWHTMLNamespaceNode() {
    // An owner-less declaration that no element holds belongs to this handle.
    if (!owner_ && !nsParent_ && ptr_) xmlFreeNs(xmlNs());
}

std::optional<std::string> YWHTMLNamespaceNode::name() const {
    if (!ptr_) return std::nullopt;
    return xmlNs()->prefix ? std::string(cstr(xmlNs()->prefix)) : std::string();
}

void YWHTMLNamespaceNode::setName(const std::string& name) {
    if (!ptr_) return;
    if (xmlNs()->prefix) xmlFree(const_cast<xmlChar*>(xmlNs()->prefix));
    xmlNs()->prefix = name.empty() ? nullptr : xmlStrdup(xstr(name));
}

std::optional<std::string> YWHTMLNamespaceNode::stringValue() const {
    if (!ptr_ || !xmlNs()->href) return std::nullopt;
    return std::string(cstr(xmlNs()->href));
}

void YWHTMLNamespaceNode::setStringValue(const std::string& value) {
    if (!ptr_) return;
    if (xmlNs()->href) xmlFree(const_cast<xmlChar*>(xmlNs()->href));
    xmlNs()->href = xmlEncodeSpecialChars(nullptr, xstr(value));
}

std::size_t YWHTMLNamespaceNode::index() const {
    if (!ptr_ || !nsParent_) return 0;
    std::size_t i = 0;
    for (xmlNsPtr d = nsParent_->nsDef; d; d = d->next, ++i)
        if (d == xmlNs()) return i;
    return 0;
}

std::size_t YWHTMLNamespaceNode::level() const {
    std::size_t l = 0;
    for (xmlNodePtr p = nsParent_; p; p = p->parent) ++l;
    return l;
}

std::shared_ptr<YWHTMLDocument> YWHTMLNamespaceNode::rootDocument() {
    if (!nsParent_ || !nsParent_->doc) return nullptr;
    return std::make_shared<YWHTMLDocument>(nsParent_->doc, self());
}

YWHTMLNodePtr YWHTMLNamespaceNode::parent() {
    if (!nsParent_) return nullptr;
    return nodeWithUnknownPrimitive(nsParent_, self());
}

void YWHTMLNamespaceNode::detach() {
    if (!ptr_ || !nsParent_) return;
    detachNamespace(xmlNs(), nsParent_);
    nsParent_ = nullptr;
    owner_.reset();
}

std::string YWHTMLNamespaceNode::XPath() const {
    std::string n = name().value_or("");
    if (!nsParent_) return "namespace::" + n;
    YWHTMLNode el(nsParent_, nullptr);
    std::string base = el.XPath();
    el.clear();
    return base + "/namespace::" + n;
}

}  // namespace yw
