#pragma once
// QXEFilterStyle: the filter set of a source or aggregate, kept under
// "fl_object" in its style dictionary: three switches and an ordered list of
// condition groups. It turns its conditions into the SQL fragment that the
// article queries of its owner append to their WHERE clause.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/feeds/model/QXEValueUpdate.h"
#include "app/feeds/model/RBFilterWrap.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEFilterStyle;
using QXEFilterStylePtr = std::shared_ptr<QXEFilterStyle>;

class QXEFilterStyle : public pf::Object {
public:
    std::string className() const override { return "QXEFilterStyle"; }
    static QXEFilterStylePtr make() { return std::make_shared<QXEFilterStyle>(); }
    static QXEFilterStylePtr initWithStyleDictionary(const pf::Dictionary& d);
    // The built-in sets of the Today and Mark-as-read aggregates.
    static QXEFilterStylePtr FilterStylesToday();
    static QXEFilterStylePtr FilterStylesMarkReaded();

    // Empties the group list and the cached fragment, then reads "e", "ar",
    // "de" (current values as defaults) and the groups of "dfw"; without
    // "dfw", a non-empty "df" of an older set becomes one group "group".
    void updateDictionary(const pf::Dictionary& d);
    // "e", "ar", "de" and "dfw".
    pf::Dictionary dict() const;
    QXEFilterStylePtr copy() const;
    // The MD5 text of the JSON of dict.
    std::string hashString() const;
    void beginCacheHash();
    // True when no digest was taken or the set changed since (the new digest
    // is kept then); clears the cached fragment.
    bool endHashChanged();

    // --- conditions ---
    // One entry (" and ", the text of all groups), or none.
    std::optional<std::vector<QXFConditionEntry>> dbLoadMFilterConditionList();
    // The fragment (" and ..." or empty) for a query kind: 1/10 subscribed,
    // 2/20 not subscribed (a subscription test is added), other: plain.
    FilterFragment dbLoadFilterConsider(std::int64_t kind);
    // The fragment of kind 1, built once until the set is read again. Age
    // conditions compute their reference time at each query.
    FilterFragment dbLoadFilterConsider();
    bool dbLoadMFilterValid();
    bool hasDBLoadMFilterKeyword() const;
    // Whether an article event (deletion, opened, favourite, read flags) can
    // change what the cached fragment selects; asked of its tested columns.
    bool dbLoadFilterEvent(std::int64_t code);
    bool dbLoadFilterEventList(const std::vector<std::int64_t>& codes);

    // --- editing (the editor works on a copy) ---
    // Groups and conditions compare by their stored form.
    bool addFilterWrap(const RBFilterWrapPtr& wrap);
    bool containsFilterWrap(const RBFilterWrapPtr& wrap) const;
    bool removeFilterWrap(const RBFilterWrapPtr& wrap);
    void editFilterWrap(const RBFilterWrapPtr& wrap) { currentEditFilterWrap = wrap; }
    // On the group being edited; false when none is.
    bool addFilter(const RBBaseFilterPtr& filter);
    bool containsFilter(const RBBaseFilterPtr& filter) const;
    bool removeFilter(const RBBaseFilterPtr& filter);
    RBFilterWrapPtr currentEditFilterWrap;

    bool enable = false;               // "e"
    bool autoReset = true;             // "ar"
    bool dbLoadMFilterEnable = false;  // "de"
    std::vector<RBFilterWrapPtr> dbLoadMFilterWrap;

private:
    OptText cacheHash_;
    std::mutex cacheLock_;
    std::optional<FilterFragment> cacheDbLoadFilterConsider_;
};

// The condition of a list: " and " and the entries joined by their keys, or
// an empty condition.
QXFClause MakeConsiderClause(const std::vector<QXFConditionEntry>& list);
// The same as a fragment.
FilterFragment MakeConsiderFromFilter(const std::vector<QXFConditionEntry>& list);
// The condition with the subscription test, unless it already tests "subscribe".
FilterFragment MakeConsider(const std::optional<QXFClause>& text, bool subscribed);
FilterFragment MakeSubscribeConsider(bool subscribed);
// A condition that starts with " and " as a fragment (empty for any other).
FilterFragment FilterFragmentFromClause(const QXFClause& clause);

}  // namespace lunvex
