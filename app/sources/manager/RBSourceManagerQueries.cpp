// Article queries and batch marks: a source becomes the stored record or
// aggregate the news database asks for, with the list mode's condition.
#include <algorithm>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceManager.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace source_manager_queries_detail {

// The record or the aggregate a query names; none for other kinds.
struct QueryTarget {
    BTDBItemPtr item;
    QXEAggregatePtr aggregate;
    bool known = false;
};

QueryTarget targetOf(const RBRssPtr& source) {
    QueryTarget t;
    // The in-app news is an aggregate too: both go as their aggregate record.
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        t.item = feed->item();
        t.known = true;
    } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        t.aggregate = aggregate->item();
        t.known = true;
    }
    return t;
}

FilterFragment constant(const char* sql, const char* column, std::int64_t value) {
    return FilterFragment(sql, std::vector<pf::Value>{}, {FilterTest{column, "=", pf::Value(value)}});
}

// The cached fragment of the aggregate's filter set (empty without one).
FilterFragment aggregateConsider(const QXEAggregatePtr& aggregate) {
    if (!aggregate) return {};
    auto set = aggregate->filterStyles();
    return set ? set->dbLoadFilterConsider() : FilterFragment();
}

pf::Array idArray(const std::vector<std::int64_t>& ids) {
    pf::Array out;
    out.reserve(ids.size());
    for (auto id : ids) out.emplace_back(id);
    return out;
}

}  // namespace source_manager_queries_detail

namespace qd = source_manager_queries_detail;

FilterFragment RBSourceManager::private_considerFromFilterSet(
    std::int64_t filterSet, bool subscribe, const std::optional<std::vector<QXFConditionEntry>>& otherFilter) {
    const FilterFragment f = otherFilter ? MakeConsiderFromFilter(*otherFilter) : FilterFragment();
    FilterFragment c;
    if (!f.testsColumn("del")) c = qd::constant(" and (del = 0) ", "del", 0);
    if (filterSet >= 101 && !f.testsColumn("subscribe"))
        c = c + (subscribe ? qd::constant(" and (subscribe = 1) ", "subscribe", 1)
                           : qd::constant(" and (subscribe = 0) ", "subscribe", 0));
    const std::int64_t m = filterSet > 100 ? filterSet - 100 : filterSet;
    const bool access = f.testsColumn("access"), liked = f.testsColumn("liked");
    switch (m) {
        case 1:
            if (!access) c = c + qd::constant(" and (access = 0)", "access", 0);
            break;
        case 2:
            if (!liked) c = c + qd::constant(" and (liked = 0) ", "liked", 0);
            break;
        case 3:
            if (!access) c = c + qd::constant(" and (access = 0) ", "access", 0);
            if (!liked) c = c + qd::constant(" and (liked = 0) ", "liked", 0);
            break;
        case 5:
            if (!access && !liked) {
                FilterFragment either(" and (access = 0 or liked = 1)", std::vector<pf::Value>{},
                                      {FilterTest{"access", "=", pf::Value(0)}, FilterTest{"liked", "=", pf::Value(1)}});
                c = c + either;
            }
            break;
        default: break;
    }
    if (!f.empty()) c = c + f;
    return c;
}

void RBSourceManager::queryDBModels(const RBRssPtr& source, const OptInt& modelNid, std::uint64_t pageSize,
                                    std::int64_t currentOrPreOrNext, bool reverseOrder, std::int64_t filterSet,
                                    const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                                    const std::optional<pf::Dictionary>& userInfo, const PageBlock& resultBlock) {
    auto t = qd::targetOf(source);
    if (!t.known) {
        ModelList none;
        if (resultBlock) resultBlock(source, false, modelNid, pageSize, currentOrPreOrNext, none, -1, -1, false);
        return;
    }
    const std::int64_t direction = modelNid ? currentOrPreOrNext : 0;
    const bool subscribed = source ? source->isSubscribed() : true;
    auto consider = private_considerFromFilterSet(filterSet, subscribed, otherFilter);
    env_.news->queryLastDBModelsForItem(
        t.item, t.aggregate, modelNid, direction, reverseOrder, pageSize, consider, true, userInfo,
        [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&, std::int64_t, std::uint64_t size,
            ModelList& page, std::int64_t before, std::int64_t after, bool ran) {
            if (resultBlock) resultBlock(source, true, modelNid, size, direction, page, before, after, ran);
        });
}

RBSourceManager::LastPageBlock RBSourceManager::itemLastPageAnswer(bool reverseOrder, bool preOrNext,
                                                                   std::function<void()> recount,
                                                                   ItemLastPageAnswer resultBlock) {
    return [reverseOrder, preOrNext, recount = std::move(recount), resultBlock = std::move(resultBlock)](
               const RBRssPtr& s, bool asked, std::uint64_t size, ModelList& page, std::int64_t before,
               std::int64_t after, bool ran) {
        if (asked && reverseOrder == preOrNext && recount) recount();
        if (preOrNext) {
            after = std::max(before, after);
            before = 0;
            std::reverse(page.begin(), page.end());
        }
        if (resultBlock) resultBlock(s, size, page, before, after, ran);
    };
}

void RBSourceManager::queryLastDBModels(const RBRssPtr& source, std::uint64_t pageSize, bool reverseOrder,
                                        std::int64_t filterSet,
                                        const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                                        const LastPageBlock& resultBlock) {
    auto t = qd::targetOf(source);
    if (!t.known) {
        ModelList none;
        if (resultBlock) resultBlock(source, false, pageSize, none, 0, 0, false);
        return;
    }
    const bool subscribed = source ? source->isSubscribed() : true;
    auto consider = private_considerFromFilterSet(filterSet, subscribed, otherFilter);
    env_.news->queryLastDBModelsForItem(t.item, t.aggregate, pageSize, reverseOrder, consider,
                                        [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&,
                                            std::uint64_t size, ModelList& page, std::int64_t before,
                                            std::int64_t after, bool ran) {
                                            if (resultBlock) resultBlock(source, true, size, page, before, after, ran);
                                        });
}

void RBSourceManager::queryDBModelsKeyword(const std::string& keyword, const RBRssPtr& forItem,
                                           const OptInt& modelNid, std::uint64_t pageSize,
                                           std::int64_t currentOrPreOrNext, bool reverseOrder, std::int64_t filterSet,
                                           const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                                           const std::function<bool(const std::string&)>& cancel,
                                           const KeywordBlock& resultBlock) {
    auto t = qd::targetOf(forItem);
    const std::int64_t direction = modelNid ? currentOrPreOrNext : 0;
    const bool subscribed = forItem ? forItem->isSubscribed() : true;
    auto consider = private_considerFromFilterSet(filterSet, subscribed, otherFilter);
    env_.news->queryDBModelsKeyword(
        keyword, t.item, t.aggregate, modelNid, direction, reverseOrder, pageSize, false, consider, cancel,
        [&](const std::string& k, const BTDBItemPtr&, const QXEAggregatePtr&, std::int64_t, std::uint64_t size,
            ModelList& page, std::int64_t before, std::int64_t after, bool ran) {
            if (resultBlock) resultBlock(k, forItem, modelNid, size, direction, page, before, after, ran);
        });
}

void RBSourceManager::queryAllDBModelsPageSize(std::uint64_t pageSize, bool reverseOrder, const OptText& sqlSelect,
                                               const std::optional<FilterFragment>& otherSqlConsider,
                                               const AllPageBlock& resultBlock) {
    env_.news->queryAllDBModelsPageSize(pageSize, reverseOrder, sqlSelect, otherSqlConsider, resultBlock);
}

void RBSourceManager::queryDBModelsFroMark(std::uint64_t mark, const OptReal& offsetTime, const OptInt& notNid,
                                           std::uint64_t pageSize, bool preOrNext, const MarkPageBlock& resultBlock) {
    env_.news->queryDBModelsFroMark(mark, offsetTime, notNid, pageSize, preOrNext, resultBlock);
}

void RBSourceManager::batchModelsMark(std::uint64_t mark, bool option,
                                      std::function<void(std::uint64_t, bool, std::int64_t, bool)> resultBlock) {
    auto news = env_.news;
    corvik::QXDispatch::ASYN_UIBg([news, mark, option, block = std::move(resultBlock)] {
        news->batchModelsMark(mark, option, [&](std::uint64_t m, bool o, std::int64_t count, bool ok) {
            if (block) corvik::QXDispatch::ASYN_Main([block, m, o, count, ok] { block(m, o, count, ok); });
        });
    });
}

void RBSourceManager::batchModelsMarkToReaded(bool readed, const RBRssPtr& rssItem, MarkReadBlock resultBlock) {
    const auto leaf = sourceLeafKind(rssItem);
    if (leaf != RBSourceLeaf::Source && leaf != RBSourceLeaf::Aggregate) return;
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, readed, rssItem, block = std::move(resultBlock)] {
        auto self = weak.lock();
        if (!self) return;
        const std::int64_t code = readed ? 9 : 10;
        auto& news = *self->env_.news;
        // One record or one aggregate: one database call, one event.
        auto markOne = [&](const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                           const std::optional<FilterFragment>& consider, bool toFeeds) {
            news.batchModelsMarkToReaded(
                readed, std::nullopt, true, item, aggregate, consider,
                [&](const BTDBItemPtr&, const QXEAggregatePtr&, bool r, std::int64_t count, bool ok,
                    const std::optional<std::vector<std::int64_t>>& ids, const OptInt& maxId) {
                    if (count > 0) {
                        pf::Dictionary info{{"count", pf::Value(count)},
                                            {"rids", pf::Value(qd::idArray(ids.value_or(std::vector<std::int64_t>{})))}};
                        self->bgSourceAssociateEvent(rssItem, code, info);
                        if (toFeeds && ids)
                            for (auto rid : *ids)
                                if (auto feed = self->getSourceItemFromRSSRId(rid))
                                    corvik::QXDispatch::ASYN_Task(
                                        [feed, rssItem, code, info] { feed->sourceItemAssociateEvent(rssItem, code, info); });
                    }
                    if (block) block(rssItem, r, count, ok, ids, maxId);
                });
        };
        if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(rssItem)) {
            auto record = feed->item();
            if (!record) return;
            markOne(record, nullptr, record->dbLoadFilterConsider(), false);
            return;
        }
        auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(rssItem);
        if (!aggregate) return;
        auto record = aggregate->item();
        if (aggregate->isAppInnerNews()) {
            markOne(nullptr, record, std::nullopt, false);
            return;
        }
        const FilterFragment consider = qd::aggregateConsider(record);
        auto members = aggregate->sourceItems();
        if (members.empty()) {
            // A filter set: the database reports the feeds it touched.
            markOne(nullptr, record, consider, true);
            return;
        }
        std::int64_t total = 0, failed = 0;
        std::vector<std::int64_t> touched;
        std::vector<std::pair<RBSourceItemPtr, std::int64_t>> changed;
        for (const auto& member : members) {
            auto memberRecord = member ? member->item() : nullptr;
            if (!memberRecord) continue;
            news.batchModelsMarkToReaded(readed, std::nullopt, true, memberRecord, nullptr, consider,
                                         [&](const BTDBItemPtr&, const QXEAggregatePtr&, bool, std::int64_t count,
                                             bool ok, const std::optional<std::vector<std::int64_t>>&, const OptInt&) {
                                             if (!ok) {
                                                 ++failed;
                                                 return;
                                             }
                                             total += count;
                                             if (count > 0) {
                                                 if (memberRecord->rid) touched.push_back(*memberRecord->rid);
                                                 changed.emplace_back(member, count);
                                             }
                                         });
        }
        if (total > 0) {
            self->bgSourceAssociateEvent(
                rssItem, code, pf::Dictionary{{"count", pf::Value(total)}, {"ids", pf::Value(qd::idArray(touched))}});
            // The members' own counts changed as well.
            for (const auto& [member, count] : changed) {
                pf::Dictionary info{{"count", pf::Value(count)}};
                corvik::QXDispatch::ASYN_Task([member = member, rssItem, code, info] {
                    member->sourceItemAssociateEvent(rssItem, code, info);
                });
            }
        }
        if (block) block(rssItem, readed, total, failed == 0, std::nullopt, std::nullopt);
    });
}

void RBSourceManager::queryModelBaseCountItem(const RBRssPtr& source, CountBlock resultBlock) {
    BTDBItemPtr item;
    QXEAggregatePtr aggregate;
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        item = feed->item();
    } else if (auto news = std::dynamic_pointer_cast<RBSourceAggregateItemAppNews>(source)) {
        aggregate = news->item();
    } else {
        return;
    }
    if (!item && !aggregate) return;
    auto db = env_.news;
    corvik::QXDispatch::ASYN_UIBg([db, source, item, aggregate, block = std::move(resultBlock)] {
        db->queryModelBaseCountItem(item, aggregate,
                                    [&](const BTDBItemPtr&, const QXEAggregatePtr&, std::int64_t a, std::int64_t b,
                                        bool ok) {
                                        if (block) block(source, a, b, ok);
                                    });
    });
}

}  // namespace lunvex
