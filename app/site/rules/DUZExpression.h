#pragma once
// DUZExpression: which string a rule path takes from a node and how it is
// cleaned: a scope (attribute, text, markup, plain or rich text), a regex
// group of captures, a replacement, an inner function and a match test.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/site/rules/DUZBaseRoot.h"
#include "app/site/rules/DUZRegexGroup.h"
#include "app/site/rules/RuleInput.h"

namespace lunvex {

class DUZExpression : public DUZBaseRoot {
public:
    enum Scope : std::int64_t { Attr = 0, Text = 1, Html = 2, OnlyText = 3, Func = 4, AllText = 5, RichText = 6, AttrText = 7, Origin = 8 };

    std::string className() const override { return "DUZExpression"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZBaseRoot"}; }

    bool allowPartial = false;
    bool keyNocase = false;
    std::int64_t scope = 0;
    std::optional<std::string> express_key;
    std::optional<std::string> replaceRegex;
    std::int64_t replaceCapture = 1;
    std::int64_t replacePosition = 0;
    std::optional<std::string> repString;
    std::optional<std::string> orgString;
    std::optional<std::string> express_keyList;
    std::optional<std::string> name;
    std::shared_ptr<DUZRegexGroup> regexGroup = std::make_shared<DUZRegexGroup>();
    std::int64_t input = 1;
    std::optional<std::string> param;
    std::optional<std::string> match;
    std::optional<std::string> mismatch;
    std::optional<std::string> inlineName;
    std::optional<std::string> innerFunction;
    std::optional<std::string> innerArg;
    pf::Value innerArgValue;

    static std::shared_ptr<DUZExpression> expressWithElement(const pf::xml::ElementPtr& element);
    void initWithElement(const pf::xml::ElementPtr& element);
    static std::int64_t scopeCode(const std::string& word);

    bool hasRegexHandle() const { return regexGroup && regexGroup->count() > 0; }
    std::vector<std::string> express_keys() const;
    std::vector<std::string> innerKeys() const;

    // The full evaluation of a node or value (nil: the null value).
    pf::Value handelExpressAttrPart(const RuleInput& input, const RuleCancelBlock& cancel = nullptr,
                                    const RuleFilterBlock& filter = nullptr, const RuleNodeCallBack& callBack = nullptr);
    // Without the node step, for input strings.
    pf::Value handelExpressRegexPart(const pf::Value& value);
    std::optional<std::string> handelString(const std::string& text, const DUZRegexItem& item) const;
    pf::Value handleReuslt(const pf::Value& value);
    pf::Value handleReusltReplaceRegex(const pf::Value& value) const;
    pf::Value runInnerFunction(const pf::Value& value);
    bool isMatchedString(const pf::Value& value) const;
    // The value by scope (step 1 and 2).
    pf::Value valueByScope(const RuleInput& input, const RuleCancelBlock& cancel, const RuleFilterBlock& filter,
                           const RuleNodeCallBack& callBack) const;

    std::shared_ptr<DUZBaseRoot> copyNode() const override;
    std::shared_ptr<DUZExpression> copyExpression() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};

}  // namespace lunvex
