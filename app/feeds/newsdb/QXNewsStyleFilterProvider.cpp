#include "app/feeds/newsdb/QXNewsStyleFilterProvider.h"

#include "app/feeds/model/QXEFilterStyle.h"

namespace lunvex {

namespace news_style_filter_provider_detail {

// The records load their filter set on first use, which caches it in the
// record; the query side holds them as const.
QXEFilterStylePtr setOf(const BTDBItem& item) { return const_cast<BTDBItem&>(item).filterStyles(); }
QXEFilterStylePtr setOf(const QXEAggregate& a) { return const_cast<QXEAggregate&>(a).filterStyles(); }

std::optional<FilterFragment> nonEmpty(FilterFragment f) {
    if (f.empty()) return std::nullopt;
    return f;
}

}  // namespace news_style_filter_provider_detail

std::optional<FilterFragment> QXNewsStyleFilterProvider::itemConsider(const BTDBItem& item) {
    namespace d = news_style_filter_provider_detail;
    auto set = d::setOf(item);
    if (!set) return std::nullopt;
    return d::nonEmpty(set->dbLoadFilterConsider(item.isSubscribed() ? 1 : 2));
}

bool QXNewsStyleFilterProvider::aggregateFilterEnabled(const QXEAggregate& aggregate) {
    auto set = news_style_filter_provider_detail::setOf(aggregate);
    return set && set->enable && set->dbLoadMFilterEnable;
}

bool QXNewsStyleFilterProvider::aggregateFilterValid(const QXEAggregate& aggregate) {
    auto set = news_style_filter_provider_detail::setOf(aggregate);
    return set && set->dbLoadMFilterValid();
}

std::optional<FilterFragment> QXNewsStyleFilterProvider::aggregateConsider(const QXEAggregate& aggregate, int kind) {
    namespace d = news_style_filter_provider_detail;
    auto set = d::setOf(aggregate);
    if (!set) return std::nullopt;
    return d::nonEmpty(set->dbLoadFilterConsider(kind));
}

std::optional<FilterFragment> QXNewsStyleFilterProvider::filterStyleConsider(const QXEAggregate& aggregate) {
    namespace d = news_style_filter_provider_detail;
    auto set = d::setOf(aggregate);
    if (!set) return std::nullopt;
    return d::nonEmpty(set->dbLoadFilterConsider());
}

}  // namespace lunvex
