#include "app/sources/manager/RBOfflineArticleBridge.h"

#include "app/offline/OfflineArticleSink.h"
#include "app/update/QXEItem.h"

namespace lunvex {

std::vector<QXEModelPtr> RBOfflineArticleBridge::addOLTasksFromModels(const QXEItemPtr& item,
                                                                       const std::vector<QXEModelPtr>& models) {
    auto reading = reading_.lock();
    if (!reading || !item || !item->rid) return {};
    std::vector<OfflineNewArticle> articles;
    articles.reserve(models.size());
    for (const auto& m : models) {
        if (!m) continue;
        const auto& row = m->cacheDBObject();
        // Only stored articles have a task to make.
        if (!row || !row->dbNid()) continue;
        OfflineNewArticle a;
        a.nid = *row->dbNid();
        a.link = row->dbUrl().value_or("");
        a.rid = row->dbIfid().value_or(*item->rid);
        articles.push_back(std::move(a));
    }
    if (!articles.empty()) reading->sourceDidSaveNewArticles(*item->rid, articles);
    return {};
}

}  // namespace lunvex
