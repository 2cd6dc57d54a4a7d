// Path evaluation of the HTML rule parser: where a path's value comes from,
// how each node becomes a value, how several nodes are combined, and the
// path's final processing.
#include <algorithm>
#include <cstdio>
#include <map>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/site/parsers/BBSHTMLParser.h"
#include "app/site/parsers/BBSJSONParser.h"
#include "app/site/parsers/BBSXMLRuleParser.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/PlainText.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {
namespace bbs_html_path_detail {
void addDepends(pf::Array& into, const std::optional<pf::Array>& d) {
    if (d) into.insert(into.end(), d->begin(), d->end());
}
std::optional<pf::Array> nonEmpty(const pf::Array& a) {
    if (a.empty()) return std::nullopt;
    return a;
}
// Trimmed at both ends of white space and line breaks.
std::string trimmedText(const std::string& s) { return rules::trimmed(yw::trim(s)); }
}  // namespace bbs_html_path_detail
}  // namespace

std::optional<std::string> BBSHTMLParser::valideString(const BBSValue& v) {
    if (v.node || v.nodes) return std::nullopt;
    if (v.value.isNumber()) return v.value.description();
    if (v.value.isString()) return v.value.asString();
    return std::nullopt;
}

BBSValue BBSHTMLParser::getValueFromPath(DUZPath& path, const BBSResultCallBack& callBack) {
    if (innerHtmlParser && path.isHtmlScope()) return innerHtmlParser->getValueFromPath(path, callBack, true);
    return getValueFromPath(path, callBack, true);
}

pf::Value BBSHTMLParser::getValueObjectFromPath(DUZPath& path) {
    BBSValue v = getValueFromPath(path);
    if (v.node) return v.node->allContents();
    if (v.nodes) {
        pf::Array texts;
        for (auto& n : *v.nodes) texts.emplace_back(n->allContents());
        return texts;
    }
    return v.value;
}

BBSValue BBSHTMLParser::getValuesFromPath(DUZPath& path) {
    BBSValue v = getValueFromPath(path);
    if (v.isNull() || v.isList()) return v;
    if (v.node) return BBSValue::ofNodes({v.node});
    return BBSValue::ofValue(pf::Array{v.value});
}

std::optional<std::string> BBSHTMLParser::handleInline(const pf::Value&, const yw::HTMLNode&, bool&, bool, pf::Array&) {
    return std::nullopt;
}

pf::Value BBSHTMLParser::attributePart(DUZExpression& expression, DUZPath& path, const BBSValue& node, pf::Array& depends) {
    auto saved = currentNode_;
    pf::Value inlineObjects = path.inlineName ? pf::Value(*path.inlineName) : pf::Value();
    auto filterTags = path.getFilterTags();
    RuleFilterBlock filter = [filterTags](const yw::HTMLNode& n, int depth, bool) {
        return filterTags && isMatchQXFiltersTags(n.tagName(), *filterTags, depth);
    };
    RuleNodeCallBack callBack = [&, filterTags](const yw::HTMLNode& n, int depth, bool, bool prepare, bool& handled) -> std::string {
        if (filterTags && isMatchQXFiltersTags(n.tagName(), *filterTags, depth)) {
            handled = true;
            return std::string();
        }
        if (inlineObjects.isNull()) return std::string();
        auto keep = currentNode_;
        currentNode_ = yw::HTMLNode::initWithXMLNode(n.htmlNode());
        auto text = handleInline(inlineObjects, n, handled, prepare, depends);
        currentNode_ = keep;
        return text.value_or("");
    };
    RuleInput input = node.node ? RuleInput::ofHTML(node.node) : RuleInput::ofValue(node.value);
    pf::Value v = expression.handelExpressAttrPart(input, cancelParser, filter, callBack);
    currentNode_ = saved;
    return v;
}

void BBSHTMLParser::getValueFromPath(DUZPath& path, const BBSValue& x, const BBSNodeCallBack& k) {
    auto report = [&](const BBSValue& n, const BBSValue& v, const std::optional<pf::Array>& d, bool final, bool has) {
        if (k) k(n, v, d, final, has);
    };
    if (x.isNull()) {
        report(x, x, std::nullopt, false, true);
        return;
    }
    if (!canhandleObject(x)) {
        report(x, {}, std::nullopt, false, false);
        return;
    }
    if (x.node)
        if (auto ex = path.excludeXPaths()) handleExcludesNode(x.node, *ex);
    pf::Array depends;
    if (path.haveSubPath()) {
        BBSValue v = x;
        if (path.subExpression) v = BBSValue::ofValue(attributePart(*path.subExpression, path, x, depends));
        auto inner = getInnerParserForString(v, path);
        if (inner) {
            auto sub = path.getSubPath();
            if (!sub) return;
            auto saved = currentNode_;
            inner->getValueFromPath(*sub, [&](const BBSValue& n, const BBSValue& val, const std::optional<pf::Array>&) {
                report(n, val, bbs_html_path_detail::nonEmpty(depends), true, true);
            });
            currentNode_ = saved;
        } else {
            report(x, v, bbs_html_path_detail::nonEmpty(depends), false, true);
        }
        return;
    }
    BBSValue v = x;
    if (path.expression) v = BBSValue::ofValue(attributePart(*path.expression, path, x, depends));
    report(x, v, bbs_html_path_detail::nonEmpty(depends), false, true);
}

BBSValue BBSHTMLParser::getValueFromPath(DUZPath& path, const BBSResultCallBack& callBack, bool extendFlag) {
    using namespace bbs_html_path_detail;
    BBSValue value, node;
    pf::Array depends;
    bool reported = false;
    auto standard = [&](const BBSValue& n, const BBSValue& v, const std::optional<pf::Array>& d, bool final, bool has) {
        node = n;
        value = (!has && v.isNull()) ? n : v;
        if (final) {
            if (node.isNull()) node = value;
            if (callBack) callBack(node, value, d);
            reported = true;
        } else if (d && !value.isNull()) {
            addDepends(depends, d);
        }
    };
    bool done = false;
    if (path.function) {
        path.updateFunctionParam(path.function.get());
        path.function->setBeto(path.beto());
        value = BBSValue::ofValue(path.function->run());
        done = true;
    }
    if (!done) {
        value = BBSValue::ofValue(path.getPathStaticValue());
        auto& ex = path.expression;
        if (value.isNull() && ex && ex->orgString && !ex->orgString->empty() && ex->input == 1) {
            value = BBSValue::ofValue(ex->handelExpressRegexPart(path.pathValueForString(pf::Value(*ex->orgString))));
            done = true;
        } else if (!value.isNull()) {
            if (path.expression || path.subExpression) getValueFromPath(path, value, standard);
            done = true;
        } else if (!path.xpath()) {
            done = true;
        }
    }
    if (!done) {
        BBSValue base = getBaseNodesWithPath(path);
        bool subFields = path.htmlxpath || path.jsonXpath || path.xmlXpath;
        if (base.isNull() || (base.nodes && base.nodes->empty())) {
            value = {};
        } else if (base.nodes && !path.expression && !subFields) {
            value = base;
            lastNode = BBSValue::ofNode(currentNode_);
        } else if (base.nodes) {
            std::int64_t n = path.xpathNodesNumber;
            bool join = n < 1 && path.expression;
            std::vector<std::string> candidates;
            std::map<std::string, yw::HTMLNodePtr> byText;
            std::string joined;
            for (auto& t : *base.nodes) {
                std::optional<std::string> kept;
                getValueFromPath(path, BBSValue::ofNode(t), [&](const BBSValue& rn, const BBSValue& v, const std::optional<pf::Array>& d, bool,
                                                                bool has) {
                    if (v.isNull() || !has) return;
                    kept = valideString(v);
                    if (!kept && v.value.isNull()) return;
                    addDepends(depends, d);
                    lastNode = rn;
                });
                if (!kept) continue;
                const std::string& e = *kept;
                if (path.select) {
                    if (rx_isMatched(e, *path.select)) {
                        if (!byText.count(e)) candidates.push_back(e);
                        byText[e] = t;
                    }
                } else if (path.sort) {
                    if (!byText.count(e)) candidates.push_back(e);
                    byText[e] = t;
                }
                if (join) {
                    std::string s = trimmedText(e);
                    if (s.empty()) continue;
                    if (!joined.empty() && sitetext::richTextWrap(t->tagName())) joined += "\n";
                    joined += s;
                }
            }
            if (!candidates.empty()) {
                if (n == 1) {
                    std::string chosen;
                    if (path.sort) {
                        std::sort(candidates.begin(), candidates.end());
                        chosen = rules::lowered(*path.sort) == "ascending" ? candidates.front() : candidates.back();
                    } else {
                        chosen = candidates.front();
                    }
                    value = BBSValue::ofValue(chosen);
                    lastNode = BBSValue::ofNode(byText[chosen]);
                } else {
                    lastNode = BBSValue::ofNode(currentNode_);
                    value = base;
                }
            } else if (join) {
                value = BBSValue::ofValue(joined);
                lastNode = BBSValue::ofNode(currentNode_);
            } else {
                lastNode = BBSValue::ofNode(currentNode_);
                value = {};
            }
        } else if (canhandleObject(base)) {
            getValueFromPath(path, base, standard);
            lastNode = base;
        } else {
            pf::log::write("not parser object:" + base.value.description());
            value = {};
        }
    }
    if (value.isNull()) errorMsg = "[" + sourceFromURL.value_or("(null)") + "]解析结果为nil，无法解析" + path.xpath().value_or("(null)");
    if (!reported) {
        if (extendFlag) value = handleResult(value, path);
        if (node.isNull()) node = value;
        if (callBack) callBack(node, value, bbs_html_path_detail::nonEmpty(depends));
    }
    return value;
}

BBSValue BBSHTMLParser::handleResult(const BBSValue& v, DUZPath& path) {
    if (v.node || v.nodes) return v;
    pf::Value x = v.value;
    if (x.isNumber()) x = pf::Value(x.description());
    if (!x.isString()) return v;
    if (path.extend == 1) {
        auto j = addURLPath(x.asString(), path.base);
        return BBSValue::ofValue(j ? pf::Value(*j) : pf::Value());
    }
    return BBSValue::ofValue(path.extendResult(x));
}

std::shared_ptr<BBSHTMLParser> BBSHTMLParser::getInnerParserForString(const BBSValue& v, DUZPath& path) {
    if (!path.haveSubPath() || !v.value.isString()) return nullptr;
    // Values that hold documents nest only so deep; a deeper one is left as text.
    if (innerDepth >= kMaxInnerDepth) {
        pf::log::write("inner parser refused: nested more than " + std::to_string(kMaxInnerDepth) + " deep");
        return nullptr;
    }
    std::shared_ptr<BBSHTMLParser> p;
    if (path.htmlxpath && !path.htmlxpath->empty()) {
        p = getInnerHTMLParserForString(v.value.asString());
    } else if (path.jsonXpath && !path.jsonXpath->empty()) {
        auto j = std::make_shared<BBSJSONParser>();
        j->source = source;
        j->cancelParser = cancelParser;
        if (j->setString(v.value.asString())) p = j;
    } else if (path.xmlXpath && !path.xmlXpath->empty()) {
        auto x = std::make_shared<BBSXMLRuleParser>();
        x->source = source;
        x->cancelParser = cancelParser;
        if (x->setString(v.value.asString())) p = x;
    }
    if (p) p->innerDepth = innerDepth + 1;
    return p;
}

std::shared_ptr<BBSHTMLParser> BBSHTMLParser::getInnerHTMLParserForString(const std::string& text) {
    if (innerHtmlParser && innerHtmlParser->innerHtmlString == text) {
        if (innerHtmlParser->source != source) innerHtmlParser->source = source;
        return innerHtmlParser;
    }
    auto p = std::make_shared<BBSHTMLParser>();
    p->source = source;
    bool ok = p->setString(text);
    p->innerHtmlString = text;
    p->cancelParser = cancelParser;
    innerHtmlParser = ok ? p : nullptr;
    return innerHtmlParser;
}

}  // namespace lunvex
