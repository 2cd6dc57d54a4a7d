#include "app/site/center/QXSite.h"

#include "app/site/objects/QXEObject.h"
#include "app/site/parsers/BBSJSONParser.h"
#include "app/site/parsers/BBSXMLRuleParser.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZRequest.h"

#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZVariable.h"
#include "app/site/rules/QXEVariables.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

QXSite::QXSite() : variables(DUZVariable::share()) {}

std::shared_ptr<DUZFunction> QXSite::getFunctionWithName(const std::string& name) {
    if (!siteDoc) return nullptr;
    auto root = siteDoc->rootElement();
    if (!root) return nullptr;
    auto el = elementForXPath(*root, "./functions/function[@name=" + xpathLiteral(name) + "]");
    if (!el) return nullptr;
    return DUZFunction::functionWithElement(el, std::static_pointer_cast<QXSite>(shared_from_this()));
}

std::shared_ptr<DUZExpression> QXSite::getExpressWithName(const std::string& name) const {
    if (!siteDoc) return nullptr;
    auto root = siteDoc->rootElement();
    if (!root) return nullptr;
    auto el = elementForXPath(*root, "./expresses/express[@name=" + xpathLiteral(name) + "]");
    return el ? DUZExpression::expressWithElement(el) : nullptr;
}

std::shared_ptr<QXESuperGlobalVariables> QXSite::runGlobalObject(const std::string& nameSpace) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = runGlobals_[nameSpace];
    if (!slot) slot = std::make_shared<QXESuperGlobalVariables>();
    return slot;
}

pf::Value QXSite::getGlobalStorageObject(const std::string& siteId, const std::string& nameSpace) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = storage_.find({siteId, nameSpace});
    return it == storage_.end() ? pf::Value() : it->second;
}

void QXSite::setGlobalStorageObject(const std::string& siteId, const std::string& nameSpace, pf::Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    storage_[{siteId, nameSpace}] = std::move(value);
}

pf::Array QXSite::getTempCookie() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tempCookies_;
}

void QXSite::setTempCookie(pf::Array cookies) {
    std::lock_guard<std::mutex> lock(mutex_);
    tempCookies_ = std::move(cookies);
}

pf::Value QXSite::valueForKey(const std::string& key) const {
    if (key == "siteid") return siteid;
    if (key == "plugType") return pf::Value(plugType);
    if (key == "plugIdentifier") return plugIdentifier;
    if (key == "runnamespace") return runnamespace;
    return pf::Value();
}

std::shared_ptr<DUZCommonParser> QXSite::getParserVObject(const std::shared_ptr<QXEObject>& object, DUZData& data) {
    if (!object || !object->request() || object->objName().empty()) return nullptr;
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    switch (object->request()->type) {
        case 1:
            return DUZCommonParser::ParserWithVObject<BBSJSONParser>(object, data, siteDoc, self);
        case 2:
        case 3:
            return DUZCommonParser::ParserWithVObject<BBSXMLRuleParser>(object, data, siteDoc, self);
        default:
            return DUZCommonParser::ParserWithVObject<DUZCommonParser>(object, data, siteDoc, self);
    }
}

}  // namespace lunvex
