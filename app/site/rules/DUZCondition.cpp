#include "app/site/rules/DUZCondition.h"

#include "app/site/rules/DUZPath.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/text/Utf16.h"
#include "app/site/rules/RuleRegex.h"

namespace lunvex {

namespace {
namespace duz_condition_detail {
void registerClasses() { static const pf::CodingRegistration a("DUZCondition", &DUZCondition::initWithCoder); }
const bool kRegistered = (registerClasses(), true);
bool isSet(const std::optional<std::string>& s) { return s && !s->empty(); }
}  // namespace duz_condition_detail
}  // namespace

std::shared_ptr<DUZCondition> DUZCondition::conditionWithElement(const pf::xml::ElementPtr& el,
                                                                 const std::shared_ptr<QXSite>& site) {
    if (!el) return nullptr;
    auto c = std::make_shared<DUZCondition>();
    c->setSite(site);
    c->name = pathName(*el);
    c->equal = rules::attr(el, "equal");
    c->match = rules::attr(el, "match");
    c->regexGroup = DUZRegexGroup::RegexGroupWithElement(el);
    c->contains = rules::attr(el, "contains");
    c->path = DUZPath::QXEObjectWithElement(el, site);
    return c;
}

std::shared_ptr<DUZCondition> DUZCondition::getConditionWithName(const pf::xml::ElementPtr& element, const std::string& name,
                                                                 const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    return conditionWithElement(subParsersConditionName(*element, name), site);
}

std::int64_t DUZCondition::operate() const { return path ? path->operate : 0; }
std::optional<std::string> DUZCondition::mismatch() const { return path ? path->mismatch : std::nullopt; }

bool DUZCondition::emValue(const std::optional<std::string>& value) const {
    using duz_condition_detail::isSet;
    auto equalTest = [&]() {
        const std::string& e = *equal;
        if (e == "notnull") return value && !value->empty();
        if (e == "notnil") return value.has_value();
        if (e == "nil") return !value.has_value();
        return value && *value == e;
    };
    auto matchTest = [&]() {
        if (!value || !qx_isMultiMatchedByRegex(*value, *match)) return false;
        auto mm = mismatch();
        if (isSet(mm) && qx_isMultiMatchedByRegex(*value, *mm)) return false;
        return true;
    };
    if (operate() == 1) {
        bool tested = false;
        if (isSet(contains)) {
            if (!value || value->find(*contains) == std::string::npos) return false;
            tested = true;
        }
        if (isSet(equal)) {
            if (!equalTest()) return false;
            tested = true;
        }
        if (!isSet(match)) return tested;
        return matchTest();
    }
    if (isSet(contains) && value && value->find(*contains) != std::string::npos) return true;
    if (isSet(equal)) return equalTest();
    if (!isSet(match)) return false;
    return matchTest();
}

bool DUZCondition::isInnerEqual(const pf::Value& v) const {
    using duz_condition_detail::isSet;
    std::optional<std::string> value;
    if (!v.isNull()) value = v.isString() ? v.asString() : v.description();
    if (!regexGroup || regexGroup->count() == 0) return emValue(value);
    bool answer = false;
    bool anyTest = isSet(match) || isSet(equal) || isSet(contains);
    for (auto& item : *regexGroup->items) {
        bool matched = value && rx_isMatched(*value, item->regex);
        if (matched && anyTest) {
            auto cap = rx_stringByMatching(*value, item->regex, item->capture);
            answer = emValue(cap);
        } else {
            answer = matched;
        }
        if (regexGroup->regex_operate == 0 && answer) break;
        if (regexGroup->regex_operate == 1 && !answer) break;
    }
    return answer;
}

bool DUZCondition::isEqual(DUZValueReader& parser) {
    using duz_condition_detail::isSet;
    bool hasXPath = path && path->storedXPath() && !path->storedXPath()->empty();
    if (!equal && !hasXPath && !match) return true;
    if (!path) return isInnerEqual(pf::Value());
    return isInnerEqual(parser.getValueObjectFromPath(*path));
}

void DUZCondition::siteSetTo(const std::shared_ptr<QXSite>& site) {
    if (path) path->setSite(site);
}

void DUZCondition::resetPathVariables(const pf::Dictionary& variables) {
    if (path) path->setRunVariables(variables);
}

std::shared_ptr<DUZBaseRoot> DUZCondition::copyNode() const {
    auto c = std::make_shared<DUZCondition>();
    copyBaseInto(*c);
    c->path = path ? std::static_pointer_cast<DUZPath>(path->copyNode()) : nullptr;
    c->equal = equal;
    c->name = name;
    c->match = match;
    c->contains = contains;
    c->regexGroup = regexGroup ? regexGroup->copyGroup() : nullptr;
    return c;
}

void DUZCondition::encodeWithCoder(pf::Coder& c) const {
    DUZBaseRoot::encodeWithCoder(c);
    auto text = [&](const std::optional<std::string>& v, const char* k) { c.encodeObject(v ? pf::Value(*v) : pf::Value(), k); };
    c.encodeObject(path ? pf::Value(path) : pf::Value(), "path");
    text(equal, "equal");
    text(match, "match");
    text(name, "name");
    text(contains, "contains");
    c.encodeObject(regexGroup ? pf::Value(regexGroup) : pf::Value(), "regexGroup");
}

pf::ObjectPtr DUZCondition::initWithCoder(pf::Coder& c) {
    auto cond = std::make_shared<DUZCondition>();
    cond->decodeBase(c);
    cond->path = c.decodeObject("path").asObjectOf<DUZPath>();
    cond->equal = c.decodeString("equal");
    cond->match = c.decodeString("match");
    cond->name = c.decodeString("name");
    if (c.containsValueForKey("contains")) cond->contains = c.decodeString("contains");
    if (c.containsValueForKey("regexGroup"))
        if (auto g = c.decodeObject("regexGroup").asObjectOf<DUZRegexGroup>()) cond->regexGroup = g;
    return cond;
}

}  // namespace lunvex
