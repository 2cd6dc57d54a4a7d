#pragma once
// Regex groups: up to twenty patterns, each with the capture group to take,
// joined by "and" (each step works on the previous result) or "or" (the
// first item that gives a result wins).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class DUZRegexItem : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "DUZRegexItem"; }
    std::string regex;
    std::int64_t capture = 1;

    bool equals(const DUZRegexItem& o) const { return capture == o.capture && regex == o.regex; }
    std::shared_ptr<DUZRegexItem> copyItem() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};

class DUZRegexGroup : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "DUZRegexGroup"; }
    std::optional<std::vector<std::shared_ptr<DUZRegexItem>>> items;
    std::int64_t regex_operate = 0;  // 1 and, 0 or

    // Always a group; empty (or) without pattern attributes.
    static std::shared_ptr<DUZRegexGroup> RegexGroupWithElement(const pf::xml::ElementPtr& element);
    std::size_t count() const { return items ? items->size() : 0; }
    void enumerateObjectsUsingBlock(
        const std::function<void(std::int64_t op, const DUZRegexItem& item, std::size_t index, bool last, bool& stop)>& block) const;
    bool equals(const DUZRegexGroup& o) const;
    std::shared_ptr<DUZRegexGroup> copyGroup() const;

    // One capture step of an item on a text (nullopt: no result).
    static std::optional<std::string> captureStep(const std::string& text, const DUZRegexItem& item);
    // The group applied to a text.
    std::optional<std::string> apply(const std::string& text) const;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};

}  // namespace lunvex
