#pragma once
// What a rule expression reads from: a plain value (text or number), a node
// of an HTML document or a node of an XML document.
#include <functional>
#include <string>

#include "YWKit/HTML/HTMLNode.h"
#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

struct RuleInput {
    pf::Value value;
    yw::HTMLNodePtr html;
    pf::xml::NodePtr xml;

    static RuleInput ofValue(pf::Value v) { return RuleInput{std::move(v), nullptr, nullptr}; }
    static RuleInput ofHTML(yw::HTMLNodePtr n) { return RuleInput{pf::Value(), std::move(n), nullptr}; }
    static RuleInput ofXML(pf::xml::NodePtr n) { return RuleInput{pf::Value(), nullptr, std::move(n)}; }
    bool isNode() const { return html != nullptr || xml != nullptr; }
};

// Blocks of the rich-text walk.
using RuleCancelBlock = std::function<bool()>;
// (node, depth, leaf) → leave the node's text out.
using RuleFilterBlock = std::function<bool(const yw::HTMLNode& node, int depth, bool leaf)>;
// (node, depth, leaf, probe, handled) → the text standing for the node when handled is set.
using RuleNodeCallBack = std::function<std::string(const yw::HTMLNode& node, int depth, bool leaf, bool probe, bool& handled)>;

}  // namespace lunvex
