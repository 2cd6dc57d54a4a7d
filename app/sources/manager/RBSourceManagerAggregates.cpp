// Folders and filter sets: creating them, finding one with the same members,
// adding and removing members, and the two built-in filter sets.
#include <algorithm>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/manager/RBWebAddress.h"
#include "corvik/QXDispatch.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"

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

// ---------------------------------------------------------------- candidates into folders

namespace lunvex {

namespace source_manager_aggregates_detail {

std::string recordUrl(const RBSourceItemPtr& source) {
    auto record = source ? source->item() : nullptr;
    return record ? record->url.value_or("") : std::string();
}

// The object of one announcement is the last source stored; the whole list
// goes with it.
pf::Dictionary storedInfo(const std::vector<RBSourceItemPtr>& stored) {
    pf::Array list;
    for (const auto& s : stored) list.emplace_back(s);
    return pf::Dictionary{{"list", pf::Value(std::move(list))}};
}

bool listed(const std::vector<RBSourceItemPtr>& list, const RBSourceItemPtr& source) {
    return std::find(list.begin(), list.end(), source) != list.end();
}

// A collected source with the same feed address.
bool sameUrlCollected(const std::vector<RBSourceItemPtr>& collected, const RBSourceItemPtr& source) {
    auto url = recordUrl(source);
    return std::any_of(collected.begin(), collected.end(), [&](const auto& s) { return recordUrl(s) == url; });
}

// The source an option names, live or new, and whether it was there before;
// none when its address does not parse.
struct OptionSource {
    RBSourceItemPtr source;
    bool existedBefore = false;
};

OptionSource optionSource(RBSourceManager& manager, const RBAddOptionPtr& option) {
    OptionSource found;
    if (option && yw::URLWithCommonString(option->siteUrl))
        option->getExistSourceItem(manager, [&](const RBAddOptionPtr&, const RBSourceItemPtr& s, bool e) {
            found.source = s;
            found.existedBefore = e;
        });
    return found;
}

}  // namespace source_manager_aggregates_detail

using namespace source_manager_aggregates_detail;

void RBSourceManager::createSourceAggregate(
    const std::string& name, const std::vector<RBAddOptionPtr>& options,
    const std::function<void(const RBAddOptionPtr&, std::int64_t)>& stateCall,
    const std::function<void(const RBSourceAggregateItemPtr&, bool, bool, std::int64_t)>& completion) {
    std::vector<RBSourceItemPtr> collected, stored;
    std::int64_t storedCount = 0;
    for (const auto& option : options) {
        std::int64_t state = -1;
        const auto [source, existedBefore] = optionSource(*this, option);
        if (source && isWebAddress(option->siteUrl)) {
            if (existedBefore || sameUrlCollected(collected, source)) {
                if (!listed(collected, source)) collected.push_back(source);
                option->setIsSubscribed(true);
                state = 2;
            } else if (listed(stored, source)) {
                state = 1;
            } else if (private_backgroundAddItem(source->item(), source, true, option->from)) {
                ++storedCount;
                stored.push_back(source);
                if (!listed(collected, source)) collected.push_back(source);
                option->setIsSubscribed(true);
                state = 1;
            }
        }
        if (stateCall && option) stateCall(option, state);
    }
    RBSourceAggregateItemPtr aggregate;
    bool ok = false, existed = false;
    if (!collected.empty()) {
        if (!stored.empty()) postOnMain(kRSMUserSourceAddNotification, stored.back(), storedInfo(stored));
        std::vector<std::string> ids, titles;
        std::vector<RBSourceItemPtr> members;
        for (const auto& s : collected) {
            auto sid = s->dbIdString();
            if (sid.empty()) continue;
            ids.push_back(sid);
            members.push_back(s);
            if (titles.size() < 3) titles.push_back(s->title());
        }
        if (stored.empty()) aggregate = existSourceAggregateItemFromIds(ids);
        existed = aggregate != nullptr;
        if (!aggregate) aggregate = createAggregate(name, false, ids, titles, members, nullptr);
        ok = aggregate != nullptr;
    }
    if (completion) completion(aggregate, ok, existed, storedCount);
}

void RBSourceManager::addCollectedToAggregate(const std::vector<RBSourceItemPtr>& collected,
                                              const std::vector<RBSourceItemPtr>& stored,
                                              const RBSourceAggregateItemPtr& aggregate, std::int64_t existed,
                                              std::int64_t failed, const AggregateAddCompletion& completion) {
    std::int64_t added = static_cast<std::int64_t>(stored.size());
    bool ok = false;
    if (!collected.empty()) {
        if (!stored.empty()) postOnMain(kRSMUserSourceAddNotification, stored.back(), storedInfo(stored));
        addSourceItems(collected, aggregate, [&](std::int64_t a, std::int64_t e, std::int64_t f, bool o) {
            added = a;
            existed = e;
            failed += f;
            ok = o;
        });
    }
    if (completion) completion(aggregate, added, existed, failed, ok);
}

void RBSourceManager::addOptionFromItems(const std::vector<RBAddOptionPtr>& options,
                                         const RBSourceAggregateItemPtr& aggregate,
                                         const AggregateAddCompletion& completion) {
    std::vector<RBSourceItemPtr> collected, stored;
    std::int64_t existed = 0, failed = 0;
    for (const auto& option : options) {
        const auto [source, existedBefore] = optionSource(*this, option);
        if (!source || !isWebAddress(option->siteUrl)) {
            ++failed;
        } else if (existedBefore || sameUrlCollected(collected, source)) {
            // Collected again even when already there: the member step counts it.
            collected.push_back(source);
            option->setIsSubscribed(true);
            ++existed;
        } else if (private_backgroundAddItem(source->item(), source, true, option->from)) {
            option->setIsSubscribed(true);
            stored.push_back(source);
            collected.push_back(source);
        } else {
            ++failed;
        }
    }
    addCollectedToAggregate(collected, stored, aggregate, existed, failed, completion);
}

void RBSourceManager::addRSSWebPluginSourceItems(const std::vector<RBSourceItemPtr>& sources,
                                                 const RBSourceAggregateItemPtr& aggregate,
                                                 const AggregateAddCompletion& completion) {
    std::vector<RBSourceItemPtr> collected, stored;
    std::int64_t existed = 0, failed = 0;
    for (const auto& source : sources) {
        auto record = source ? source->item() : nullptr;
        auto url = recordUrl(source);
        if (!record || !isWebAddress(url)) {
            ++failed;
            continue;
        }
        if (auto live = getExistSourceItemFromURL(url)) {
            // The live source has the id the folder lists.
            collected.push_back(live);
            ++existed;
            continue;
        }
        record->disable = 0;
        record->del = 0;
        record->fromId = 7;
        if (private_backgroundAddItem(record, source, true, record->fromId.value_or(7))) {
            stored.push_back(source);
            collected.push_back(source);
        } else {
            record->disable = 1;
            ++failed;
        }
    }
    addCollectedToAggregate(collected, stored, aggregate, existed, failed, completion);
}

}  // namespace lunvex
