#include "app/site/center/QXSite.h"

#include "app/site/center/DUZCenter.h"
#include "app/site/download/DUZCookies.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/plugins/SiteItemOnly.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"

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

QXSite::~QXSite() {
    // The entry lets itself go later, off this thread, when this was its last hold.
    if (siteItem_ && keepSiteItemFlag_) siteItem_->autoUnregister(false);
}

std::shared_ptr<SiteItem> QXSite::siteItemEntry() const { return siteItem_; }

DUZSitePlugPtr QXSite::siteItem() const { return siteItem_; }

void QXSite::updateSitemItemKeep() {
    if (siteItem_ && !keepSiteItemFlag_) keepSiteItemFlag_ = siteItem_->keepRegister();
}

void QXSite::setSiteItem(const std::shared_ptr<SiteItem>& item) {
    if (item && item == siteItem_) {
        updateSitemItemKeep();
        return;
    }
    if (siteItem_ && keepSiteItemFlag_) {
        keepSiteItemFlag_ = false;
        siteItem_->autoUnregister();
    }
    siteItem_ = item;
    if (!item) return;
    siteid = item->plugId().value_or("");
    in_plugName = item->plugName();
    in_plugType = item->plugType();
    serverUrl = item->serverUrl;
    keepSiteItemFlag_ = item->keepRegister();
}

std::string QXSite::plugName() const {
    if (siteItem_ && siteItem_->pname) return *siteItem_->pname;
    return in_plugName;
}

std::int64_t QXSite::plugType() const { return siteItem_ ? siteItem_->stype : in_plugType; }

std::optional<std::string> QXSite::plugId() const {
    if (siteItem_ && siteItem_->sid) return siteItem_->sid;
    if (siteid.empty()) return std::nullopt;
    return siteid;
}

std::optional<std::string> QXSite::plugIdentifier() const {
    if (!in_plugIdentifier.empty() && plugName().empty()) return in_plugIdentifier;
    return DUZBasesSite::plugIdentifier();
}

pf::xml::DocumentPtr QXSite::siteDocument() const {
    if (siteDoc) return siteDoc;
    if (auto owner = plug())
        if (auto doc = owner->siteDoc()) return doc;
    return siteItem_ ? siteItem_->siteDocument() : nullptr;
}

std::optional<pf::URL> QXSite::URL() const { return siteItem_ ? siteItem_->URL() : std::nullopt; }

std::optional<std::string> QXSite::name() const { return siteItem_ ? siteItem_->name : std::nullopt; }
std::optional<std::string> QXSite::url() const { return siteItem_ ? siteItem_->url() : std::nullopt; }
std::optional<std::string> QXSite::iconUrl() const { return siteItem_ ? siteItem_->iconUrl : std::nullopt; }
std::optional<std::string> QXSite::siteDomain() const { return siteItem_ ? siteItem_->siteDomain() : std::nullopt; }
std::optional<std::string> QXSite::siteAllHost() const { return siteItem_ ? siteItem_->siteAllHost() : std::nullopt; }

std::optional<std::string> QXSite::siteHost() const {
    if (siteItem_)
        if (auto host = siteItem_->siteHost()) return host;
    return siteHost_;
}

std::int64_t QXSite::state() const { return siteItem_ ? siteItem_->state : 0; }

void QXSite::setState(std::int64_t state) {
    if (siteItem_ && siteItem_->state != state) siteItem_->state = state;
}

std::optional<pf::graphics::Image> QXSite::getIcon() const {
    return siteItem_ ? siteItem_->getSiteImage() : std::nullopt;
}

void QXSite::registerToPlug() {
    auto owner = plug();
    if (owner && owner->siteDoc())
        updateDoc(owner->siteDoc(), owner->siteDocHash(), owner->plugVersion);
    else if (registerShouldLoadRules())
        // Lists compiled earlier come back; nothing new is compiled before there is a document.
        autoLoadSiteRules(false);
    addPlugXMLMessage();
    updateSitemItemKeep();
}

void QXSite::siteXMLDocChanged(const std::shared_ptr<QXSiteXMLInfo>& owner) {
    if (owner && owner->siteDoc()) updateDoc(owner->siteDoc(), owner->siteDocHash(), owner->plugVersion);
}

void QXSite::siteXMLVersionChanged(const std::shared_ptr<QXSiteXMLInfo>&, const pf::Value& version) {
    if (version.isNumber() && version.doubleValue() > 0) plugVersion = static_cast<float>(version.doubleValue());
}

bool QXSite::autoUnregister() {
    unkeepRegister();
    if (!shouldUnregister()) return false;
    if (siteItem_ && siteItem_->registered()) setSiteItem(nullptr);
    if (!registered()) return true;
    unLoadWebSite();
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    bool ok = DUZCenter::shared().unRegisterSite(self);
    if (!ok) pf::log::write("unRegisterSite failed!:" + plugName());
    return ok;
}

void QXSite::synLoadXMInfo(SiteLoadBlock completion) {
    auto only = siteOnly();
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    if (!only) {
        if (completion) completion(self, false);
        return;
    }
    std::weak_ptr<QXSite> weak = self;
    only->synLoadXMInfo([weak, completion](const std::shared_ptr<SiteItemOnly>&, bool loaded) {
        auto site = weak.lock();
        if (!site || !site->shouldLoadingInfo || !completion) return;
        if (site->shouldLoadingRule && !site->rulesLoading.load()) site->private_autoLoadSiteRules();
        completion(site, loaded);
    });
}

void QXSite::updateSitePlugFromNet(SiteLoadBlock completion) {
    auto owner = plug();
    std::weak_ptr<QXSite> weak = std::static_pointer_cast<QXSite>(shared_from_this());
    if (!owner) {
        if (completion) completion(weak.lock(), false);
        return;
    }
    owner->checkSiteInfo([weak, completion](const std::shared_ptr<QXSiteXMLInfo>& info, bool, bool finished) {
        if (finished && completion) completion(weak.lock(), info && info->siteDoc() != nullptr);
    });
}

void QXSite::copyInto(QXSite& other, bool full) const {
    other.siteid = siteid;
    other.in_plugName = in_plugName;
    other.in_plugType = in_plugType;
    other.in_plugIdentifier = in_plugIdentifier;
    other.runnamespace = runnamespace;
    other.siteDocHash = siteDocHash;
    other.siteDoc = siteDoc;
    other.plugVersion = plugVersion;
    other.xmlVersion = xmlVersion;
    other.useWKUA = useWKUA;
    other.charsets = charsets;
    other.isSetChareset = isSetChareset;
    other.webEncode = webEncode;
    other.useragent = useragent;
    other.pageFromZero = pageFromZero;
    other.siteEncode = siteEncode;
    other.variables = variables;
    other.serverUrl = serverUrl;
    other.siteHost_ = siteHost_;
    other.shouldLoadingInfo = false;
    other.shouldLoadingRule = false;
    if (full) {
        other.useRule = useRule;
        other.autoLoadAdRuleList = autoLoadAdRuleList;
        other.autoLoadLayoutRuleList = autoLoadLayoutRuleList;
        other.webPluginRules = webPluginRules;
        std::lock_guard lock(webMutex_);
        other.cacheWebCss_ = cacheWebCss_;
        other.cacheWebNightCss_ = cacheWebNightCss_;
        other.cacheWebJS_ = cacheWebJS_;
        other.cacheWebURLRegexFilters_ = cacheWebURLRegexFilters_;
        other.cacheWebURLGoRegexFilters_ = cacheWebURLGoRegexFilters_;
        other.webPhoto_ = webPhoto_;
        other.shouldResetWebPhoto = shouldResetWebPhoto;
    }
    // Reading the source's jar loads it first.
    auto jar = const_cast<QXSite&>(*this).tmpCookies();
    auto copied = jar->copyJar();
    copied->setCookiesChanged(jar->cookiesChanged());
    other.tmpCookies_ = copied;
}

std::shared_ptr<QXSite> QXSite::copy() const {
    auto other = newSiteOfSameClass();
    other->copyFlag_ = true;
    copyInto(*other, true);
    other->setSiteItem(siteItem_);
    return other;
}

std::shared_ptr<QXSite> QXSite::easyCopy() const {
    auto other = newSiteOfSameClass();
    other->easyObject_ = true;
    copyInto(*other, false);
    other->setSiteItem(siteItem_);
    return other;
}

QXSite::RequestCookiesBlock QXSite::siteRequestCustomCookies() const {
    std::lock_guard lock(blockMutex_);
    return siteRequestCustomCookies_;
}

void QXSite::setSiteRequestCustomCookies(RequestCookiesBlock block) {
    std::lock_guard lock(blockMutex_);
    siteRequestCustomCookies_ = std::move(block);
}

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

pf::Value QXSite::valueForKey(const std::string& key) const {
    if (key == "siteid") return siteid;
    if (key == "plugType") return pf::Value(plugType());
    if (key == "plugIdentifier") return plugIdentifier().value_or("");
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
