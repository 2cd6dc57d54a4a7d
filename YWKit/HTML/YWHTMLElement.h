#pragma once
// YWHTMLElement: a handle on an element, with child, attribute and
// namespace-declaration editing. Misuse (adding a node that has a parent, an
// index past the end) throws pf::InternalInconsistencyException.
#include <memory>
#include <optional>
#include <string>

#include "YWKit/HTML/YWHTMLNode.h"

namespace yw {

class YWHTMLElement : public YWHTMLNode {
public:
    using YWHTMLNode::YWHTMLNode;

    static std::shared_ptr<YWHTMLElement> initWithName(const std::string& name) { return elementWithName(name); }
    static std::shared_ptr<YWHTMLElement> initWithName(const std::string& name, const std::string& stringValue) {
        return elementWithName(name, stringValue);
    }
    static std::shared_ptr<YWHTMLElement> initWithNameURI(const std::string& name, const std::string& uri) {
        return elementWithNameURI(name, uri);
    }
    // The root element of the string parsed with options 0, detached from its document.
    static std::shared_ptr<YWHTMLElement> initWithHTMLString(const std::string& html, pf::ErrorOut error = nullptr);
    static std::shared_ptr<YWHTMLElement> elementWithNameXmlns(const std::string& name, const std::string& uri);
    static std::shared_ptr<YWHTMLElement> nodeWithElementPrimitive(xmlNodePtr node, const YWHTMLNodePtr& owner) {
        return node ? std::make_shared<YWHTMLElement>(node, owner) : nullptr;
    }

    // ---- children ----
    void addChild(const YWHTMLNodePtr& child);
    void insertChild(const YWHTMLNodePtr& child, std::size_t index);
    void removeChildAtIndex(std::size_t index);
    void setChildren(const YWHTMLNodeList& children);
    void removeChildNodes(const RemoveBlock& block) override;
    void removeChildNode(const YWHTMLNodePtr& node) override;
    std::vector<std::shared_ptr<YWHTMLElement>> elementsForName(const std::optional<std::string>& name);
    std::vector<std::shared_ptr<YWHTMLElement>> elementsForLocalName(const std::optional<std::string>& localName,
                                                                     const std::optional<std::string>& uri);
    std::shared_ptr<YWHTMLElement> elementForName(const std::optional<std::string>& name);
    std::shared_ptr<YWHTMLElement> elementForName(const std::optional<std::string>& localName,
                                                  const std::optional<std::string>& xmlns);

    // ---- attributes ----
    std::vector<std::shared_ptr<YWHTMLAttributeNode>> attributes();
    void setAttributes(const YWHTMLNodeList& attributes);
    std::shared_ptr<YWHTMLAttributeNode> attributeForName(const std::string& name);
    void addAttribute(const YWHTMLNodePtr& attribute);
    void removeAttributeForName(const std::string& name);
    void addAttributeWithName(const std::string& name, const std::string& value);
    pf::Dictionary attributesAsDictionary() const override;
    bool _hasAttributeWithName(const std::string& name) const;

    // ---- namespace declarations ----
    std::vector<std::shared_ptr<YWHTMLNamespaceNode>> namespaces();
    void setNamespaces(const YWHTMLNodeList& namespaces);
    std::shared_ptr<YWHTMLNamespaceNode> namespaceForPrefix(const std::string& prefix);
    void addNamespace(const YWHTMLNodePtr& ns);
    void removeNamespaceForPrefix(const std::string& prefix);
    std::shared_ptr<YWHTMLNamespaceNode> resolveNamespaceForName(const std::string& name);
    std::optional<std::string> resolvePrefixForNamespaceURI(const std::string& uri);
    std::optional<std::string> xmlns() const;
    void setXmlns(const std::string& uri);

    std::string prettyHTMLString() const { return HTMLStringWithOptions(131076); }
    std::string compactHTMLString() const { return HTMLStringWithOptions(4); }

private:
    std::vector<xmlNodePtr> treeChildren() const;
};

}  // namespace yw
