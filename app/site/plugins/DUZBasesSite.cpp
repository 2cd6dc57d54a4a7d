#include "app/site/plugins/DUZBasesSite.h"

#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItemOnly.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace bases_site_detail {

std::shared_ptr<QXSiteXMLInfo> senderOf(const pf::Notification& n) {
    const auto& obj = n.userInfo.get("obj");
    if (obj.isObject()) return std::dynamic_pointer_cast<QXSiteXMLInfo>(obj.asObject());
    return std::dynamic_pointer_cast<QXSiteXMLInfo>(n.object);
}

}  // namespace bases_site_detail
}  // namespace

using namespace bases_site_detail;

std::optional<std::string> DUZSitePlugBaseProtocol::plugCacheName() const {
    auto name = plugName();
    if (name.empty()) return std::nullopt;
    return DUZUtils::CacheKeyForParser(name, plugType());
}

bool DUZPlugXMLMessage::subscribe(const std::optional<std::string>& identifier, Hooks hooks) {
    if (!identifier || identifier->empty()) return false;
    std::lock_guard lock(mutex_);
    if (!tokens_.empty()) return false;
    auto shared = std::make_shared<Hooks>(std::move(hooks));
    std::string id = *identifier;
    // The plug-in is the notifications' object; its identifier tells plug-ins apart.
    auto observe = [&](const char* name, std::function<void(const std::shared_ptr<QXSiteXMLInfo>&, const pf::Notification&)> call) {
        tokens_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, nullptr, [id, call](const pf::Notification& n) {
                auto plug = senderOf(n);
                if (!plug || plug->plugIdentifier() != id) return;
                call(plug, n);
            }));
    };
    observe(kQXSiteParserSetupStateNotification, [shared](const auto& plug, const pf::Notification& n) {
        if (shared->checkChanged) shared->checkChanged(plug, n.userInfo.get("value").integerValue());
    });
    observe(kQXSiteParserVersionChangedNotification, [shared](const auto& plug, const pf::Notification& n) {
        if (shared->versionChanged) shared->versionChanged(plug, n.userInfo.get("value"));
    });
    observe(kQXSiteParserChangedNotification, [shared](const auto& plug, const pf::Notification&) {
        if (shared->docChanged) shared->docChanged(plug);
    });
    return true;
}

bool DUZPlugXMLMessage::unsubscribe() {
    std::vector<pf::NotificationCenter::Token> tokens;
    {
        std::lock_guard lock(mutex_);
        tokens.swap(tokens_);
    }
    for (auto token : tokens) pf::NotificationCenter::defaultCenter().removeObserver(token);
    return !tokens.empty();
}

bool DUZPlugXMLMessage::subscribed() const {
    std::lock_guard lock(mutex_);
    return !tokens_.empty();
}

bool DUZBasesSite::keepRegister() {
    if (isEasyObject() || isCopyObject() || !registered()) return false;
    safeCount_.add();
    return true;
}

bool DUZBasesSite::unkeepRegister() {
    if (isEasyObject() || isCopyObject() || !registered()) return false;
    safeCount_.del();
    return true;
}

bool DUZBasesSite::shouldUnregister() {
    if (isEasyObject() || isCopyObject() || !registered()) return false;
    return safeCount_.origin();
}

std::optional<std::string> DUZBasesSite::plugIdentifier() const {
    auto name = plugName();
    if (name.empty()) return std::nullopt;
    return DUZUtils::IdentifierForParser(name, plugType());
}

std::optional<std::string> DUZBasesSite::siteIdentifier() const {
    auto name = plugName();
    if (name.empty()) return std::nullopt;
    return DUZUtils::SiteIdentifierForParser(name, plugType(), plugId());
}

std::optional<std::string> DUZBasesSite::adBlockRuleId() const {
    auto name = plugName();
    if (name.empty()) return std::nullopt;
    return DUZUtils::SiteAdRuleIdForPlugName(name, plugType());
}

std::optional<std::string> DUZBasesSite::contentBlockRuleId() const {
    auto name = plugName();
    if (name.empty()) return std::nullopt;
    return DUZUtils::SiteContentRuleIdForPlugName(name, plugType());
}

std::optional<std::string> DUZBasesSite::adBlockRuleJSONString() const {
    return textForXPath(siteDocument(), "//rule/adblock");
}

std::optional<std::string> DUZBasesSite::contentBlockRuleJSONString() const {
    return textForXPath(siteDocument(), "//rule/layout");
}

std::shared_ptr<QXSiteXMLInfo> DUZBasesSite::plug() const {
    std::lock_guard lock(linkMutex_);
    return plug_.lock();
}

void DUZBasesSite::setPlug(const std::shared_ptr<QXSiteXMLInfo>& plug) {
    std::lock_guard lock(linkMutex_);
    plug_ = plug;
}

std::shared_ptr<SiteItemOnly> DUZBasesSite::siteOnly() const {
    std::lock_guard lock(linkMutex_);
    return siteOnly_.lock();
}

void DUZBasesSite::setSiteOnly(const std::shared_ptr<SiteItemOnly>& siteOnly) {
    std::lock_guard lock(linkMutex_);
    siteOnly_ = siteOnly;
}

void DUZBasesSite::addPlugXMLMessage() {
    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<DUZBasesSite>(weak.lock()); };
    DUZPlugXMLMessage::Hooks hooks;
    hooks.checkChanged = [self](const std::shared_ptr<QXSiteXMLInfo>& plug, std::int64_t state) {
        if (auto site = self()) site->siteXMLCheckChanged(plug, state);
    };
    hooks.versionChanged = [self](const std::shared_ptr<QXSiteXMLInfo>& plug, const pf::Value& version) {
        if (auto site = self()) site->siteXMLVersionChanged(plug, version);
    };
    hooks.docChanged = [self](const std::shared_ptr<QXSiteXMLInfo>& plug) {
        if (auto site = self()) site->siteXMLDocChanged(plug);
    };
    messages_.subscribe(plugIdentifier(), std::move(hooks));
}

void DUZBasesSite::removePlugXMLMessage() { messages_.unsubscribe(); }

}  // namespace lunvex
