#pragma once
// What the news database asks of the article filter model: the condition
// fragments of sources and aggregates and whether an aggregate's filter set is
// on. The filter model installs its own; until then no source or aggregate
// has a condition.
#include <optional>

#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXEAggregate.h"
#include "app/feeds/newsdb/FilterFragment.h"

namespace lunvex {

class QXNewsFilterProvider {
public:
    virtual ~QXNewsFilterProvider() = default;
    // A source's own condition (its filter style: kind 1 when subscribed, else 2).
    virtual std::optional<FilterFragment> itemConsider(const BTDBItem&) { return std::nullopt; }
    // The aggregate's filter set is enabled and so is its main filter.
    virtual bool aggregateFilterEnabled(const QXEAggregate&) { return false; }
    // The main filter is valid.
    virtual bool aggregateFilterValid(const QXEAggregate&) { return false; }
    // The aggregate's condition of a kind (10 subscribed, 20 not, 0 without the subscription part).
    virtual std::optional<FilterFragment> aggregateConsider(const QXEAggregate&, int) { return std::nullopt; }
    // The filter set's own condition.
    virtual std::optional<FilterFragment> filterStyleConsider(const QXEAggregate&) { return std::nullopt; }
};

}  // namespace lunvex
