#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "app/site/rules/SiteDocument.h"
#include "app/update/QXAppSite.h"

namespace lunvex {

std::vector<std::string> QXAppSite::needLoadSiteRuleIds() const {
    auto ids = QXSite::needLoadSiteRuleIds();
    ids.emplace_back(weatherRuleId);
    return ids;
}

std::optional<std::string> QXAppSite::ruleJSONStringForId(const std::string& identifier) const {
    if (identifier != weatherRuleId) return QXSite::ruleJSONStringForId(identifier);
    // The weather rule is read from whichever document the site has (its own, its plug-in's, its entry's).
    auto text = textForXPath(siteDocument(), "//rule/plugins/weather/rule");
    if (!text) return std::nullopt;
    auto value = yw::GQXJSONValue(pf::Value(*text));
    if (!value || !value->isArray() || value->asArray().empty()) return std::nullopt;
    return yw::GQXJSONString(*value);
}

void QXAppSite::handleIds(const std::vector<std::string>& identifiers,
                          const std::map<std::string, QXWContentRuleListPtr>& results) {
    QXSite::handleIds(identifiers, results);
    if (auto it = results.find(weatherRuleId); it != results.end() && it->second) setPlugWeatherRuleList(it->second);
}

void QXAppSite::ruleListWillRemove(const std::string& identifier, const QXWContentRuleListPtr& record,
                                   const pf::web::ContentFilterPtr& list) {
    QXSite::ruleListWillRemove(identifier, record, list);
    std::lock_guard lock(readyLock_);
    const auto& held = plugWeatherRuleList_;
    if (!held) return;
    bool named = false;
    if (record)
        named = record->identifier == held->identifier;
    else if (list)
        // A compiled list alone: the same list, or one kept under the weather list's identifier.
        named = (held->ruleList && (held->ruleList == list || held->ruleList->native() == list->native())) ||
                identifier == held->identifier;
    if (named) plugWeatherRuleList_.reset();
}

QXWContentRuleListPtr QXAppSite::plugWeatherRuleList() const {
    std::lock_guard lock(readyLock_);
    return plugWeatherRuleList_;
}

void QXAppSite::setPlugWeatherRuleList(QXWContentRuleListPtr list) {
    std::lock_guard lock(readyLock_);
    plugWeatherRuleList_ = std::move(list);
}

}  // namespace lunvex
