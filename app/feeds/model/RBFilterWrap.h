#pragma once
// RBFilterWrap: a named group of filter conditions, joined left to right by
// each condition's own join operator.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/feeds/model/RBFilter.h"

namespace lunvex {

// A join operator text and the condition it joins.
using QXFConditionEntry = std::pair<std::string, QXFClause>;

class RBFilterWrap;
using RBFilterWrapPtr = std::shared_ptr<RBFilterWrap>;

class RBFilterWrap : public RBFilter {
public:
    std::string className() const override { return "RBFilterWrap"; }
    static RBFilterWrapPtr make() { return std::make_shared<RBFilterWrap>(); }
    static RBFilterWrapPtr initWithDictionary(const pf::Dictionary& d);

    OptText name;
    std::vector<RBBaseFilterPtr> dbLoadMFilters;

    std::optional<pf::Dictionary> cacheDictionary() const override;
    // "e", "fjo", "nm" and the conditions of "df" (unknown class codes left out).
    void updateDictionary(const pf::Dictionary& d) override;
    // On, with at least one valid condition.
    bool valid() override;
    // The group's join operator and the text of its enabled conditions.
    std::optional<QXFConditionEntry> wrapConsiders();
    // Conditions compare by their stored form.
    bool addFilter(const RBBaseFilterPtr& filter);
    bool containsFilter(const RBBaseFilterPtr& filter) const;
    bool removeFilter(const RBBaseFilterPtr& filter);
    RBFilterWrapPtr copy() const;
};

}  // namespace lunvex
