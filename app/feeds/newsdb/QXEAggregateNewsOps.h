#pragma once
// What an aggregate record asks of the news database (the records sit below
// it): filter deletions and counts, the in-app news aggregate's deletion and
// count, and member recounts. Receiver first, the database after it.
#include <vector>

#include "app/feeds/newsdb/QXNewsManager.h"

namespace lunvex {

// Deletes what the aggregate's filter selects (type 0 only); -1 without an
// enabled, valid filter (the block is then not called) or a condition.
std::int64_t deleteFilterArticle(const QXEAggregatePtr& aggregate, std::int64_t type,
                                 const QXNewsManager::TypedFilterDeleteBlock& block, QXNewsManager& mg);
// Recounts a filter-only aggregate.
void refreshFilterNextCountFromDB(const QXEAggregatePtr& aggregate, QXNewsManager& mg);
// The in-app news aggregate's deletion and count.
std::int64_t deleteArticle(const QXEAggregatePtr& appNews, std::int64_t type,
                           const QXNewsManager::TypedDeleteBlock& block, QXNewsManager& mg);
std::int64_t queryInnerNewsNextMoreCount(const QXEAggregatePtr& appNews, QXNewsManager& mg);
// Member recounts.
void refreshAllItemNextCountFromDB(const QXEAggregatePtr& aggregate, const std::vector<BTDBItemPtr>& items,
                                   QXNewsManager& mg);
void refreshItemNextCountFromDB(const QXEAggregatePtr& aggregate, const BTDBItemPtr& item, QXNewsManager& mg);

}  // namespace lunvex
