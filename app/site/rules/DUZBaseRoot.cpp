#include "app/site/rules/DUZBaseRoot.h"

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/text/RuleFunctionStrings.h"

namespace lunvex {

void DUZBaseRoot::setSite(const std::shared_ptr<QXSite>& site) {
    auto current = site_.lock();
    bool changed = current != site || (!site && hasSite_);
    if (changed) {
        site_ = site;
        hasSite_ = site != nullptr;
        if (site) runnamespace_ = site->runnamespace;
        siteChangedTo(site);
    }
    siteSetTo(site);
}

pf::ObjectPtr DUZBaseRoot::thisBeto() const {
    if (thisIsSelf_) return std::const_pointer_cast<pf::Object>(weak_from_this().lock());
    return thisBeto_.lock();
}

void DUZBaseRoot::setThisBeto(const pf::ObjectPtr& object) {
    if (object != thisBeto()) {
        d_setThisBeto(object);
        thisBetoChangedTo(object);
    }
    thisBetoSetTo(object);
}

void DUZBaseRoot::d_setThisBeto(const pf::ObjectPtr& object) {
    thisIsSelf_ = false;
    thisBeto_ = object;
}

QXRunVariables& DUZBaseRoot::runVariables() const { return *runVariablesPtr(); }

std::shared_ptr<QXRunVariables> DUZBaseRoot::runVariablesPtr() const {
    if (!runVariables_) runVariables_ = std::make_shared<QXRunVariables>();
    return runVariables_;
}

void DUZBaseRoot::setRunVariables(const pf::Dictionary& variables) {
    if (runVariables().merge(variables) > 0) resetPathVariables(variables);
}

pf::Dictionary& DUZBaseRoot::others() {
    if (!others_) others_.emplace();
    return *others_;
}
const pf::Dictionary& DUZBaseRoot::others() const {
    if (!others_) others_.emplace();
    return *others_;
}

bool DUZBaseRoot::isFunctionString(const pf::Value& value) { return value.isString() && isQXEFunctionString(value.asString()); }

pf::Value DUZBaseRoot::pathValueForString(const pf::Value& value) const {
    if (isFunctionString(value)) return functionValueForString(value.asString());
    return value;
}

pf::Value DUZBaseRoot::functionValueForString(const std::string& text) const {
    auto fn = std::make_shared<DUZFunction>();
    fn->orgString = text;
    updateFunctionParam(fn.get());
    pf::Value result = fn->run();
    fn->setSite(nullptr);
    return result;
}

void DUZBaseRoot::updateFunctionParam(DUZBaseRoot* target) const {
    if (!target) return;
    target->setSite(site());
    target->setBeto(beto());
    target->setThisBeto(thisBeto());
    target->setRunVariables(runVariables().snapshot());
    target->setRunnamespace(runnamespace_);
}

std::string DUZBaseRoot::siteIdentifier() const {
    auto s = site();
    return s ? s->siteid : "";
}

std::shared_ptr<DUZBaseRoot> DUZBaseRoot::copyNode() const {
    auto copy = std::make_shared<DUZBaseRoot>();
    copyBaseInto(*copy);
    return copy;
}

void DUZBaseRoot::copyBaseInto(DUZBaseRoot& copy) const {
    copy.others_ = others();
    copy.runVariables().merge(runVariables().snapshot());
    copy.beto_ = beto_;
    copy.thisIsSelf_ = false;
    copy.thisBeto_ = thisBeto();
    copy.runnamespace_ = runnamespace_;
}

void DUZBaseRoot::encodeWithCoder(pf::Coder& coder) const {
    yw::encodeDictionary(coder, others(), "others");
    coder.encodeString(runnamespace_, "runnamespace");
}

void DUZBaseRoot::decodeBase(pf::Coder& coder) {
    if (coder.containsValueForKey("others"))
        if (auto d = yw::decodeDictionaryForKey(coder, "others"))
            for (const auto& [k, v] : *d) others().set(k, v);
    if (coder.containsValueForKey("runnamespace"))
        if (auto s = coder.decodeString("runnamespace")) runnamespace_ = *s;
}

}  // namespace lunvex
