// Folders and filter sets: creating them, finding one with the same members,
// adding and removing members, and the two built-in filter sets.
#include <algorithm>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace source_manager_aggregates_detail {
OptText idOrNone(const std::string& sid) { return sid.empty() ? OptText() : OptText(sid); }
}  // namespace source_manager_aggregates_detail

using source_manager_aggregates_detail::idOrNone;

RBSourceAggregateItemPtr RBSourceManager::existSourceAggregateItemFromIds(const std::vector<std::string>& ids) {
    if (ids.empty()) return nullptr;
    for (const auto& aggregate : sourceAgItemList())
        if (auto record = aggregate->item(); record && record->isEqualIdList(ids)) return aggregate;
    return nullptr;
}

RBSourceAggregateItemPtr RBSourceManager::createAggregate(const std::string& name, bool filter,
                                                          const std::vector<std::string>& ids,
                                                          const std::vector<std::string>& titles,
                                                          const std::vector<RBSourceItemPtr>& members,
                                                          const std::function<void(const QXEAggregatePtr&)>& itemConfig) {
    auto record = filter ? QXEAggregate::FilterAggregate() : QXEAggregate::make();
    record->name = name;
    if (!ids.empty()) record->addIdStrings(ids);
    if (!titles.empty()) record->setTitlesToOthers(titles);
    record->setSubscribe(true);
    // The setting is in hours; the record keeps minutes.
    record->ttl = Settings::set()->defaultRssUseTTL() * 60;
    if (itemConfig) itemConfig(record);
    if (!env_.news->synAggregateToDB(record) || !record->aggid) return nullptr;
    auto aggregate = RBSourceAggregateItem::make(record);
    if (!aggregate->bsubscribe()) aggregate->setBsubscribe(true);
    if (!members.empty()) aggregate->addSourcesInArray(members);
    _subscribeValidSourceAggregateItem(aggregate);
    return aggregate;
}

RBSourceAggregateItemPtr RBSourceManager::createNullSourceAggregateName(
    const std::string& name, bool filter, const std::function<void(const QXEAggregatePtr&)>& itemConfig) {
    return createAggregate(name, filter, {}, {}, {}, itemConfig);
}

void RBSourceManager::createSourceAggregateName(
    const std::string& name, const std::vector<RBSourceItemPtr>& sources,
    std::function<void(const RBSourceAggregateItemPtr&, bool, bool)> completion) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, name, sources, completion = std::move(completion)] {
        auto self = weak.lock();
        RBSourceAggregateItemPtr aggregate;
        bool existed = false;
        if (self) {
            std::vector<std::string> ids, titles;
            std::vector<RBSourceItemPtr> members;
            for (const auto& s : sources) {
                // A source not stored yet has no entry to give.
                auto sid = s ? s->dbIdString() : std::string();
                if (sid.empty()) continue;
                ids.push_back(sid);
                members.push_back(s);
                if (auto t = s->title(); !t.empty() && titles.size() < 3) titles.push_back(t);
            }
            aggregate = self->existSourceAggregateItemFromIds(ids);
            existed = aggregate != nullptr;
            if (!aggregate) aggregate = self->createAggregate(name, false, ids, titles, members, nullptr);
        }
        corvik::QXDispatch::ASYN_Main([completion, aggregate, existed] {
            if (completion) completion(aggregate, aggregate != nullptr, existed);
        });
    });
}

void RBSourceManager::addSourceItems(const std::vector<RBSourceItemPtr>& sources,
                                     const RBSourceAggregateItemPtr& aggregate,
                                     const std::function<void(std::int64_t, std::int64_t, std::int64_t, bool)>& completion) {
    std::int64_t added = 0, existed = 0, failed = 0;
    bool ok = false;
    auto record = aggregate ? aggregate->item() : nullptr;
    if (!record) {
        if (completion) completion(0, 0, static_cast<std::int64_t>(sources.size()), false);
        return;
    }
    const auto remembered = record->ids;
    std::vector<RBSourceItemPtr> pending;
    for (const auto& s : sources) {
        auto sid = s ? s->dbIdString() : std::string();
        auto answer = record->addIdString(idOrNone(sid));
        if (s) record->addTitleFromOthers(s->title());
        if (answer == 1) ++added;
        else if (answer == 0) ++existed;
        else ++failed;
        if ((answer == 0 || answer == 1) && !aggregate->containsSource(s) &&
            std::find(pending.begin(), pending.end(), s) == pending.end())
            pending.push_back(s);
    }
    if (added > 0) {
        if (env_.news->setAggregateToDBIdsOthers(record, record->ids, record->getOthersString())) {
            auto idlist = record->idlist();
            for (const auto& s : pending) {
                if (aggregate->containsSource(s)) continue;
                auto it = std::find(idlist.begin(), idlist.end(), s->dbIdString());
                if (it != idlist.end()) aggregate->insertSource(s, static_cast<std::size_t>(it - idlist.begin()));
                else aggregate->addSource(s);
            }
            ok = true;
        } else {
            record->setIds(remembered);
            failed += added;
            added = 0;
        }
    } else {
        ok = existed > 0;
    }
    if (completion) completion(added, existed, failed, ok);
}

void RBSourceManager::removeSourceItems(
    const std::vector<RBSourceItemPtr>& sources, const RBSourceAggregateItemPtr& aggregate,
    const std::function<void(const std::vector<RBSourceItemPtr>&, std::int64_t, std::int64_t, std::int64_t, bool)>&
        completion) {
    std::int64_t removed = 0, missing = 0, failed = 0;
    bool ok = false;
    auto record = aggregate ? aggregate->item() : nullptr;
    if (!record) {
        if (completion) completion(sources, 0, 0, static_cast<std::int64_t>(sources.size()), false);
        return;
    }
    const auto rememberedIds = record->ids;
    const auto rememberedOthers = record->others;
    bool titleRemoved = false;
    std::vector<RBSourceItemPtr> takeOut;
    for (const auto& s : sources) {
        auto answer = record->removeIdString(idOrNone(s ? s->dbIdString() : std::string()));
        if (s && record->removeTitleFromOthers(s->title())) titleRemoved = true;
        if (answer == 1) ++removed;
        else if (answer == 0) ++missing;
        else ++failed;
        if ((answer == 0 || answer == 1) && aggregate->containsSource(s)) takeOut.push_back(s);
    }
    if (removed > 0) {
        if (env_.news->setAggregateToDBIdsOthers(record, record->ids, record->getOthersString())) {
            aggregate->removeSourcesInArray(takeOut);
            ok = true;
        } else {
            record->setIds(rememberedIds);
            if (titleRemoved) record->others = rememberedOthers;
            failed += removed;
            removed = 0;
        }
    } else {
        ok = missing > 0;
    }
    if (completion) completion(sources, removed, missing, failed, ok);
}

RBSourceAggregateItemPtr RBSourceManager::getTodayFilterAggregate() {
    RBSourceAggregateItemPtr out;
    for (const auto& a : sourceAgItemList())
        if (auto r = a->item(); r && r->isFilterFlag() && r->isInnerDefaltFilterAggregateToday()) out = a;
    return out;
}

RBSourceAggregateItemPtr RBSourceManager::getMarkReadedFilterAggregate() {
    RBSourceAggregateItemPtr out;
    for (const auto& a : sourceAgItemList())
        if (auto r = a->item(); r && r->isFilterFlag() && r->isInnerDefaltFilterAggregateMarkRead()) out = a;
    return out;
}

RBSourceAggregateItemPtr RBSourceManager::createBuiltInFilter(const std::string& name, std::int64_t flag) {
    auto aggregate = createNullSourceAggregateName(name, true, [flag](const QXEAggregatePtr& record) {
        if (!record->others) record->others = pf::Dictionary();
        record->setInnerDeFAULTFilterItem(flag);
    });
    if (!aggregate) return nullptr;
    if (auto record = aggregate->item()) {
        auto styles = flag == 1 ? QXEFilterStyle::FilterStylesToday() : QXEFilterStyle::FilterStylesMarkReaded();
        if (auto current = record->filterStyles()) current->updateDictionary(styles->dict());
        record->saveFilterStyles();
    }
    return aggregate;
}

RBSourceAggregateItemPtr RBSourceManager::createTodayFilterAggregate() {
    return createBuiltInFilter("Today's Article", 1);
}

RBSourceAggregateItemPtr RBSourceManager::createMarkReadedFilterAggregate() {
    return createBuiltInFilter("Mark as read", 2);
}

}  // namespace lunvex
