#include <map>
#include <utility>

#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/center/QXSite.h"
#include "app/site/center/QXSitePlugRuleStore.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace qx_site_rule_lists_detail {

// The text written again when it is a non-empty JSON array.
std::optional<std::string> arrayText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto value = yw::GQXJSONValue(pf::Value(*text));
    if (!value || !value->isArray() || value->asArray().empty()) return std::nullopt;
    return yw::GQXJSONString(*value);
}

pf::Dictionary answer(const std::optional<std::string>& rule, bool del) {
    return pf::Dictionary{{"rule", rule ? pf::Value(*rule) : pf::Value()}, {"del", pf::Value(del)}};
}

}  // namespace qx_site_rule_lists_detail

using namespace qx_site_rule_lists_detail;

std::vector<std::string> QXSite::needLoadSiteRuleIds() const {
    std::vector<std::string> ids;
    if (autoLoadAdRuleList)
        if (auto id = adBlockRuleId()) ids.push_back(*id);
    if (autoLoadLayoutRuleList)
        if (auto id = contentBlockRuleId()) ids.push_back(*id);
    return ids;
}

std::optional<std::string> QXSite::ruleJSONStringFromType(std::int64_t type) const {
    return arrayText(type == 0 ? adBlockRuleJSONString() : contentBlockRuleJSONString());
}

std::optional<std::string> QXSite::ruleJSONStringForId(const std::string& identifier) const {
    if (auto ad = adBlockRuleId(); ad && *ad == identifier) return ruleJSONStringFromType(0);
    if (auto layout = contentBlockRuleId(); layout && *layout == identifier) return ruleJSONStringFromType(1);
    return std::nullopt;
}

QXWContentRuleListPtr QXSite::adRuleList() const {
    std::lock_guard lock(ruleLock_);
    return adRuleList_;
}

QXWContentRuleListPtr QXSite::layoutRuleList() const {
    std::lock_guard lock(ruleLock_);
    return layoutRuleList_;
}

QXSite::RuleListReadyBlock QXSite::ruleListReadyOn() const {
    std::lock_guard lock(ruleLock_);
    return ruleListReadyOn_;
}

void QXSite::setRuleListReadyOn(RuleListReadyBlock block) {
    std::lock_guard lock(ruleLock_);
    ruleListReadyOn_ = std::move(block);
}

void QXSite::autoLoadSiteRules(bool compile) {
    if (!shouldLoadingInfo || !shouldLoadingRule) return;
    bool idle = false;
    if (!rulesLoading.compare_exchange_strong(idle, true)) return;
    const auto ids = needLoadSiteRuleIds();
    auto store = QXSitePlugRuleStore::Store();
    auto self = std::dynamic_pointer_cast<QXSite>(weak_from_this().lock());
    if (ids.empty() || !store || !self) {
        rulesLoading = false;
        return;
    }
    std::weak_ptr<QXSite> weak = self;
    auto remove = [weak](const std::string& identifier, const QXWContentRuleListPtr& record,
                         const pf::web::ContentFilterPtr& list) {
        pf::log::write("无效需要移除的rule id：" + identifier);
        auto site = weak.lock();
        if (!site || (!record && !list)) return;
        site->ruleListWillRemove(identifier, record, list);
        // Pages holding the list let it go by its identifier.
        pf::NotificationCenter::defaultCenter().post(kRuleListRemoveNotification, nullptr,
                                                     pf::Dictionary{{"identifier", pf::Value(identifier)}});
    };
    auto variable = [weak, compile](const std::string& identifier, const QXWContentRuleListPtr& record, bool,
                                    bool asking) -> std::optional<pf::Dictionary> {
        auto site = weak.lock();
        if (!site || !asking) return answer(std::nullopt, false);
        auto text = site->ruleJSONStringForId(identifier);
        if (record) {
            if (!text) return answer(std::nullopt, compile);
            if (record->rulesUUID == yw::md5Hash(*text)) return answer(std::nullopt, false);
            return answer(text, false);
        }
        return answer(compile ? text : std::nullopt, false);
    };
    auto completion = [weak](const std::vector<std::string>& identifiers, const QXSitePlugRuleStore::Results& results) {
        auto site = weak.lock();
        if (!site) return;
        site->handleIds(identifiers, results);
        site->rulesLoading = false;
        if (site->shouldReload.exchange(false)) site->private_autoLoadSiteRules();
    };
    store->getSitePlugRules(ids, remove, variable, [] { return false; }, completion);
}

void QXSite::handleIds(const std::vector<std::string>&, const std::map<std::string, QXWContentRuleListPtr>& results) {
    auto take = [&](const std::optional<std::string>& id, QXWContentRuleListPtr& held) -> QXWContentRuleListPtr {
        if (!id) return nullptr;
        auto it = results.find(*id);
        if (it == results.end() || !it->second) return nullptr;
        if (held && held->isEqual(*it->second)) return nullptr;
        return std::exchange(held, it->second);
    };
    QXWContentRuleListPtr ad, oldAd, layout, oldLayout;
    RuleListReadyBlock ready;
    {
        std::lock_guard lock(ruleLock_);
        oldAd = take(adBlockRuleId(), adRuleList_);
        oldLayout = take(contentBlockRuleId(), layoutRuleList_);
        if (autoLoadAdRuleList) ad = adRuleList_;
        if (autoLoadLayoutRuleList) layout = layoutRuleList_;
        ready = ruleListReadyOn_;
    }
    if (ready) ready(std::dynamic_pointer_cast<QXSite>(shared_from_this()), ad, oldAd, layout, oldLayout);
}

void QXSite::ruleListWillRemove(const std::string&, const QXWContentRuleListPtr& record,
                                const pf::web::ContentFilterPtr& list) {
    std::lock_guard lock(ruleLock_);
    for (auto* held : {&adRuleList_, &layoutRuleList_}) {
        if (!*held) continue;
        const bool named = record ? (*held)->identifier == record->identifier
                                  : list && (*held)->ruleList &&
                                        ((*held)->ruleList == list || (*held)->ruleList->native() == list->native());
        if (named) held->reset();
    }
}

void QXSite::private_autoLoadSiteRules() {
    if (!customLoadRule.load()) return autoLoadSiteRules(useRule);
    shounldCustomLoadRule = true;
}

void QXSite::customAsynLoadSiteRules() {
    if (!shounldCustomLoadRule.exchange(false)) return;
    std::weak_ptr<QXSite> weak = std::static_pointer_cast<QXSite>(shared_from_this());
    corvik::QXDispatch::ASYN_Background([weak] {
        if (auto site = weak.lock()) site->autoLoadSiteRules(site->useRule);
    });
}

}  // namespace lunvex
