// The offline style and filter set of feeds and aggregates, through their
// style-row caches.
#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXEAggregate.h"

namespace lunvex {

QXEItOfflineStylePtr BTDBItem::olStyles() {
    bool has = hasStyles();
    return styleCache_.olStyles(has, has ? *sourceIdString() : std::string(), allowsCellularAccess());
}

void BTDBItem::saveOlStyles() { styleCache_.saveOlStyles(); }

QXEFilterStylePtr BTDBItem::filterStyles() {
    bool has = hasStyles();
    return styleCache_.filterStyles(has, has ? *sourceIdString() : std::string(), allowsCellularAccess());
}

void BTDBItem::saveFilterStyles() { styleCache_.saveFilterStyles(); }

void BTDBItem::cleanCacheFilterStyles() { styleCache_.cleanCacheFilterStyles(); }

std::optional<FilterFragment> BTDBItem::dbLoadFilterConsider() { return dbLoadFilterConsider(isSubscribed() ? 1 : 2); }

std::optional<FilterFragment> BTDBItem::dbLoadFilterConsider(std::int64_t kind) {
    auto set = filterStyles();
    if (!set) return std::nullopt;
    return set->dbLoadFilterConsider(kind);
}

bool BTDBItem::dbLoadFilterEvent(std::int64_t code) { return dbLoadFilterEventList({code}); }

bool BTDBItem::dbLoadFilterEventList(const std::vector<std::int64_t>& codes) {
    auto set = filterStyles();
    return set && set->dbLoadFilterEventList(codes);
}

QXEItOfflineStylePtr QXEAggregate::olStyles() {
    bool has = hasStyles();
    return styleCache_.olStyles(has, has ? *sourceIdString() : std::string(), true);
}

void QXEAggregate::saveOlStyles() { styleCache_.saveOlStyles(); }

QXEFilterStylePtr QXEAggregate::filterStyles() {
    bool has = hasStyles();
    return styleCache_.filterStyles(has, has ? *sourceIdString() : std::string(), true);
}

void QXEAggregate::saveFilterStyles() { styleCache_.saveFilterStyles(true); }

void QXEAggregate::cleanCacheFilterStyles() { styleCache_.cleanCacheFilterStyles(); }

}  // namespace lunvex
