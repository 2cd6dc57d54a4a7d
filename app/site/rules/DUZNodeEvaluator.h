#pragma once
// DUZNodeEvaluator: applies rule paths to one node of an HTML or XML document
// in the rule language's evaluation order (function, static value, node
// search from the scope's start node, expression per node, choice, extend,
// text clean-up and match test). The site parsers build on it; conditions
// read their values through it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/HTML/HTMLNode.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/QXEStringResult.h"
#include "app/site/rules/RuleInput.h"
#include "foundation/error/Error.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class DUZPath;

class DUZNodeEvaluator : public DUZValueReader {
public:
    // The document (or any node standing in for it) and the node paths start at.
    DUZNodeEvaluator(yw::HTMLNodePtr document, yw::HTMLNodePtr current = nullptr);
    DUZNodeEvaluator(pf::xml::NodePtr document, pf::xml::NodePtr current = nullptr);

    // The value of a path: text, a number, a list of node values, or null.
    pf::Value evaluate(DUZPath& path);
    // The path's single text value, with its clean-up and match test.
    QXEStringResult stringResult(DUZPath& path);
    pf::Value getValueObjectFromPath(DUZPath& path) override;

    // Every path's text value under its name; the rule errors met (regex
    // searches out of time, oversized inputs, template cuts) go to *errors.
    // A path that fails leaves its field out; the other fields are still filled.
    pf::Dictionary fillFields(const std::vector<std::shared_ptr<DUZPath>>& paths, std::vector<pf::Error>* errors);

private:
    std::vector<RuleInput> searchNodes(DUZPath& path);
    pf::Value valueOfNode(DUZPath& path, const RuleInput& node);

    yw::HTMLNodePtr htmlDoc_, htmlCurrent_;
    pf::xml::NodePtr xmlDoc_, xmlCurrent_;
};

}  // namespace lunvex
