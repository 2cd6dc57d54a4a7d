#include "app/feeds/newsdb/QXEAggregateNewsOps.h"

namespace lunvex {

std::int64_t deleteFilterArticle(const QXEAggregatePtr& aggregate, std::int64_t type,
                                 const QXNewsManager::TypedFilterDeleteBlock& block, QXNewsManager& mg) {
    auto provider = mg.filterProvider();
    if (!aggregate || !provider || !provider->aggregateFilterEnabled(*aggregate)) return -1;
    if (!provider->aggregateFilterValid(*aggregate)) return -1;
    auto condition = provider->filterStyleConsider(*aggregate);
    if (!condition || condition->empty()) return -1;
    return mg.deleteArticle(type, condition, block);
}

void refreshFilterNextCountFromDB(const QXEAggregatePtr& aggregate, QXNewsManager& mg) {
    mg.queryAggerateOnlyFilterNextMoreCount(aggregate);
}

std::int64_t deleteArticle(const QXEAggregatePtr& appNews, std::int64_t type,
                           const QXNewsManager::TypedDeleteBlock& block, QXNewsManager& mg) {
    return mg.deleteArticleFromAppNews(type, appNews, block);
}

std::int64_t queryInnerNewsNextMoreCount(const QXEAggregatePtr&, QXNewsManager& mg) {
    return mg.queryInnerNewsNextMoreCount();
}

void refreshAllItemNextCountFromDB(const QXEAggregatePtr& aggregate, const std::vector<BTDBItemPtr>& items,
                                   QXNewsManager& mg) {
    mg.refreshAggregateItemNextCount(aggregate, items);
}

void refreshItemNextCountFromDB(const QXEAggregatePtr& aggregate, const BTDBItemPtr& item, QXNewsManager& mg) {
    if (!item) return;
    mg.updateAggregateItemNextCount(aggregate, {item});
}

}  // namespace lunvex
