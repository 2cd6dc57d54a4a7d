#include "app/sources/refresh/RBSourceManagerOPMLExport.h"

#include <ctime>
#include <filesystem>
#include <set>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace opml_export_detail {

QXNewsManager::QXOPMLItemTraits traits() {
    QXNewsManager::QXOPMLItemTraits t;
    t.isAtom = [](const BTDBItem& item) {
        auto* engine = dynamic_cast<const QXEItem*>(&item);
        return engine && engine->isAtom();
    };
    t.othersIconUrl = [](const BTDBItem& item) -> OptText {
        auto* engine = dynamic_cast<const QXEItem*>(&item);
        return engine ? engine->othersIconUrl() : std::nullopt;
    };
    return t;
}

// The record written for a feed source (in the engine's form, which knows
// whether it is an Atom feed).
BTDBItemPtr recordOf(const RBRssPtr& source) {
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(source);
    if (!feed) return nullptr;
    if (auto engine = RBSourceManager::engineRecordOfSource(feed)) return engine;
    return feed->item();
}

// An interest folder: members, not the in-app news, not a filter set.
bool exportsAsFolder(const RBSourceAggregateItemPtr& aggregate) {
    return aggregate && !aggregate->isAppInnerNews() && !aggregate->isFilterFlag() && !aggregate->isOnlyFilter() &&
           !aggregate->sourceItems().empty();
}

std::string urlOrDefault(const std::optional<std::string>& url) {
    if (url) return *url;
    return opmlExportFileURL(kRBOPMLExportName);
}

void finishOnMain(RBOPMLExportCompletion completion, std::string url, bool ok, std::int64_t count) {
    if (!completion) return;
    corvik::QXDispatch::ASYN_Main(
        [completion = std::move(completion), url = std::move(url), ok, count] { completion(url, ok, count); });
}

}  // namespace opml_export_detail

std::string opmlExportDateText(const pf::Date& date) {
    std::time_t t = static_cast<std::time_t>(date.secondsSince1970);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

std::string opmlExportFileURL(const std::string& pattern, const pf::Date& date) {
    std::string name = pattern;
    if (auto at = name.find("%@"); at != std::string::npos) name.replace(at, 2, opmlExportDateText(date));
    std::error_code ignored;
    std::filesystem::create_directories(Settings::OfflineWebpageFolderPath(), ignored);
    return Settings::OfflineWebpageFolderURL() + "/" + name;
}

void exportItems(RBSourceManager& manager, const std::vector<RBRssPtr>& sources, const std::string& title,
                 const std::optional<std::string>& url, RBOPMLExportCompletion completion) {
    namespace d = opml_export_detail;
    std::vector<BTDBItemPtr> records;
    for (const auto& s : sources)
        if (auto r = d::recordOf(s)) records.push_back(r);
    const std::string target = d::urlOrDefault(url);
    if (!manager.news()) return d::finishOnMain(std::move(completion), target, false, 0);
    manager.news()->exportItemList(
        records, title, target,
        [&completion, target](const std::string&, bool ok, std::int64_t count) {
            d::finishOnMain(std::move(completion), target, ok, count);
        },
        d::traits());
}

void exportAggregate(RBSourceManager& manager, const RBSourceAggregateItemPtr& aggregate,
                     const std::optional<std::string>& url, RBOPMLAggregateExportCompletion completion) {
    auto report = [aggregate, completion](const std::string& u, bool ok, std::int64_t count) {
        if (completion) completion(aggregate, u, ok, count);
    };
    if (!aggregate || aggregate->isAppInnerNews() || aggregate->sourceItems().empty()) {
        corvik::QXDispatch::ASYN_Main([report, u = url.value_or("")] { report(u, false, 0); });
        return;
    }
    std::vector<RBRssPtr> members;
    for (const auto& m : aggregate->sourceItems()) members.push_back(m);
    exportItems(manager, members, aggregate->title(), url, report);
}

void asynExportAggregateTo(const std::shared_ptr<RBSourceManager>& manager, const RBSourceAggregateItemPtr& aggregate,
                           const std::optional<std::string>& url, RBOPMLAggregateExportCompletion completion) {
    corvik::QXDispatch::ASYN_UIBg([manager, aggregate, url, completion = std::move(completion)]() mutable {
        exportAggregate(*manager, aggregate, url, std::move(completion));
    });
}

void asynExportAllSessionSourceToOPMLUrl(const std::shared_ptr<RBSourceManager>& manager,
                                         const std::optional<std::string>& url, RBOPMLExportCompletion completion) {
    corvik::QXDispatch::ASYN_UIBg([manager, url, completion = std::move(completion)]() mutable {
        std::vector<RBRssPtr> sources;
        for (const auto& s : manager->sesstionItemList()) {
            if (std::dynamic_pointer_cast<RBSourceItem>(s)) {
                sources.push_back(s);
            } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(s)) {
                if (aggregate->isAppInnerNews()) continue;
                for (const auto& m : aggregate->sourceItems()) sources.push_back(m);
            }
        }
        exportItems(*manager, sources, kRBOPMLExportTitle, url, std::move(completion));
    });
}

void asynExportAllSubscribeSourceToOPMLUrl(const std::shared_ptr<RBSourceManager>& manager,
                                           const std::optional<std::string>& url, RBOPMLExportCompletion completion) {
    namespace d = opml_export_detail;
    corvik::QXDispatch::ASYN_UIBg([manager, url, completion = std::move(completion)]() mutable {
        std::vector<QXNewsManager::QXOPMLExportGroup> groups;
        std::set<const RBSourceItem*> inFolder;
        for (const auto& aggregate : manager->sourceAgItemList()) {
            if (!d::exportsAsFolder(aggregate)) continue;
            QXNewsManager::QXOPMLExportGroup group;
            group.folder = aggregate->title();
            for (const auto& m : aggregate->sourceItems()) {
                if (auto r = d::recordOf(m)) group.items.push_back(r);
                inFolder.insert(m.get());
            }
            groups.push_back(std::move(group));
        }
        QXNewsManager::QXOPMLExportGroup loose;
        for (const auto& s : manager->sourceItemList())
            if (!inFolder.count(s.get()))
                if (auto r = d::recordOf(s)) loose.items.push_back(r);
        groups.push_back(std::move(loose));
        const std::string target = url ? *url : opmlExportFileURL(kRBOPMLExportName);
        if (!manager->news()) return d::finishOnMain(std::move(completion), target, false, 0);
        manager->news()->exportItemGroups(
            groups, std::string(kRBOPMLExportTitle), target,
            [&completion, target](const std::string&, bool ok, std::int64_t count) {
                d::finishOnMain(std::move(completion), target, ok, count);
            },
            d::traits());
    });
}

}  // namespace lunvex
