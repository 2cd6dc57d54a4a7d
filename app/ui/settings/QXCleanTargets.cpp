#include "app/ui/settings/QXCleanTargets.h"

#include <mutex>

#include "YWKit/Network/QXWebRequestDownloadCache.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "app/ui/common/url/QXDataCache.h"
#include "app/ui/images/QXImageLoader.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

namespace qx_clean_targets {

std::mutex& lock() {
    static auto* m = new std::mutex();
    return *m;
}

std::shared_ptr<QXCleanTargets>& slot() {
    // Never destroyed: a clearing task may still run at exit.
    static auto* s = new std::shared_ptr<QXCleanTargets>(std::make_shared<QXCleanTargets>());
    return *s;
}

}  // namespace qx_clean_targets

std::shared_ptr<QXCleanTargets> QXCleanTargets::shared() {
    std::lock_guard guard(qx_clean_targets::lock());
    return qx_clean_targets::slot();
}

void QXCleanTargets::setShared(std::shared_ptr<QXCleanTargets> targets) {
    std::lock_guard guard(qx_clean_targets::lock());
    qx_clean_targets::slot() = targets ? std::move(targets) : std::make_shared<QXCleanTargets>();
}

void QXCleanTargets::notAvailable(const std::string& operation) { pf::log::write(operation + ": not available"); }

void QXCleanTargets::clearRunGrlobalObjectAllHistory() { DUZCenter::Center().clearRunGrlobalObjectAllHistory(); }
void QXCleanTargets::plugClearCacheData() { DUZCenter::Center().clearCacheData(); }
void QXCleanTargets::cleanMemoryURLSiteMapsCache() { QXEgConfigure::sharedConfigure().cleanMemoryURLSiteMapsCache(); }

void QXCleanTargets::webRequestDownloadCacheClearAll() {
    if (auto cache = yw::QXWebRequestDownloadCache::shareDownloadCache()) cache->clearAllCache();
}

void QXCleanTargets::dataCacheRemoveAllHttpCache() { QXDataCache::Cache()->removeAllHttpCache(); }
void QXCleanTargets::imageCacheCleanAll() { QXImageLoader::shared().clearDisk(); }

void QXCleanTargets::newsCleanEasyCache() {
    if (auto news = QXNewsManager::mg()) news->cleanEasyCache([] {});
}

std::int64_t QXCleanTargets::synDeleteDuplicateTitleArticle() {
    auto news = QXNewsManager::mg();
    return news ? news->synDeleteDuplicateTitleArticle() : 0;
}

}  // namespace lunvex::ui
