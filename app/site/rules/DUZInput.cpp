#include "app/site/rules/DUZInput.h"

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace duz_input_detail {
void registerClasses() { static const pf::CodingRegistration a("DUZInput", &DUZInput::initWithCoder); }
const bool kRegistered = (registerClasses(), true);

// Case-insensitive, null-aware equality of two optional texts.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && !b;
    return a->size() == b->size() && rules::lowered(*a) == rules::lowered(*b);
}
bool mentionsChangingVariable(const std::optional<std::string>& text) {
    if (!text) return false;
    for (const char* v : {".datetime", ".randomText", ".loadingpage"})
        if (text->find(v) != std::string::npos) return true;
    return false;
}
bool sameFunction(const std::shared_ptr<DUZFunction>& a, const std::shared_ptr<DUZFunction>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->funName == b->funName && a->orgString == b->orgString;
}
void putText(pf::Coder& c, const std::optional<std::string>& v, const char* key) {
    c.encodeObject(v ? pf::Value(*v) : pf::Value(), key);
}
}  // namespace duz_input_detail
}  // namespace

std::shared_ptr<DUZInput> DUZInput::inputWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    auto in = std::make_shared<DUZInput>();
    in->plainName = pathName(*element);
    in->nameValue = rules::attr(element, "namevalue");
    if (auto f = rules::attr(element, "namefunction"); f && site) in->nameFunction = site->getFunctionWithName(*f);
    in->rawValue = rules::attr(element, "value");
    in->force = rules::ruleBool(rules::attr(element, "force").value_or(""));
    if (auto e = rules::attr(element, "extend")) in->extend = rules::ruleInteger(*e);
    if (auto f = rules::attr(element, "function"); f && site) in->function = site->getFunctionWithName(*f);
    if (auto d = rules::attr(element, "default")) in->defaultValue = d;
    in->setSite(site);
    return in;
}

std::optional<std::string> DUZInput::name() const {
    if (nameValue) return rules::textOf(pathValueForString(pf::Value(*nameValue)));
    if (nameFunction) {
        updateFunctionParam(nameFunction.get());
        return rules::textOf(nameFunction->run());
    }
    return plainName;
}

pf::Value DUZInput::value() const {
    pf::Value candidate;
    if (function) {
        if (!function->site()) function->setSite(site());
        function->setBeto(beto());
        function->setThisBeto(thisBeto());
        function->setRunVariables(runVariables().snapshot());
        candidate = function->run();
    } else if (rawValue) {
        candidate = isFunctionString(pf::Value(*rawValue)) ? pathValueForString(pf::Value(*rawValue)) : pf::Value(*rawValue);
    }
    if (candidate.isNull() && defaultValue)
        candidate = isFunctionString(pf::Value(*defaultValue)) ? functionValueForString(*defaultValue) : pf::Value(*defaultValue);
    if (candidate.isNull()) return force ? pf::Value(std::string()) : pf::Value();
    return extendResult(candidate);
}

pf::Value DUZInput::extendResult(const pf::Value& value) const {
    if (value.isNumber()) return pf::Value(value.description());
    if (!value.isString()) return value;
    // The path's table of transformations is the same one.
    DUZPath p;
    p.extend = extend;
    if (extend == 1) return value;
    return p.extendResult(value);
}

bool DUZInput::isEqual(const DUZInput& o) const {
    using namespace duz_input_detail;
    if (o.className() != className()) return false;
    if (extend != o.extend || force != o.force) return false;
    if (!sameText(name(), o.name())) return false;
    if (defaultValue && o.defaultValue && *defaultValue == *o.defaultValue && isFunctionString(pf::Value(*defaultValue)) &&
        mentionsChangingVariable(defaultValue))
        return false;
    bool changing = rawValue && o.rawValue && *rawValue == *o.rawValue && isFunctionString(pf::Value(*rawValue)) &&
                    mentionsChangingVariable(rawValue);
    if (!changing && !sameText(rules::textOf(value()), rules::textOf(o.value()))) return false;
    if (!sameText(nameValue, o.nameValue)) return false;
    if (!sameFunction(function, o.function)) return false;
    if (!sameFunction(nameFunction, o.nameFunction)) return false;
    return true;
}

void DUZInput::setBeto(const pf::ObjectPtr& beto) {
    DUZBaseRoot::setBeto(beto);
    if (function) function->setBeto(beto);
    if (nameFunction) nameFunction->setBeto(beto);
}
void DUZInput::siteSetTo(const std::shared_ptr<QXSite>& site) {
    if (function) function->setSite(site);
    if (nameFunction) nameFunction->setSite(site);
}
void DUZInput::thisBetoSetTo(const pf::ObjectPtr& object) {
    if (function) function->setThisBeto(object);
    if (nameFunction) nameFunction->setThisBeto(object);
}
void DUZInput::resetPathVariables(const pf::Dictionary& variables) {
    if (function) function->setRunVariables(variables);
    if (nameFunction) nameFunction->setRunVariables(variables);
}

std::shared_ptr<DUZBaseRoot> DUZInput::copyNode() const {
    auto c = std::make_shared<DUZInput>();
    copyBaseInto(*c);
    c->plainName = name();
    c->rawValue = rawValue;
    c->nameValue = nameValue;
    c->defaultValue = defaultValue;
    c->function = function ? std::static_pointer_cast<DUZFunction>(function->copyNode()) : nullptr;
    c->nameFunction = nameFunction ? std::static_pointer_cast<DUZFunction>(nameFunction->copyNode()) : nullptr;
    c->force = force;
    c->extend = extend;
    c->setSite(site());
    return c;
}

std::shared_ptr<DUZInput> DUZInput::copyInput() const { return std::static_pointer_cast<DUZInput>(copyNode()); }

void DUZInput::encodeWithCoder(pf::Coder& c) const {
    using duz_input_detail::putText;
    DUZBaseRoot::encodeWithCoder(c);
    putText(c, name(), "name");
    if (rawValue) putText(c, rawValue, "value");
    else putText(c, rules::textOf(value()), "value");
    c.encodeObject(function ? pf::Value(function) : pf::Value(), "function");
    c.encodeBool(force, "force");
    c.encodeInteger(extend, "extend");
    putText(c, nameValue, "nameValue");
    c.encodeObject(nameFunction ? pf::Value(nameFunction) : pf::Value(), "nameFunction");
    putText(c, defaultValue, "defaultValue");
}

pf::ObjectPtr DUZInput::initWithCoder(pf::Coder& c) {
    auto in = std::make_shared<DUZInput>();
    in->decodeBase(c);
    in->plainName = c.decodeString("name");
    in->rawValue = c.decodeString("value");
    in->function = c.decodeObject("function").asObjectOf<DUZFunction>();
    in->force = c.decodeBool("force");
    if (c.containsValueForKey("extend")) in->extend = c.decodeInteger("extend");
    if (c.containsValueForKey("nameValue")) in->nameValue = c.decodeString("nameValue");
    if (c.containsValueForKey("nameFunction")) in->nameFunction = c.decodeObject("nameFunction").asObjectOf<DUZFunction>();
    if (c.containsValueForKey("defaultValue")) in->defaultValue = c.decodeString("defaultValue");
    return in;
}

}  // namespace lunvex
