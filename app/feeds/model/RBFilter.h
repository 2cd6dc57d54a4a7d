#pragma once
// The conditions of a filter set: one article column (text, time, time back
// from now, flag or content length) compared with a value. Each condition is
// stored as a short-key dictionary and turns itself into an SQL clause; the
// column names and operators come only from the fixed lists of its class, and
// every value is a bound parameter.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEValueUpdate.h"
#include "app/feeds/newsdb/FilterFragment.h"
#include "foundation/object/Object.h"

namespace lunvex {

// A clause or a condition text in its SQL form: "?" placeholders, the values
// to bind in their order, and the columns it tests.
struct QXFClause {
    std::string sql;
    std::vector<FilterValue> values;
    std::vector<FilterTest> tests;

    // The text with the values inline (computed ones evaluated now); for tests
    // and logs only.
    std::string text() const;
    // A key that is equal for clauses of equal text and values (computed
    // values by their key).
    std::string identity() const;
    // "(" sql ")".
    QXFClause enclosed() const;
    // This, a blank, the join text, a blank and the other.
    QXFClause joined(const std::string& join, const QXFClause& other) const;
    bool operator==(const QXFClause& o) const { return sql == o.sql && values == o.values && tests == o.tests; }
};
using OptClause = std::optional<QXFClause>;

// How a part joins what stands before it: 0 " and ", 1 " or ".
struct QXFJoinOperator {
    std::int64_t index = 0;
    static const std::vector<std::string>& FJoinOperatorList();
    // The texts the screens show: " AND ", " OR ".
    static const std::vector<std::string>& FJoinOperatorLocalDescList();
    OptText joinOperator() const;
    OptText joinOperatorLocalDesc() const;
};

// The base of conditions and groups: a switch and a join operator.
class RBFilter : public pf::Object {
public:
    std::string className() const override { return "RBFilter"; }
    bool enable = false;
    QXFJoinOperator fjo;

    virtual std::optional<pf::Dictionary> cacheDictionary() const = 0;
    virtual void updateDictionary(const pf::Dictionary& d) = 0;
    virtual bool valid() { return false; }
    // The compact JSON (sorted keys) of cacheDictionary; conditions and
    // groups are equal when these are.
    OptText cacheJSON() const;
};

class RBBaseFilter;
using RBBaseFilterPtr = std::shared_ptr<RBBaseFilter>;

class RBBaseFilter : public RBFilter {
public:
    std::string className() const override { return "RBBaseFilter"; }
    // Indexes into the class's left-key list, in the order they were set
    // (a new condition has index 0).
    std::vector<std::int64_t> leftSets{0};
    // Text for keyword conditions, a number for the others; null for none.
    pf::Value value;
    std::int64_t foperator = 0;
    // How the clauses of several left keys of this condition are joined.
    QXFJoinOperator infjo;

    // A new condition of the class code (1 keyword, 2 date, 3 now-date,
    // 4 flag, 5 number); none for another code.
    static RBBaseFilterPtr makeForClass(std::int64_t code);
    static RBBaseFilterPtr initWithDictionary(const pf::Dictionary& d);

    virtual std::int64_t FilterClass() const { return 0; }
    virtual const std::vector<std::string>& LeftKeysList() const;
    virtual const std::vector<std::string>& FOperatorDescription() const;
    OptText lkeyValueAtIndex(std::int64_t index) const;
    OptText foperatorAtIndex(std::int64_t index) const;
    bool validOperator(std::int64_t index) const { return foperatorAtIndex(index).has_value(); }
    // -1 when the text is not in the class's operator list.
    std::int64_t indexOffoperator(const std::string& op) const;
    void setLeftSets(const std::vector<std::int64_t>& keys);

    std::optional<pf::Dictionary> cacheDictionary() const override;
    void updateDictionary(const pf::Dictionary& d) override;
    bool valid() override;
    // The clause of one left key, or none.
    virtual OptClause considerForLeft(std::int64_t leftIndex);
    // The clauses of all left keys, joined by the inner join; none without any.
    OptClause consider();
    virtual RBBaseFilterPtr copy() const;

    // --- display texts (display keys looked up in the string table) ---
    std::string Title() const;
    std::vector<std::string> LeftKeysListDescription() const;
    std::vector<std::string> FOperatorLocalizedDescription() const;
    OptText lkeyValueLocalizedAtIndex(std::int64_t index) const;
    OptText foperatorLocalDesc() const;
    // The current operator's own text through the string table; none outside the list.
    OptText foperatorDesc() const;
    // The left keys' display texts joined with ","; none without any.
    OptText leftLocalDesc() const;
    // The value as the screens show it (a date, a relative time, true/false).
    std::string valueLocalDesc() const;
    std::string valueInformationLocalDesc() const { return Title(); }
    std::string allValueLocalDesc() const;
    // One line for the whole condition; none when the left or operator text is.
    OptText groupLocalDesc() const;

    // Takes the other condition's left keys, operator, switch, joins and
    // value where they differ; true when anything changed (false for a
    // condition of another class).
    bool updateFromObject(const RBBaseFilter& other);

protected:
    bool baseValid() const;
    // "(<key> <op> ?)" with the value bound and the test recorded.
    OptClause simpleClause(std::int64_t leftIndex, const pf::Value& right) const;
};

class RBKeywordFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBKeywordFilter"; }
    std::int64_t FilterClass() const override { return 1; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptClause considerForLeft(std::int64_t leftIndex) override;
};

class RBDateFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBDateFilter"; }
    std::int64_t FilterClass() const override { return 2; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptClause considerForLeft(std::int64_t leftIndex) override;
};

class RBNowDateFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBNowDateFilter"; }
    std::int64_t FilterClass() const override { return 3; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptClause considerForLeft(std::int64_t leftIndex) override;
    // A given reference time (seconds since 1970), kept as it is. Unset, the
    // reference is the clock's time cut to the whole minute, taken anew at
    // every query, so a cached fragment never goes stale.
    std::optional<double> currentDate;
    // The clock of the reference time (the system clock when none is set).
    static void setClock(std::function<double()> clock);
    static double clockNow();
};

class RBFlagFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBFlagFilter"; }
    RBFlagFilter() { value = pf::Value(1); }
    std::int64_t FilterClass() const override { return 4; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    OptClause considerForLeft(std::int64_t leftIndex) override;
    bool rBoolValue() const { return value.isNumber() && value.boolValue(); }
    void setRBoolValue(bool on) { value = pf::Value(static_cast<std::int64_t>(on ? 1 : 0)); }
};

class RBNumberFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBNumberFilter"; }
    std::int64_t FilterClass() const override { return 5; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptClause considerForLeft(std::int64_t leftIndex) override;
};

}  // namespace lunvex
