#pragma once
// QXAppSite: the application's own site. Besides ordinary rules its document
// carries the in-app news catalogue (the category map and the recommend map,
// with the topic features that give each category its sources), the
// recommended categories with ready article models, and the weather page's
// script, styles and user-agent choice. Every reader reads the document
// afresh, so a new document changes the answers at once.
//
// It lives with the update engine because the sources it builds are the
// engine's records. No lock of its own: the engine reads the catalogue on a
// background queue.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEGroupList.h"
#include "app/update/QXEItem.h"

namespace lunvex {

class QXAppSite : public QXSite {
public:
    QXAppSite() { shouldLoadingRule = true; }
    std::string className() const override { return "QXAppSite"; }

    // The feature version (nil without the feature) → whether to go on.
    using VersionGate = std::function<bool(const std::optional<std::string>& version)>;
    using GroupBlock = std::function<void(const std::optional<std::string>& version, const QXEGroupPtr& group)>;
    using CategoryBlock = std::function<void(const std::optional<std::string>& version, const QXEGroupPtr& group,
                                             const QXECategoryPtr& category)>;

    // The in-app news groups (nil without a document, without groups or when the gate says no).
    QXEGroupListPtr getNewsCategory(const VersionGate& gate, const GroupBlock& group, const CategoryBlock& category);
    // The recommended groups, the same form (conf 9).
    QXEGroupListPtr getNewsRecommendCategory(const VersionGate& gate, const GroupBlock& group,
                                             const CategoryBlock& category);
    // The sources of a category, each kept when the filter answers YES; nil
    // without a document or when the category has no value.
    std::optional<std::vector<QXEItemPtr>> getNewsRequestECategory(
        const QXECategoryPtr& category, const std::function<bool(const QXEItemPtr&)>& itemBlock);
    // The trimmed version of the recommended articles, nil when empty or missing.
    std::optional<std::string> getNewsRecommendVersion() const;
    // Reports each recommended category that has models (finished NO), then (nil, YES). Synchronous.
    void getNewsRecommendCategoryModels(const std::function<void(const QXECategoryRecommendPtr&, bool finished)>& handler);
    std::vector<QXECategoryRecommendPtr> getNewsRecommendCategoryModels();

    // ---- the weather page
    // 1 "iphone", 2 "pc", else 0.
    std::int64_t plugWeatherUserAgent() const;
    // The trimmed script, "" when missing.
    std::string plugWeatherScript() const;
    // "day||||night" (each cleaned), "" when neither is present, nil without a document.
    std::optional<std::string> plugWeatherCss() const;

    // ---- readiness
    using ReadyBlock = std::function<void(const std::shared_ptr<QXAppSite>&)>;
    void setPlugOnReady(ReadyBlock block);
    ReadyBlock plugOnReady() const;
    // The site's configuration is loaded, then the ready block runs with the site.
    void loadSiteConfigure() override;
    // Registering without a document starts no rule-list load for this site.
    bool registerShouldLoadRules() const override { return false; }

    // ---- rule lists: the base site's, then the weather page's list
    static constexpr const char* weatherRuleId = "app_weather_r_id";
    std::vector<std::string> needLoadSiteRuleIds() const override;
    // The weather rule text (a non-empty JSON array written again) for its
    // identifier; any other identifier is the base site's.
    std::optional<std::string> ruleJSONStringForId(const std::string& identifier) const override;
    void handleIds(const std::vector<std::string>& identifiers,
                   const std::map<std::string, QXWContentRuleListPtr>& results) override;
    void ruleListWillRemove(const std::string& identifier, const QXWContentRuleListPtr& record,
                            const pf::web::ContentFilterPtr& list) override;
    // The compiled weather list, once the store delivered it; null before and after it was removed.
    QXWContentRuleListPtr plugWeatherRuleList() const;
    void setPlugWeatherRuleList(QXWContentRuleListPtr list);

protected:
    std::shared_ptr<QXSite> newSiteOfSameClass() const override { return std::make_shared<QXAppSite>(); }

private:
    QXEGroupListPtr readGroupMap(bool recommend, const VersionGate& gate, const GroupBlock& group,
                                 const CategoryBlock& category);
    mutable std::mutex readyLock_;
    ReadyBlock plugOnReady_;
    QXWContentRuleListPtr plugWeatherRuleList_;
};
using QXAppSitePtr = std::shared_ptr<QXAppSite>;

}  // namespace lunvex
