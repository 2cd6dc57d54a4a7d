#pragma once
// YWHTMLNamespaceNode: a handle on a namespace declaration; its name is the
// prefix, its string value the URI; nsParentPtr is the declaring element.
#include "YWKit/HTML/YWHTMLNode.h"

namespace yw {

class YWHTMLNamespaceNode : public YWHTMLNode {
public:
    YWHTMLNamespaceNode(xmlNsPtr ns, xmlNodePtr nsParent, YWHTMLNodePtr owner)
        : YWHTMLNode(ns, std::move(owner)), nsParent_(nsParent) {}
    ~YWHTMLNamespaceNode() override;
    static std::shared_ptr<YWHTMLNamespaceNode> nodeWithNsPrimitive(xmlNsPtr ns, xmlNodePtr nsParent,
                                                                    const YWHTMLNodePtr& owner) {
        return ns ? std::make_shared<YWHTMLNamespaceNode>(ns, nsParent, owner) : nullptr;
    }

    xmlNsPtr xmlNs() const { return static_cast<xmlNsPtr>(ptr_); }
    xmlNodePtr nsParentPtr() const { return nsParent_; }
    void setNsParentPtr(xmlNodePtr p) { nsParent_ = p; }

    std::optional<std::string> name() const override;
    void setName(const std::string& name) override;
    std::optional<std::string> localName() const override { return name(); }
    std::string prefix() const override { return ""; }
    std::optional<std::string> stringValue() const override;
    void setStringValue(const std::string& value) override;
    std::size_t index() const override;
    std::size_t level() const override;
    std::shared_ptr<YWHTMLDocument> rootDocument() override;
    YWHTMLNodePtr parent() override;
    std::size_t childCount() const override { return 0; }
    std::optional<YWHTMLNodeList> children() override { return std::nullopt; }
    YWHTMLNodePtr childAtIndex(std::size_t) override { return nullptr; }
    YWHTMLNodePtr previousSibling() override { return nullptr; }
    YWHTMLNodePtr nextSibling() override { return nullptr; }
    YWHTMLNodePtr previousNode() override { return nullptr; }
    YWHTMLNodePtr nextNode() override { return nullptr; }
    std::optional<std::string> URI() const override { return std::nullopt; }
    void setURI(const std::optional<std::string>&) override {}
    void detach() override;
    std::string XPath() const override;

private:
    friend class YWHTMLElement;
    xmlNodePtr nsParent_ = nullptr;
};

}  // namespace yw
