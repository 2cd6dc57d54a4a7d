#include "app/site/rules/DUZFunction.h"

#include "app/site/center/QXSite.h"
#include "app/site/rules/QXEVariables.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/RuleTemplate.h"
#include "app/site/rules/SiteDocument.h"
#include "app/site/text/RuleFunctionStrings.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
namespace duz_function_detail {
void registerClasses() { static const pf::CodingRegistration a("DUZFunction", &DUZFunction::initWithCoder); }
const bool kRegistered = (registerClasses(), true);

// The budget of one outermost run: nested [fn:] runs share it, so a chain of
// functions that call themselves ends with an error instead of running away.
struct RunBudget {
    int depth = 0;
    int calls = 0;
    bool aborted = false;
};
thread_local RunBudget tlsBudget;
constexpr int kMaxCallsPerRun = 500;

struct DepthGuard {
    DepthGuard() {
        if (tlsBudget.depth == 0) tlsBudget = RunBudget{};
        ++tlsBudget.depth;
    }
    ~DepthGuard() { --tlsBudget.depth; }
};

void abortRun(const std::string& why) {
    if (tlsBudget.aborted) return;
    tlsBudget.aborted = true;
    RuleErrorScope::report(pf::Error::make(kRuleErrorDomain, kRuleErrorTemplateLimit, why));
}

bool textMatches(const std::string& text, const char* pattern) { return rx_isMatched(text, pattern); }

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    std::size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
    return s;
}
}  // namespace duz_function_detail
}  // namespace

std::shared_ptr<DUZFunction> DUZFunction::functionWithElement(const pf::xml::ElementPtr& el, const std::shared_ptr<QXSite>& site) {
    using rules::attr;
    if (!el) return nullptr;
    auto f = std::make_shared<DUZFunction>();
    f->setSite(site);
    std::string text = rules::elementText(*el);
    f->orgString = text;
    if (text.empty())
        if (auto s = attr(el, "search"); s && !s->empty()) f->orgString = s;
    f->funName = pathName(*el);
    f->match = attr(el, "match");
    if (auto v = attr(el, "mismatch"); v && !v->empty()) f->mismatch = v;
    f->defaultValue = attr(el, "default");
    f->innerFunction = attr(el, "innerfunction");
    if (!f->innerFunction) f->innerFunction = attr(el, "innerFunction");
    f->innerArg = attr(el, "innerarg");
    f->replaceRegex = attr(el, "rep_regex");
    f->repString = attr(el, "replace");
    if (auto v = attr(el, "rep_capture")) f->replaceCapture = rules::ruleInteger(*v);
    if (auto v = attr(el, "rep_position")) f->replacePosition = rules::ruleInteger(*v);
    f->regexGroup = DUZRegexGroup::RegexGroupWithElement(el);
    return f;
}

pf::Value DUZFunction::QXERunValue(const pf::Value& value, const std::function<void(DUZFunction&)>& config) {
    if (!value.isString() || !isQXEFunctionString(value.asString())) return value;
    auto fn = std::make_shared<DUZFunction>();
    if (config) config(*fn);
    fn->orgString = value.asString();
    pf::Value result = fn->run();
    fn->setSite(nullptr);
    return result;
}

pf::Dictionary DUZFunction::templateVariables() const {
    pf::Dictionary vars;
    auto s = site();
    if (s && s->variables) {
        vars.set("Variables", pf::Value(s->variables));
        vars.set("global", pf::Value(s->variables));
    }
    if (s) vars.set("Site", pf::Value(s));
    if (auto b = beto()) vars.set("self", pf::Value(b));
    vars.set("string", pf::Value(std::string()));
    if (auto t = thisBeto()) vars.set("this", pf::Value(t));
    for (const auto& [k, v] : runVariables().snapshot()) {
        if (k == "self" || k == "Variables" || k == "Site" || k == "global" || k == "this") continue;
        vars.set(k, v);
    }
    const std::string text = orgString.value_or("");
    if (s && duz_function_detail::textMatches(text, "\\{\\{\\s*sgvariables\\.")) {
        if (auto g = s->runGlobalObject(runnamespace())) vars.set("sgvariables", pf::Value(g->copyVariables()));
    }
    if (duz_function_detail::textMatches(text, "\\{\\{\\s*sgstorage\\.")) {
        std::string id = siteid.value_or(s ? s->siteid : "");
        pf::Value stored;
        if (s && !id.empty() && !runnamespace().empty()) stored = s->getGlobalStorageObject(id, runnamespace());
        if (stored.isNull()) {
            pf::log::write("func 异常[sgstorage]");
            stored = pf::Value(pf::Dictionary());
        }
        vars.set("sgstorage", stored);
    }
    return vars;
}

std::optional<std::string> DUZFunction::handleRunValue(const pf::Value& value, const pf::Dictionary& variables) {
    using namespace duz_function_detail;
    std::string text;
    if (value.isString()) text = value.asString();
    else if (value.isNumber()) text = value.description();
    else return std::nullopt;

    static const char* kMarker = "\\[fn:([a-zA-Z0-9_]+)\\]";
    int passes = 0;
    while (!tlsBudget.aborted) {
        std::u16string u = pf::text::toUtf16(text);
        auto m = rx_firstMatch(u, kMarker);
        if (!m) break;
        if (passes >= kMaxMarkerPasses) {
            pf::log::write("mathced max count " + std::to_string(kMaxMarkerPasses));
            break;
        }
        ++passes;
        std::string marker = rx_rangeText(u, *m, 0);
        std::string fname = rx_rangeText(u, *m, 1);
        auto s = site();
        auto fn = s ? s->getFunctionWithName(fname) : nullptr;
        if (!fn) continue;
        fn->setBeto(beto());
        fn->setRunVariables(runVariables().snapshot());
        pf::Value r = fn->run();
        text = replaceAll(text, marker, rules::textOf(r).value_or(""));
        if (text.size() > RuleTemplate::kMaxOutputBytes) {
            abortRun("function expansion stopped at 1 MB: " + funName.value_or(marker));
            text.resize(RuleTemplate::kMaxOutputBytes);
            break;
        }
    }
    std::string out = RuleTemplate::parse(text)->render(variables);
    if (out.empty()) return std::nullopt;
    return out;
}

pf::Value DUZFunction::innerRun() {
    using namespace duz_function_detail;
    DepthGuard guard;
    if (tlsBudget.aborted) return pf::Value();
    if (tlsBudget.depth > kMaxNesting || ++tlsBudget.calls > kMaxCallsPerRun) {
        abortRun("function calls nested too deeply or too often: " + funName.value_or(orgString.value_or("")));
        return pf::Value();
    }
    RuleContextScope context(siteIdentifier(), funName.value_or(""));
    const std::string text = orgString.value_or("");
    if (!beto() && (textMatches(text, "\\{\\{\\s*self\\.") || textMatches(text, "\\{\\{\\s*\\S*\\s+self\\.")))
        return pf::Value();
    if (!site() && (textMatches(text, "\\{\\{\\s*Site\\.") || textMatches(text, "\\{\\{\\s*\\S*\\s+Site\\.")))
        return pf::Value();
    pf::Dictionary vars = templateVariables();
    std::optional<std::string> value = handleRunValue(orgString ? pf::Value(*orgString) : pf::Value(), vars);
    if (value && hasRegexHandle()) value = regexGroup->apply(*value);
    if (value && repString) {
        auto rep = handleRunValue(pf::Value(*repString), vars);
        if (rep && replaceRegex) value = qx_stringByReplacingOccurrencesOfRegex(*value, *replaceRegex, replaceCapture, replacePosition, *rep);
    }
    if ((!value || value->empty()) && defaultValue && !defaultValue->empty()) value = handleRunValue(pf::Value(*defaultValue), vars);
    if (value) {
        if (innerArg && !innerArg->empty()) {
            auto a = handleRunValue(pf::Value(*innerArg), vars);
            innerArgValue = a ? pf::Value(*a) : pf::Value();
        } else {
            innerArgValue = pf::Value();
        }
    }
    pf::Value result = value ? pf::Value(*value) : pf::Value();
    if (match) {
        bool notMatch = false;
        pf::Value tested = QXEValueString(result, *match, mismatch.value_or(""), &notMatch);
        if (notMatch) {
            pf::log::write("function[" + funName.value_or("") + "] searchkey=[" + text + "],value=[" + text + "] result:" +
                           value.value_or("(null)") + " not match:" + *match + ",mismatch:" + mismatch.value_or("(null)"));
            result = pf::Value();
        } else {
            result = tested;
        }
    }
    if (result.isString() && rules::hasPrefix(result.asString(), "{{") && rules::hasSuffix(result.asString(), "}}"))
        pf::log::write("异常");
    return result;
}

pf::Value DUZFunction::run() { return runInnerFunction(innerRun()); }

pf::Value DUZFunction::runInnerFunction(const pf::Value& value) const {
    pf::Value v = value;
    if (v.isNumber()) v = pf::Value(v.description());
    if (!v.isString()) return v;
    return RunArgA(v, innerArgValue, innerFunction, orgString.value_or(""));
}

bool DUZFunction::isMatchedString(const pf::Value& value) const {
    if (!hasRegexHandle()) return false;
    auto t = rules::textOf(value);
    if (!t) return false;
    auto r = regexGroup->apply(*t);
    return r && !r->empty();
}

std::shared_ptr<DUZBaseRoot> DUZFunction::copyNode() const {
    auto c = std::make_shared<DUZFunction>();
    copyBaseInto(*c);
    c->setSite(site());
    c->orgString = orgString;
    c->repString = repString;
    c->defaultValue = defaultValue;
    c->match = match;
    c->innerFunction = innerFunction;
    c->innerArg = innerArg;
    c->innerArgValue = innerArgValue;
    c->funName = funName;
    c->regexGroup = regexGroup ? regexGroup->copyGroup() : nullptr;
    c->replaceRegex = replaceRegex;
    c->replacePosition = replacePosition;
    c->replaceCapture = replaceCapture;
    c->mismatch = mismatch;
    c->siteid = siteid;
    return c;
}

void DUZFunction::encodeWithCoder(pf::Coder& c) const {
    auto text = [&](const std::optional<std::string>& v, const char* k) { c.encodeObject(v ? pf::Value(*v) : pf::Value(), k); };
    DUZBaseRoot::encodeWithCoder(c);
    text(replaceRegex, "replaceRegex");
    text(orgString, "orgString");
    text(repString, "repString");
    c.encodeInteger(replaceCapture, "replaceCapture");
    c.encodeInteger(replacePosition, "replacePosition");
    text(defaultValue, "default");
    text(match, "match");
    text(innerFunction, "innerFunction");
    text(innerArg, "innerArg");
    c.encodeObject(innerArgValue, "innerArgValue");
    text(funName, "funName");
    c.encodeObject(regexGroup ? pf::Value(regexGroup) : pf::Value(), "regexGroup");
    text(mismatch, "mismatch");
    text(siteid, "siteid");
}

pf::ObjectPtr DUZFunction::initWithCoder(pf::Coder& c) {
    auto f = std::make_shared<DUZFunction>();
    f->decodeBase(c);
    auto has = [&](const char* k) { return c.containsValueForKey(k); };
    f->replaceRegex = c.decodeString("replaceRegex");
    f->orgString = c.decodeString("orgString");
    if (!f->orgString || f->orgString->empty())
        if (auto old = c.decodeString("matchString"); old && !old->empty()) f->orgString = old;
    f->repString = c.decodeString("repString");
    f->replaceCapture = c.decodeInteger("replaceCapture");
    if (has("position")) f->replacePosition = c.decodeInteger("position");
    else if (has("replacePosition")) f->replacePosition = c.decodeInteger("replacePosition");
    if (has("default")) f->defaultValue = c.decodeString("default");
    if (has("match")) f->match = c.decodeString("match");
    if (has("innerFunction")) f->innerFunction = c.decodeString("innerFunction");
    if (has("innerArg")) f->innerArg = c.decodeString("innerArg");
    if (has("innerArgValue")) f->innerArgValue = c.decodeObject("innerArgValue");
    if (has("funName")) f->funName = c.decodeString("funName");
    if (has("regexGroup"))
        if (auto g = c.decodeObject("regexGroup").asObjectOf<DUZRegexGroup>()) f->regexGroup = g;
    if (has("mismatch")) f->mismatch = c.decodeString("mismatch");
    if (has("siteid")) f->siteid = c.decodeString("siteid");
    if (!f->hasRegexHandle()) {
        if (auto legacy = c.decodeString("regex"); legacy && !legacy->empty()) {
            auto item = std::make_shared<DUZRegexItem>();
            item->regex = *legacy;
            item->capture = c.decodeInteger("capture");
            f->regexGroup = std::make_shared<DUZRegexGroup>();
            f->regexGroup->items = std::vector<std::shared_ptr<DUZRegexItem>>{item};
        }
    }
    return f;
}

}  // namespace lunvex
