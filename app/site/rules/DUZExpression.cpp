#include "app/site/rules/DUZExpression.h"

#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/ContentPackets.h"
#include "app/site/text/PlainText.h"
#include "app/site/text/RuleFunctionStrings.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {
namespace duz_expression_detail {
void registerClasses() { static const pf::CodingRegistration a("DUZExpression", &DUZExpression::initWithCoder); }
const bool kRegistered = (registerClasses(), true);

std::vector<std::string> splitKeys(const std::optional<std::string>& text) {
    if (!text) return {};
    if (text->find('|') != std::string::npos) return rules::splitText(*text, "|");
    return {*text};
}

std::optional<std::string> xmlText(const pf::xml::Node& node) { return yw::contents(node); }
}  // namespace duz_expression_detail
}  // namespace

std::int64_t DUZExpression::scopeCode(const std::string& word) {
    static const char* words[] = {"attr", "text", "html", "onlytext", "func", "alltext", "richtext", "attrtext", "origin"};
    for (std::int64_t i = 0; i < 9; ++i)
        if (word == words[i]) return i;
    return 0;
}

std::shared_ptr<DUZExpression> DUZExpression::expressWithElement(const pf::xml::ElementPtr& element) {
    if (!element) return nullptr;
    auto e = std::make_shared<DUZExpression>();
    e->initWithElement(element);
    return e;
}

void DUZExpression::initWithElement(const pf::xml::ElementPtr& el) {
    using rules::attr;
    name = attr(el, "name");
    express_key = attr(el, "key");
    express_keyList = attr(el, "keys");
    keyNocase = rules::ruleBool(attr(el, "nocase").value_or(""));
    allowPartial = rules::ruleBool(attr(el, "partial").value_or(""));
    if (auto v = attr(el, "input"); v && !v->empty()) input = rules::ruleBool(*v) ? 1 : 0;
    regexGroup = DUZRegexGroup::RegexGroupWithElement(el);
    if (auto v = attr(el, "match"); v && !v->empty()) match = v;
    if (auto v = attr(el, "mismatch"); v && !v->empty()) mismatch = v;
    std::string text = rules::elementText(*el);
    if (!text.empty()) orgString = text;
    else orgString = attr(el, "search");
    scope = scopeCode(attr(el, "scope").value_or(""));
    if (auto v = attr(el, "rep_capture")) replaceCapture = rules::ruleInteger(*v);
    if (auto v = attr(el, "rep_position")) replacePosition = rules::ruleInteger(*v);
    replaceRegex = attr(el, "rep_regex");
    repString = attr(el, "rep_target");
    if (auto v = attr(el, "param")) param = v;
    inlineName = attr(el, "inline");
    innerFunction = attr(el, "innerfunction");
    innerArg = attr(el, "innerarg");
}

std::vector<std::string> DUZExpression::express_keys() const {
    return duz_expression_detail::splitKeys(express_keyList ? express_keyList : express_key);
}
std::vector<std::string> DUZExpression::innerKeys() const { return duz_expression_detail::splitKeys(express_keyList); }

pf::Value DUZExpression::valueByScope(const RuleInput& in, const RuleCancelBlock& cancel, const RuleFilterBlock& filter,
                                      const RuleNodeCallBack& callBack) const {
    if (!in.isNode()) {
        auto text = rules::textOf(in.value);
        if (!text) return pf::Value();
        if (scope == AllText || scope == RichText) return pf::Value(sitetext::standPlainParagraphsText(*text));
        return pf::Value(*text);
    }
    if (scope < 0 || scope > 8 || scope == Func) {
        pf::log::write("表达式attr错误");
        return pf::Value();
    }
    if (in.html) {
        const yw::HTMLNode& node = *in.html;
        auto attrValue = [&]() -> std::optional<std::string> {
            for (const auto& key : express_keys()) {
                std::optional<std::string> v =
                    allowPartial ? node.getAttributeNamed(key, true, keyNocase) : node.getAttributeNamed(key);
                if (v) {
                    if (v->find('%') != std::string::npos)
                        if (auto decoded = yw::qx_stringByReplacingPercentEscapesUsingEncoding(*v)) return decoded;
                    return v;
                }
            }
            return std::nullopt;
        };
        switch (scope) {
            case Attr: {
                auto v = attrValue();
                return v ? pf::Value(*v) : pf::Value();
            }
            case AttrText: {
                auto v = attrValue();
                return pf::Value(v ? *v : node.allContents());
            }
            case Text: return pf::Value(node.allContents());
            case Html:
            case Origin: {
                auto v = node.expandHTMLString();
                return v ? pf::Value(*v) : pf::Value();
            }
            case OnlyText: {
                auto v = node.onlyNodeContents();
                if (!v) {
                    auto first = node.firstChild();
                    if (first) v = first->allContents();
                }
                return v ? pf::Value(*v) : pf::Value();
            }
            case AllText: return pf::Value(node.allTextContents(false));
            case RichText: {
                bool callbackMode = false;
                if (callBack) {
                    bool handled = false;
                    callBack(node, 0, false, true, handled);
                    callbackMode = handled;
                }
                if (callbackMode) {
                    return pf::Value(node.allTextContents(
                        false, [](const std::string&, const std::string& line) { return line; }, cancel,
                        [&](const yw::HTMLNode& n, int depth, bool leaf, bool& handled) {
                            return callBack(n, depth, leaf, false, handled);
                        }));
                }
                return pf::Value(node.allTextContents(
                    false,
                    [](const std::string& built, const std::string& line) {
                        if (built.empty() && rules::hasPrefix(line, QXEPacketPrefix())) return "\n" + line;
                        return line;
                    },
                    cancel,
                    [&](const yw::HTMLNode& n, int depth, bool leaf, bool& handled) -> std::string {
                        std::string tag = rules::lowered(n.tagName());
                        if (tag == "script" || tag == "style" || (filter && filter(n, depth, leaf))) handled = true;
                        return "";
                    }));
            }
            default: return pf::Value();
        }
    }
    const pf::xml::Node& node = *in.xml;
    auto attrValue = [&]() -> std::optional<std::string> {
        if (node.kind() != pf::xml::Kind::Element) return std::nullopt;
        const auto& el = static_cast<const pf::xml::Element&>(node);
        for (const auto& key : express_keys()) {
            pf::xml::NodePtr a = allowPartial ? yw::attributeForName(el, key, true) : el.attributeForName(key);
            if (a) return a->stringValue();
        }
        return std::nullopt;
    };
    auto text = [&]() -> pf::Value {
        auto v = duz_expression_detail::xmlText(node);
        return v ? pf::Value(*v) : pf::Value();
    };
    switch (scope) {
        case Attr: {
            auto v = attrValue();
            return v ? pf::Value(*v) : pf::Value();
        }
        case AttrText: {
            auto v = attrValue();
            return v ? pf::Value(*v) : text();
        }
        case Text:
        case OnlyText: return text();
        case Html: {
            auto v = yw::rawContents(node);
            return v ? pf::Value(*v) : pf::Value();
        }
        case AllText:
        case RichText: {
            auto v = duz_expression_detail::xmlText(node);
            return v ? pf::Value(sitetext::standPlainParagraphsText(*v)) : pf::Value();
        }
        case Origin: return pf::Value(node.stringValue());
        default: return pf::Value();
    }
}

pf::Value DUZExpression::handelExpressAttrPart(const RuleInput& in, const RuleCancelBlock& cancel, const RuleFilterBlock& filter,
                                               const RuleNodeCallBack& callBack) {
    return handelExpressRegexPart(valueByScope(in, cancel, filter, callBack));
}

std::optional<std::string> DUZExpression::handelString(const std::string& text, const DUZRegexItem& item) const {
    return DUZRegexGroup::captureStep(text, item);
}

pf::Value DUZExpression::handelExpressRegexPart(const pf::Value& value) {
    pf::Value v = value;
    if (hasRegexHandle()) {
        if (auto text = rules::textOf(v)) {
            auto r = regexGroup->apply(*text);
            v = r ? pf::Value(*r) : pf::Value();
        }
    }
    v = handleReuslt(v);
    bool notMatch = false;
    return QXEValueString(v, match.value_or(""), mismatch.value_or(""), &notMatch);
}

pf::Value DUZExpression::handleReuslt(const pf::Value& value) {
    pf::Value v = handleReusltReplaceRegex(value);
    if (v.isNull()) return v;
    return runInnerFunction(v);
}

pf::Value DUZExpression::handleReusltReplaceRegex(const pf::Value& value) const {
    if (!value.isString() || !replaceRegex) return value;
    auto r = qx_stringByReplacingOccurrencesOfRegex(value.asString(), *replaceRegex, replaceCapture, replacePosition,
                                                    repString.value_or(""));
    return r ? pf::Value(*r) : pf::Value();
}

pf::Value DUZExpression::runInnerFunction(const pf::Value& value) {
    pf::Value v = value;
    if (v.isNumber()) v = pf::Value(v.description());
    if (!v.isString()) return v;
    innerArgValue = DUZFunction::QXERunValue(innerArg ? pf::Value(*innerArg) : pf::Value(), [this](DUZFunction& fn) {
        fn.setSite(site());
        fn.setBeto(beto());
        fn.setThisBeto(thisBeto());
        fn.setRunVariables(runVariables().snapshot());
    });
    return RunArgA(v, innerArgValue, innerFunction, orgString.value_or(""));
}

bool DUZExpression::isMatchedString(const pf::Value& value) const {
    if (!hasRegexHandle()) return false;
    auto text = rules::textOf(value);
    if (!text) return false;
    auto r = regexGroup->apply(*text);
    return r && !r->empty();
}

std::shared_ptr<DUZExpression> DUZExpression::copyExpression() const {
    auto c = std::make_shared<DUZExpression>();
    copyBaseInto(*c);
    c->allowPartial = allowPartial;
    c->keyNocase = keyNocase;
    c->scope = scope;
    c->express_key = express_key;
    c->replaceRegex = replaceRegex;
    c->replaceCapture = replaceCapture;
    c->replacePosition = replacePosition;
    c->repString = repString;
    c->orgString = orgString;
    c->express_keyList = express_keyList;
    c->name = name;
    c->regexGroup = regexGroup ? regexGroup->copyGroup() : nullptr;
    c->input = input;
    c->param = param;
    c->match = match;
    c->mismatch = mismatch;
    c->inlineName = inlineName;
    c->innerFunction = innerFunction;
    c->innerArg = innerArg;
    c->innerArgValue = innerArgValue;
    return c;
}

std::shared_ptr<DUZBaseRoot> DUZExpression::copyNode() const { return copyExpression(); }

namespace {
namespace duz_expression_detail {
void putText(pf::Coder& c, const std::optional<std::string>& v, const char* key) {
    c.encodeObject(v ? pf::Value(*v) : pf::Value(), key);
}
std::optional<std::string> getText(pf::Coder& c, const char* key) { return c.decodeString(key); }
}  // namespace duz_expression_detail
}  // namespace

void DUZExpression::encodeWithCoder(pf::Coder& c) const {
    using duz_expression_detail::putText;
    DUZBaseRoot::encodeWithCoder(c);
    c.encodeInteger(scope, "scope");
    c.encodeInteger(input, "input");
    putText(c, express_key, "express_key");
    putText(c, express_keyList, "express_keys");
    c.encodeBool(allowPartial, "allowPartial");
    c.encodeBool(keyNocase, "keyNocase");
    putText(c, match, "match");
    c.encodeInteger(replaceCapture, "replaceCapture");
    c.encodeInteger(replacePosition, "replacePosition");
    putText(c, replaceRegex, "replaceRegex");
    putText(c, repString, "repString");
    putText(c, orgString, "orgString");
    putText(c, param, "param");
    putText(c, name, "name");
    putText(c, inlineName, "inlineName");
    c.encodeObject(regexGroup ? pf::Value(regexGroup) : pf::Value(), "regexGroup");
    putText(c, mismatch, "mismatch");
    putText(c, innerFunction, "innerFunction");
    putText(c, innerArg, "innerArg");
    c.encodeObject(innerArgValue, "innerArgValue");
}

pf::ObjectPtr DUZExpression::initWithCoder(pf::Coder& c) {
    using duz_expression_detail::getText;
    auto e = std::make_shared<DUZExpression>();
    e->decodeBase(c);
    e->scope = c.decodeInteger("scope");
    e->express_key = getText(c, "express_key");
    auto has = [&](const char* k) { return c.containsValueForKey(k); };
    if (has("input")) e->input = c.decodeInteger("input");
    if (has("express_keys")) e->express_keyList = getText(c, "express_keys");
    if (has("allowPartial")) e->allowPartial = c.decodeBool("allowPartial");
    if (has("keyNocase")) e->keyNocase = c.decodeBool("keyNocase");
    if (has("match")) e->match = getText(c, "match");
    if (has("replaceCapture")) e->replaceCapture = c.decodeInteger("replaceCapture");
    if (has("replacePosition")) e->replacePosition = c.decodeInteger("replacePosition");
    if (has("replaceRegex")) e->replaceRegex = getText(c, "replaceRegex");
    if (has("repString")) e->repString = getText(c, "repString");
    if (has("orgString")) e->orgString = getText(c, "orgString");
    if (has("param")) e->param = getText(c, "param");
    if (has("name")) e->name = getText(c, "name");
    if (has("inlineName")) e->inlineName = getText(c, "inlineName");
    if (has("regexGroup"))
        if (auto g = c.decodeObject("regexGroup").asObjectOf<DUZRegexGroup>()) e->regexGroup = g;
    if (has("mismatch")) e->mismatch = getText(c, "mismatch");
    if (has("innerFunction")) e->innerFunction = getText(c, "innerFunction");
    if (has("innerArg")) e->innerArg = getText(c, "innerArg");
    if (has("innerArgValue")) e->innerArgValue = c.decodeObject("innerArgValue");
    if (!e->hasRegexHandle()) {
        // The older form: one pattern under "express_regex" with its "capture".
        auto legacy = getText(c, "express_regex");
        if (legacy && !legacy->empty()) {
            auto item = std::make_shared<DUZRegexItem>();
            item->regex = *legacy;
            item->capture = c.decodeInteger("capture");
            e->regexGroup = std::make_shared<DUZRegexGroup>();
            e->regexGroup->items = std::vector<std::shared_ptr<DUZRegexItem>>{item};
            e->regexGroup->regex_operate = 0;
        }
    }
    return e;
}

}  // namespace lunvex
