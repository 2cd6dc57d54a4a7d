// The offline style and filter set of a source's style row, cached beside it.
#include "app/feeds/model/SourceStyleCache.h"

namespace lunvex {

QXEItOfflineStylePtr SourceStyleCache::olStyles(bool hasStyles, const std::string& sourceId, bool allowsCellular) {
    if (!hasStyles) return nullptr;
    auto row = styles(hasStyles, sourceId, allowsCellular);
    std::lock_guard lk(mutex_);
    if (olStyles_) return olStyles_;
    if (row) olStyles_ = row->offlineStyle();
    if (!olStyles_) {
        olStyles_ = QXEItOfflineStyle::make();
        olStyles_->allowsCellularAccess = allowsCellular;
        if (row) {
            row->setOfflineStyle(*olStyles_);
            row->saveToDB();
        }
    }
    return olStyles_;
}

QXEFilterStylePtr SourceStyleCache::filterStyles(bool hasStyles, const std::string& sourceId, bool allowsCellular) {
    if (!hasStyles) return nullptr;
    auto row = styles(hasStyles, sourceId, allowsCellular);
    std::lock_guard lk(mutex_);
    if (filterStyles_) return filterStyles_;
    if (row) filterStyles_ = row->filterStyle();
    if (!filterStyles_) {
        filterStyles_ = QXEFilterStyle::make();
        if (row) {
            row->setFilterStyle(*filterStyles_);
            row->saveToDB();
        }
    }
    return filterStyles_;
}

void SourceStyleCache::saveOlStyles() {
    QXEItStylesPtr row;
    QXEItOfflineStylePtr offline;
    {
        std::lock_guard lk(mutex_);
        row = styles_;
        offline = olStyles_;
    }
    if (!row || !offline) return;
    row->setOfflineStyle(*offline);
    row->saveToDB();
}

void SourceStyleCache::saveFilterStyles(bool saveWhenRowHasFilter) {
    QXEItStylesPtr row;
    QXEFilterStylePtr filter;
    {
        std::lock_guard lk(mutex_);
        row = styles_;
        filter = filterStyles_;
    }
    if (!row) return;
    if (filter) {
        row->setFilterStyle(*filter);
        row->saveToDB();
    } else if (saveWhenRowHasFilter && row->hasFilterStyle()) {
        row->saveToDB();
    }
}

void SourceStyleCache::cleanCacheFilterStyles() {
    std::lock_guard lk(mutex_);
    filterStyles_.reset();
}

}  // namespace lunvex
