#include "app/site/rules/DUZNodeEvaluator.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/PlainText.h"
#include "app/site/text/URLJoin.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

DUZNodeEvaluator::DUZNodeEvaluator(yw::HTMLNodePtr document, yw::HTMLNodePtr current)
    : htmlDoc_(std::move(document)), htmlCurrent_(current ? std::move(current) : htmlDoc_) {}
DUZNodeEvaluator::DUZNodeEvaluator(pf::xml::NodePtr document, pf::xml::NodePtr current)
    : xmlDoc_(std::move(document)), xmlCurrent_(current ? std::move(current) : xmlDoc_) {}

namespace {
namespace duz_node_evaluator_detail {
yw::HTMLNodePtr findHTMLChild(const yw::HTMLNodePtr& doc, const char* tag) {
    if (!doc) return nullptr;
    auto found = doc->s_nodesForXPath(std::string("//") + tag, true);
    return found && !found->empty() ? found->front() : nullptr;
}
std::string textOfInput(const RuleInput& in) {
    if (in.html) return in.html->allContents();
    if (in.xml) return in.xml->stringValue();
    return rules::textOf(in.value).value_or("");
}
}  // namespace duz_node_evaluator_detail
}  // namespace

std::vector<RuleInput> DUZNodeEvaluator::searchNodes(DUZPath& path) {
    using namespace duz_node_evaluator_detail;
    std::vector<RuleInput> out;
    std::string scope = path.scope().value_or("self");
    if (rules::hasPrefix(scope, "html")) scope = scope.substr(4);
    std::string xpath = path.xpath().value_or("");
    if (xpath.empty()) return out;
    if (htmlDoc_) {
        yw::HTMLNodePtr start = htmlCurrent_;
        if (scope == "doc") start = htmlDoc_;
        else if (scope == "body" || scope == "head") start = findHTMLChild(htmlDoc_, scope.c_str());
        else if (scope == "parent") start = htmlCurrent_ ? htmlCurrent_->parent() : nullptr;
        else if (scope == "next") start = htmlCurrent_ ? htmlCurrent_->nextSibling() : nullptr;
        else if (scope == "prev") start = htmlCurrent_ ? htmlCurrent_->previousSibling() : nullptr;
        else if (!scope.empty() && scope != "self" && scope != "last") start = findHTMLChild(htmlDoc_, "body");
        if (!start) return out;
        if (xpath == "./") {
            out.push_back(RuleInput::ofHTML(start));
            return out;
        }
        auto found = start->s_nodesForXPath(xpath, false);
        if (found)
            for (auto& n : *found) out.push_back(RuleInput::ofHTML(n));
    } else if (xmlDoc_) {
        pf::xml::NodePtr start = xmlCurrent_;
        if (scope == "doc") start = xmlDoc_;
        else if (scope == "parent") start = xmlCurrent_ ? xmlCurrent_->parent() : nullptr;
        else if (scope == "next") start = xmlCurrent_ ? xmlCurrent_->nextSibling() : nullptr;
        else if (scope == "prev") start = xmlCurrent_ ? xmlCurrent_->previousSibling() : nullptr;
        if (!start) return out;
        if (xpath == "./") {
            out.push_back(RuleInput::ofXML(start));
            return out;
        }
        auto found = start->nodesForXPath(xpath);
        if (found)
            for (auto& n : *found) out.push_back(RuleInput::ofXML(n));
    }
    if (path.isReverse()) std::reverse(out.begin(), out.end());
    return out;
}

pf::Value DUZNodeEvaluator::valueOfNode(DUZPath& path, const RuleInput& node) {
    if (path.expression) {
        auto tags = path.getFilterTags();
        RuleFilterBlock filter;
        if (tags)
            filter = [tags](const yw::HTMLNode& n, int depth, bool) { return isMatchQXFiltersTags(n.tagName(), *tags, depth); };
        return path.expression->handelExpressAttrPart(node, nullptr, filter, nullptr);
    }
    return pf::Value(duz_node_evaluator_detail::textOfInput(node));
}

pf::Value DUZNodeEvaluator::evaluate(DUZPath& path) {
    RuleContextScope context(path.siteIdentifier(), path.name.value_or(""));
    pf::Value value;
    if (path.function) {
        value = path.getPathStaticValue();
    } else {
        value = path.getPathStaticValue();
        if (value.isNull() && path.expression && path.expression->orgString && !path.expression->orgString->empty() &&
            path.expression->input == 1) {
            value = path.expression->handelExpressRegexPart(path.pathValueForString(pf::Value(*path.expression->orgString)));
        } else if (!value.isNull() && path.expression) {
            value = valueOfNode(path, RuleInput::ofValue(value));
        } else if (value.isNull()) {
            auto nodes = searchNodes(path);
            std::int64_t count = path.xpathNodesNumber;
            bool choose = count == 1 && (path.select || path.sort);
            std::vector<pf::Value> values;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (count > 0 && !choose && static_cast<std::int64_t>(i) >= count) break;
                pf::Value v = valueOfNode(path, nodes[i]);
                if (choose && path.select) {
                    auto t = rules::textOf(v);
                    if (!t || !rx_isMatched(*t, *path.select)) continue;
                    values.push_back(v);
                    break;
                }
                values.push_back(v);
            }
            if (choose && !path.select && path.sort && !values.empty()) {
                // Sorted by their texts: "ascending" (in any capitals) takes the first, anything else the last.
                std::stable_sort(values.begin(), values.end(), [](const pf::Value& a, const pf::Value& b) {
                    return rules::textOf(a).value_or("") < rules::textOf(b).value_or("");
                });
                value = rules::lowered(*path.sort) == "ascending" ? values.front() : values.back();
            } else if (count == 1 || values.size() == 1) {
                if (!values.empty()) value = values.front();
            } else if (!values.empty()) {
                std::string joined;
                for (auto& v : values) {
                    auto t = rules::textOf(v);
                    if (!t || t->empty()) continue;
                    if (!joined.empty()) joined += "\n";
                    joined += *t;
                }
                value = pf::Value(joined);
            }
        }
    }
    if (value.isNumber()) value = pf::Value(value.description());
    if (path.extend == 1 && value.isString() && path.base) {
        auto j = urlFromBaseUrlString(value.asString(), *path.base);
        value = j ? pf::Value(*j) : pf::Value();
    } else if (path.extend != 0) {
        value = path.extendResult(value);
    }
    return value;
}

QXEStringResult DUZNodeEvaluator::stringResult(DUZPath& path) {
    QXEStringResult result;
    pf::Value v = evaluate(path);
    RuleContextScope context(path.siteIdentifier(), path.name.value_or(""));
    std::string text = rules::textOf(v).value_or("");
    if (text.empty()) text = rules::textOf(path.getPathDefaultValue()).value_or("");
    if (path.rh_filter_ctl) text = yw::filterControlString(text);
    if (path.rh_trim) text = rules::trimmed(text);
    if (path.rh_plain_text() && (sitetext::haveHtmlTag(text) || sitetext::shouldHtmlDecode(text))) text = sitetext::qxe_convertToPlainText(text, true);
    if (path.isUrl) {
        text = rules::trimmed(text);
        if (!text.empty() && !rules::hasPrefix(text, "http") && path.base)
            if (auto j = urlFromBaseUrlString(text, *path.base)) text = *j;
    }
    bool notMatch = false;
    pf::Value tested = QXEValueString(text.empty() ? pf::Value() : pf::Value(text), path.match.value_or(""),
                                      path.mismatch.value_or(""), &notMatch);
    result.setNotMatch(notMatch);
    if (auto t = rules::textOf(tested)) text = *t;
    if (pf::text::length(text) > static_cast<std::int64_t>(std::min<std::uint64_t>(path.charMax, INT64_MAX)))
        text = pf::text::substring(text, 0, static_cast<std::int64_t>(path.charMax));
    result.setString(text);
    return result;
}

pf::Value DUZNodeEvaluator::getValueObjectFromPath(DUZPath& path) {
    auto r = stringResult(path);
    if (auto s = r.validString()) return pf::Value(*s);
    return pf::Value();
}

pf::Dictionary DUZNodeEvaluator::fillFields(const std::vector<std::shared_ptr<DUZPath>>& paths, std::vector<pf::Error>* errors) {
    pf::Dictionary out;
    for (const auto& p : paths) {
        if (!p || !p->name) continue;
        RuleErrorScope scope;
        auto r = stringResult(*p);
        if (errors)
            for (const auto& e : scope.errors()) errors->push_back(e);
        // A path whose search failed counts as not matched.
        if (!scope.empty()) continue;
        if (auto s = r.validString()) out.set(*p->name, pf::Value(*s));
    }
    return out;
}

}  // namespace lunvex
