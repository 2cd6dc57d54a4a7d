#pragma once
// The filter provider of the running app: the conditions come from the filter
// sets stored with each source and aggregate.
#include "app/feeds/newsdb/QXNewsFilterProvider.h"

namespace lunvex {

class QXNewsStyleFilterProvider : public QXNewsFilterProvider {
public:
    std::optional<FilterFragment> itemConsider(const BTDBItem& item) override;
    bool aggregateFilterEnabled(const QXEAggregate& aggregate) override;
    bool aggregateFilterValid(const QXEAggregate& aggregate) override;
    std::optional<FilterFragment> aggregateConsider(const QXEAggregate& aggregate, int kind) override;
    std::optional<FilterFragment> filterStyleConsider(const QXEAggregate& aggregate) override;
};

}  // namespace lunvex
