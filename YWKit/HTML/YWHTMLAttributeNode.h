#pragma once
// YWHTMLAttributeNode: a handle on an attribute. A detached attribute keeps
// its namespace in a declaration private to the handle (attrNsPtr).
#include "YWKit/HTML/YWHTMLNode.h"

namespace yw {

class YWHTMLAttributeNode : public YWHTMLNode {
public:
    using YWHTMLNode::YWHTMLNode;
    ~YWHTMLAttributeNode() override;
    static std::shared_ptr<YWHTMLAttributeNode> nodeWithAttrPrimitive(xmlAttrPtr attr, const YWHTMLNodePtr& owner) {
        return attr ? std::make_shared<YWHTMLAttributeNode>(attr, owner) : nullptr;
    }

    xmlAttrPtr xmlAttr() const { return static_cast<xmlAttrPtr>(ptr_); }
    xmlNsPtr attrNsPtr() const { return attrNs_; }

    std::optional<std::string> name() const override;
    std::optional<std::string> stringValue() const override;
    void setStringValue(const std::string& value) override;
    std::optional<std::string> URI() const override;
    void setURI(const std::optional<std::string>& uri) override;
    void detach() override;
    YWHTMLNodePtr previousNode() override { return nullptr; }
    YWHTMLNodePtr nextNode() override { return nullptr; }

private:
    friend class YWHTMLElement;
    void freePrivateNs();
    // Once the attribute is on an element, its private declaration moves into
    // the element's list so the tree owns it.
    void adoptPrivateNs();
    xmlNsPtr attrNs_ = nullptr;
};

}  // namespace yw
