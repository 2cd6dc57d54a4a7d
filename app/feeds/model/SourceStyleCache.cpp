#include "app/feeds/model/SourceStyleCache.h"

namespace lunvex {

// The lock stays held while a missing row is read or made, so two callers
// never both insert one.
QXEItStylesPtr SourceStyleCache::styles(bool hasStyles, const std::string& sourceId, bool allowsCellular) {
    std::lock_guard lk(mutex_);
    if (styles_ || !hasStyles) return styles_;
    if (auto store = newsRecordStore()) styles_ = store->getStylesForKey(sourceId);
    if (!styles_) {
        auto row = QXEItStyles::make();
        row->sid = sourceId;
        auto offline = QXEItOfflineStyle::make();
        offline->allowsCellularAccess = allowsCellular;
        olStyles_ = offline;
        row->setOfflineStyle(*offline);
        row->saveToDB();
        styles_ = row;
    }
    return styles_;
}

QXEItConfigStylesPtr SourceStyleCache::configStyles(bool hasStyles, const std::string& sourceId, bool allowsCellular) {
    if (!hasStyles) return nullptr;
    auto row = styles(hasStyles, sourceId, allowsCellular);
    std::lock_guard lk(mutex_);
    if (configStyles_) return configStyles_;
    if (row) configStyles_ = row->configStyle();
    if (!configStyles_) {
        configStyles_ = std::make_shared<QXEItConfigStyles>();
        if (row) {
            row->setConfigStyle(*configStyles_);
            row->saveToDB();
        }
    }
    return configStyles_;
}

void SourceStyleCache::saveConfigStyles() {
    QXEItStylesPtr row;
    QXEItConfigStylesPtr config;
    {
        std::lock_guard lk(mutex_);
        row = styles_;
        config = configStyles_;
    }
    if (!row || !config) return;
    row->setConfigStyle(*config);
    row->saveToDB();
}

void SourceStyleCache::clean() {
    std::lock_guard lk(mutex_);
    styles_.reset();
    configStyles_.reset();
    olStyles_.reset();
    filterStyles_.reset();
}

}  // namespace lunvex
