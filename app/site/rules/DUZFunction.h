#pragma once
// DUZFunction: a rule function. Its template text is expanded (variables,
// if and for blocks, [fn:name] calls of other site functions); the result may
// then be cut by a regex group, rewritten, defaulted, match-tested and passed
// through an inner function of the engine's function library.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/site/rules/DUZBaseRoot.h"
#include "app/site/rules/DUZRegexGroup.h"

namespace lunvex {

class DUZFunction : public DUZBaseRoot {
public:
    static constexpr int kMaxMarkerPasses = 20;
    static constexpr int kMaxNesting = 20;

    std::string className() const override { return "DUZFunction"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZBaseRoot"}; }

    std::optional<std::string> orgString;
    std::optional<std::string> repString;
    std::optional<std::string> defaultValue;
    std::optional<std::string> match;
    std::optional<std::string> innerFunction;
    std::optional<std::string> innerArg;
    pf::Value innerArgValue;
    std::optional<std::string> funName;
    std::shared_ptr<DUZRegexGroup> regexGroup = std::make_shared<DUZRegexGroup>();
    std::optional<std::string> replaceRegex;
    std::int64_t replacePosition = 0;
    std::int64_t replaceCapture = 1;
    std::optional<std::string> mismatch;
    std::optional<std::string> siteid;

    static std::shared_ptr<DUZFunction> functionWithElement(const pf::xml::ElementPtr& element,
                                                            const std::shared_ptr<QXSite>& site);
    // Runs a value that is a rule function string through a new function
    // (configured by the block first); any other value comes back unchanged.
    static pf::Value QXERunValue(const pf::Value& value, const std::function<void(DUZFunction&)>& config);

    pf::Value run();
    pf::Value innerRun();
    // Expands one template with the variables (markers first, then the engine).
    std::optional<std::string> handleRunValue(const pf::Value& value, const pf::Dictionary& variables);
    pf::Value runInnerFunction(const pf::Value& value) const;
    bool hasRegexHandle() const { return regexGroup && regexGroup->count() > 0; }
    bool isMatchedString(const pf::Value& value) const;
    // The template variables of a run.
    pf::Dictionary templateVariables() const;

    std::shared_ptr<DUZBaseRoot> copyNode() const override;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};

}  // namespace lunvex
