#include "app/feeds/newsdb/FilterFragment.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lunvex {

namespace filter_fragment_detail {

bool startsWithAnd(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (s.size() < i + 3) return false;
    std::string w = s.substr(i, 3);
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (w != "and") return false;
    return s.size() == i + 3 || !std::isalnum(static_cast<unsigned char>(s[i + 3]));
}

// Placeholders outside quoted text.
std::size_t placeholders(const std::string& s) {
    std::size_t n = 0;
    char quote = 0;
    for (char c : s) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            ++n;
        }
    }
    return n;
}

bool validOp(const std::string& op) {
    for (const char* o : {"=", "<>", "!=", "<", "<=", ">", ">="})
        if (op == o) return true;
    return false;
}

std::string literal(const pf::Value& v) {
    if (v.isNull()) return "null";
    if (v.isString()) {
        std::string out = "'";
        for (char c : v.asString()) {
            if (c == '\'') out += "''";
            else out.push_back(c);
        }
        return out + "'";
    }
    if (v.isBool() || v.isInteger()) return std::to_string(v.integerValue());
    if (v.isNumber()) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v.doubleValue());
        return std::string(buf, r.ptr);
    }
    return "?";
}

}  // namespace filter_fragment_detail

std::string FilterInlineText(const std::string& sql, const pf::sql::Params& values) {
    std::string out;
    std::size_t next = 0;
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' && next < values.size()) {
            out += filter_fragment_detail::literal(values[next++]);
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string FilterFragment::text() const { return FilterInlineText(sql_, values()); }

FilterFragment::FilterFragment(std::string sql, std::vector<pf::Value> values, std::vector<FilterTest> tests) {
    std::vector<FilterValue> v;
    v.reserve(values.size());
    for (auto& x : values) v.push_back(FilterValue{std::move(x), nullptr, {}});
    *this = FilterFragment(std::move(sql), std::move(v), std::move(tests));
}

FilterFragment::FilterFragment(std::string sql, std::vector<FilterValue> values, std::vector<FilterTest> tests) {
    if (!filter_fragment_detail::startsWithAnd(sql) || filter_fragment_detail::placeholders(sql) != values.size())
        return;
    sql_ = " " + std::move(sql) + " ";
    values_ = std::move(values);
    tests_ = std::move(tests);
    testValueIndex_.assign(tests_.size(), -1);
}

FilterFragment FilterFragment::test(const std::string& column, const std::string& op, pf::Value value) {
    if (!pf::sql::Database::isValidIdentifier(column) || !filter_fragment_detail::validOp(op)) return {};
    // Qualified: statements that join manews_content share some column names with it.
    FilterFragment f("and manews." + column + " " + op + " ?", std::vector<pf::Value>{value},
                     {FilterTest{column, op, value}});
    if (!f.empty()) f.testValueIndex_ = {0};
    return f;
}

FilterFragment FilterFragment::computed(const std::string& column, const std::string& op, std::string key,
                                        std::function<pf::Value()> compute) {
    if (!pf::sql::Database::isValidIdentifier(column) || !filter_fragment_detail::validOp(op) || !compute) return {};
    std::vector<FilterValue> v{FilterValue{pf::Value(), std::move(compute), std::move(key)}};
    return FilterFragment("and manews." + column + " " + op + " ?", std::move(v), {FilterTest{column, op, pf::Value()}});
}

pf::sql::Params FilterFragment::values() const {
    pf::sql::Params out;
    out.reserve(values_.size());
    for (const auto& v : values_) out.push_back(v.resolve());
    return out;
}

bool FilterFragment::testsColumn(const std::string& column) const {
    for (const auto& t : tests_)
        if (t.column == column) return true;
    return false;
}

std::optional<pf::Value> FilterFragment::testedValue(const std::string& column) const {
    for (const auto& t : tests_)
        if (t.column == column && t.op == "=") return t.value;
    return std::nullopt;
}

FilterFragment FilterFragment::operator+(const FilterFragment& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    FilterFragment f;
    f.sql_ = sql_ + other.sql_;
    f.values_ = values_;
    f.values_.insert(f.values_.end(), other.values_.begin(), other.values_.end());
    f.tests_ = tests_;
    f.tests_.insert(f.tests_.end(), other.tests_.begin(), other.tests_.end());
    f.testValueIndex_ = testValueIndex_;
    int offset = static_cast<int>(values_.size());
    for (int i : other.testValueIndex_) f.testValueIndex_.push_back(i < 0 ? -1 : i + offset);
    return f;
}

bool FilterFragment::replaceTestedValue(const std::string& column, const pf::Value& value) {
    for (std::size_t i = 0; i < tests_.size(); ++i) {
        if (tests_[i].column != column || tests_[i].op != "=") continue;
        int at = testValueIndex_[i];
        if (at < 0) return false;
        values_[static_cast<std::size_t>(at)] = FilterValue{value, nullptr, {}};
        tests_[i].value = value;
        return true;
    }
    return false;
}

}  // namespace lunvex
