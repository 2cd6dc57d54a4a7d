#pragma once
// YWHTMLInvalidNode: a handle on nothing; what plain construction gives.
#include "YWKit/HTML/YWHTMLNode.h"

namespace yw {

// Answers every query with nothing.
class YWHTMLInvalidNode : public YWHTMLNode {
public:
    YWHTMLInvalidNode() : YWHTMLNode(nullptr, nullptr) {}
    int kind() const override { return 0; }
    std::optional<std::string> name() const override { return std::nullopt; }
    void setName(const std::string&) override {}
    std::optional<std::string> stringValue() const override { return std::nullopt; }
    void setStringValue(const std::string&) override {}
    std::size_t index() const override { return 0; }
    std::size_t level() const override { return 0; }
    std::optional<std::string> localName() const override { return std::nullopt; }
    std::string prefix() const override { return ""; }
    std::optional<std::string> URI() const override { return std::nullopt; }
    void setURI(const std::optional<std::string>&) override {}
    std::shared_ptr<YWHTMLDocument> rootDocument() override { return nullptr; }
    YWHTMLNodePtr parent() override { return nullptr; }
    std::size_t childCount() const override { return 0; }
    std::optional<YWHTMLNodeList> children() override { return YWHTMLNodeList{}; }
    YWHTMLNodePtr childAtIndex(std::size_t) override { return nullptr; }
    YWHTMLNodePtr previousSibling() override { return nullptr; }
    YWHTMLNodePtr nextSibling() override { return nullptr; }
    YWHTMLNodePtr previousNode() override { return nullptr; }
    YWHTMLNodePtr nextNode() override { return nullptr; }
    void detach() override {}
    std::string HTMLStringWithOptions(unsigned long) const override { return ""; }
    YWHTMLNodePtr copy() const override { return nullptr; }
    std::string XPath() const override { return ""; }
};

}  // namespace yw
