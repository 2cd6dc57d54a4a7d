#pragma once
// FilterFragment: a filter condition in the form it reaches SQL. The text
// continues a WHERE clause (it starts with its own " and ") and carries "?"
// placeholders only; the values travel beside it and are bound. The fragment
// also says which columns it tests, with operator and value, so callers ask
// that set instead of searching the text.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/sql/Database.h"
#include "foundation/value/Value.h"

namespace lunvex {

// One tested column: "readed" "=" 1.
struct FilterTest {
    std::string column;
    std::string op;
    pf::Value value;
    bool operator==(const FilterTest& o) const { return column == o.column && op == o.op && value == o.value; }
};

// A bound value: fixed, or computed at each query (an age condition's
// reference time), so a cached fragment never goes stale. A computed value is
// compared by its key.
struct FilterValue {
    pf::Value fixed;
    std::function<pf::Value()> compute;
    std::string key;
    pf::Value resolve() const { return compute ? compute() : fixed; }
    bool operator==(const FilterValue& o) const {
        if (static_cast<bool>(compute) != static_cast<bool>(o.compute)) return false;
        return compute ? key == o.key : fixed == o.fixed;
    }
};

// sql with each "?" outside quotes replaced by its value as an SQL literal
// (text quoted with inner quotes doubled, numbers in shortest decimal form).
std::string FilterInlineText(const std::string& sql, const pf::sql::Params& values);

class FilterFragment {
public:
    FilterFragment() = default;
    // sql must start with "and" (after blanks) and hold one "?" per value;
    // anything else gives an empty fragment.
    FilterFragment(std::string sql, std::vector<pf::Value> values, std::vector<FilterTest> tests = {});
    FilterFragment(std::string sql, std::vector<FilterValue> values, std::vector<FilterTest> tests);

    // " and manews.<column> <op> ?" with the value bound and the test recorded.
    // A column that is not a plain identifier or an operator outside
    // =, <>, !=, <, <=, >, >= gives an empty fragment.
    static FilterFragment test(const std::string& column, const std::string& op, pf::Value value);
    // The same, with a value computed at each query.
    static FilterFragment computed(const std::string& column, const std::string& op, std::string key,
                                   std::function<pf::Value()> compute);

    bool empty() const { return sql_.empty(); }
    const std::string& sql() const { return sql_; }
    // The text with its values inline (computed ones evaluated now); for
    // tests and logs only, never run.
    std::string text() const;
    // The values to bind, computed ones evaluated now.
    pf::sql::Params values() const;
    const std::vector<FilterTest>& tests() const { return tests_; }
    // Any test of the column.
    bool testsColumn(const std::string& column) const;
    // The value of the column's equality test, if it has one.
    std::optional<pf::Value> testedValue(const std::string& column) const;

    // This fragment followed by another (texts, values and tests joined).
    FilterFragment operator+(const FilterFragment& other) const;
    bool operator==(const FilterFragment& o) const {
        return sql_ == o.sql_ && values_ == o.values_ && tests_ == o.tests_;
    }
    bool operator!=(const FilterFragment& o) const { return !(*this == o); }

    // The same fragment with one equality test's value replaced (the text is
    // unchanged, the bound value and the recorded test change). False when
    // the fragment has no equality test of that column bound to its own value.
    bool replaceTestedValue(const std::string& column, const pf::Value& value);

private:
    std::string sql_;
    std::vector<FilterValue> values_;
    std::vector<FilterTest> tests_;
    // For each test, the index of its bound value (-1 when it has none).
    std::vector<int> testValueIndex_;
};

}  // namespace lunvex
