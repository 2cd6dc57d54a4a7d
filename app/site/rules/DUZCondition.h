#pragma once
// DUZCondition: a yes-or-no test of a page: one value read through its own
// rule path, compared with a text, a substring, a pattern or a regex group.
#include <memory>
#include <optional>
#include <string>

#include "app/site/rules/DUZBaseRoot.h"
#include "app/site/rules/DUZRegexGroup.h"

namespace lunvex {

class DUZPath;

// What a condition asks of a parser: the value its path reads from the page.
class DUZValueReader {
public:
    virtual ~DUZValueReader() = default;
    virtual pf::Value getValueObjectFromPath(DUZPath& path) = 0;
};

class DUZCondition : public DUZBaseRoot {
public:
    std::string className() const override { return "DUZCondition"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZBaseRoot"}; }

    std::shared_ptr<DUZPath> path;
    std::optional<std::string> equal;
    std::optional<std::string> name;
    std::optional<std::string> match;
    std::optional<std::string> contains;
    std::shared_ptr<DUZRegexGroup> regexGroup = std::make_shared<DUZRegexGroup>();

    static std::shared_ptr<DUZCondition> conditionWithElement(const pf::xml::ElementPtr& element,
                                                              const std::shared_ptr<QXSite>& site);
    static std::shared_ptr<DUZCondition> getConditionWithName(const pf::xml::ElementPtr& element, const std::string& name,
                                                              const std::shared_ptr<QXSite>& site);
    std::int64_t operate() const;
    std::optional<std::string> mismatch() const;

    bool isEqual(DUZValueReader& parser);
    bool isInnerEqual(const pf::Value& value) const;
    bool emValue(const std::optional<std::string>& value) const;

    std::shared_ptr<DUZBaseRoot> copyNode() const override;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

protected:
    void siteSetTo(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

}  // namespace lunvex
