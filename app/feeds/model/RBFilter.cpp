#include "app/feeds/model/RBFilter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"
#include "foundation/value/Date.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace rb_filter_detail {

const std::vector<std::string> kDateLeftKeys{"ddate", "ptime", "uptime"};
const std::vector<std::string> kCompareOperators{">", "<", "=", ">=", "<="};

OptText atIndex(const std::vector<std::string>& list, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

// Carriage returns, tabs and line feeds removed, blanks and control
// characters trimmed from both ends.
std::string trimmed(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != '\r' && c != '\t' && c != '\n') s.push_back(c);
    auto blank = [](unsigned char c) { return c <= 0x20 || c == 0x7f; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && blank(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string shortest(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::mutex& clockLock() {
    static std::mutex m;
    return m;
}

std::function<double()>& clockSlot() {
    static std::function<double()> clock;
    return clock;
}

// The column a left key tests ("manews.contentLen" tests contentLen).
std::string testedColumn(const std::string& key) {
    auto dot = key.rfind('.');
    return dot == std::string::npos ? key : key.substr(dot + 1);
}

}  // namespace rb_filter_detail

// ---- QXFClause ---------------------------------------------------------------

std::string QXFClause::text() const {
    pf::sql::Params resolved;
    resolved.reserve(values.size());
    for (const auto& v : values) resolved.push_back(v.resolve());
    return FilterInlineText(sql, resolved);
}

std::string QXFClause::identity() const {
    pf::Array parts;
    parts.emplace_back(sql);
    for (const auto& v : values) {
        if (v.compute) parts.emplace_back(pf::Dictionary{{"k", pf::Value(v.key)}});
        else parts.push_back(v.fixed);
    }
    pf::JSONWriteOptions sorted;
    sorted.sortedKeys = true;
    return pf::jsonSerialize(pf::Value(std::move(parts)), sorted).value_or(sql);
}

QXFClause QXFClause::enclosed() const { return QXFClause{"(" + sql + ")", values, tests}; }

QXFClause QXFClause::joined(const std::string& join, const QXFClause& other) const {
    QXFClause c{sql + " " + join + " " + other.sql, values, tests};
    c.values.insert(c.values.end(), other.values.begin(), other.values.end());
    c.tests.insert(c.tests.end(), other.tests.begin(), other.tests.end());
    return c;
}

const std::vector<std::string>& QXFJoinOperator::FJoinOperatorList() {
    static const std::vector<std::string> list{" and ", " or "};
    return list;
}

const std::vector<std::string>& QXFJoinOperator::FJoinOperatorLocalDescList() {
    static const std::vector<std::string> list{" AND ", " OR "};
    return list;
}

OptText QXFJoinOperator::joinOperator() const { return rb_filter_detail::atIndex(FJoinOperatorList(), index); }

OptText QXFJoinOperator::joinOperatorLocalDesc() const {
    return rb_filter_detail::atIndex(FJoinOperatorLocalDescList(), index);
}

OptText RBFilter::cacheJSON() const {
    auto d = cacheDictionary();
    if (!d) return std::nullopt;
    pf::JSONWriteOptions sorted;
    sorted.sortedKeys = true;
    return pf::jsonSerialize(pf::Value(*d), sorted);
}

// ---- RBBaseFilter ------------------------------------------------------------

RBBaseFilterPtr RBBaseFilter::makeForClass(std::int64_t code) {
    switch (code) {
        case 1: return std::make_shared<RBKeywordFilter>();
        case 2: return std::make_shared<RBDateFilter>();
        case 3: return std::make_shared<RBNowDateFilter>();
        case 4: return std::make_shared<RBFlagFilter>();
        case 5: return std::make_shared<RBNumberFilter>();
        default: return nullptr;
    }
}

RBBaseFilterPtr RBBaseFilter::initWithDictionary(const pf::Dictionary& d) {
    auto f = makeForClass(yw::integerValueForKey(d, "c", yw::Default<std::int64_t>{-1}));
    if (f) f->updateDictionary(d);
    return f;
}

const std::vector<std::string>& RBBaseFilter::LeftKeysList() const {
    static const std::vector<std::string> none;
    return none;
}

const std::vector<std::string>& RBBaseFilter::FOperatorDescription() const {
    static const std::vector<std::string> none;
    return none;
}

OptText RBBaseFilter::lkeyValueAtIndex(std::int64_t index) const {
    return rb_filter_detail::atIndex(LeftKeysList(), index);
}

OptText RBBaseFilter::foperatorAtIndex(std::int64_t index) const {
    return rb_filter_detail::atIndex(FOperatorDescription(), index);
}

std::int64_t RBBaseFilter::indexOffoperator(const std::string& op) const {
    const auto& list = FOperatorDescription();
    auto at = std::find(list.begin(), list.end(), op);
    return at == list.end() ? -1 : static_cast<std::int64_t>(at - list.begin());
}

void RBBaseFilter::setLeftSets(const std::vector<std::int64_t>& keys) {
    leftSets.clear();
    for (auto k : keys)
        if (std::find(leftSets.begin(), leftSets.end(), k) == leftSets.end()) leftSets.push_back(k);
}

std::optional<pf::Dictionary> RBBaseFilter::cacheDictionary() const {
    pf::Array keys;
    for (auto k : leftSets) keys.emplace_back(static_cast<long long>(k));
    return pf::Dictionary{{"fjo", pf::Value(static_cast<long long>(fjo.index))},
                          {"e", pf::Value(enable)},
                          {"c", pf::Value(static_cast<long long>(FilterClass()))},
                          {"k", pf::Value(std::move(keys))},
                          {"v", value.isNull() ? pf::Value("") : value},
                          {"o", pf::Value(static_cast<long long>(foperator))},
                          {"ifjo", pf::Value(static_cast<long long>(infjo.index))}};
}

void RBBaseFilter::updateDictionary(const pf::Dictionary& d) {
    enable = yw::boolValueForKey(d, "e", yw::Default{enable});
    fjo.index = yw::integerValueForKey(d, "fjo", yw::Default<std::int64_t>{fjo.index});
    const char* innerKey = d.contains("ifjo") ? "ifjo" : "jo";
    infjo.index = yw::integerValueForKey(d, innerKey, yw::Default<std::int64_t>{infjo.index});
    if (const pf::Value* k = d.find("k"); k && k->isArray()) {
        std::vector<std::int64_t> keys;
        for (const auto& e : k->asArray())
            if (auto n = integerFromValue(e)) keys.push_back(*n);
        setLeftSets(keys);
    }
    if (const pf::Value* v = d.find("v"); v && ((v->isString() && !v->asString().empty()) || v->isNumber()))
        value = *v;
    foperator = yw::integerValueForKey(d, "o", yw::Default<std::int64_t>{foperator});
}

bool RBBaseFilter::baseValid() const { return !value.isNull() && validOperator(foperator) && !leftSets.empty(); }

bool RBBaseFilter::valid() { return baseValid(); }

OptClause RBBaseFilter::simpleClause(std::int64_t leftIndex, const pf::Value& right) const {
    auto key = lkeyValueAtIndex(leftIndex);
    auto op = foperatorAtIndex(foperator);
    if (!key || key->empty() || !op) return std::nullopt;
    return QXFClause{"(" + *key + " " + *op + " ?)",
                     {FilterValue{right, nullptr, {}}},
                     {FilterTest{rb_filter_detail::testedColumn(*key), *op, right}}};
}

OptClause RBBaseFilter::considerForLeft(std::int64_t) { return std::nullopt; }

OptClause RBBaseFilter::consider() {
    if (leftSets.empty()) return std::nullopt;
    std::vector<QXFClause> clauses;
    for (auto k : leftSets)
        if (auto c = considerForLeft(k)) clauses.push_back(std::move(*c));
    if (clauses.empty()) return std::nullopt;
    if (clauses.size() == 1) return clauses.front();
    auto join = infjo.joinOperator();
    if (!join) return std::nullopt;
    // The inner join text carries its own blanks: "(a) and (b)".
    QXFClause all = clauses.front();
    for (std::size_t i = 1; i < clauses.size(); ++i) {
        all.sql += *join + clauses[i].sql;
        all.values.insert(all.values.end(), clauses[i].values.begin(), clauses[i].values.end());
        all.tests.insert(all.tests.end(), clauses[i].tests.begin(), clauses[i].tests.end());
    }
    return all.enclosed();
}

RBBaseFilterPtr RBBaseFilter::copy() const {
    auto c = makeForClass(FilterClass());
    if (!c) return nullptr;
    c->fjo = fjo;
    c->enable = enable;
    c->infjo = infjo;
    c->leftSets = leftSets;
    c->value = value;
    c->foperator = foperator;
    return c;
}

bool RBBaseFilter::updateFromObject(const RBBaseFilter& other) {
    if (other.FilterClass() != FilterClass()) return false;
    bool changed = false;
    auto take = [&](auto& field, const auto& value) {
        if (field == value) return;
        field = value;
        changed = true;
    };
    auto sortedKeys = [](std::vector<std::int64_t> k) {
        std::sort(k.begin(), k.end());
        return k;
    };
    if (sortedKeys(leftSets) != sortedKeys(other.leftSets)) {
        leftSets = other.leftSets;
        changed = true;
    }
    take(foperator, other.foperator);
    take(enable, other.enable);
    take(infjo.index, other.infjo.index);
    take(fjo.index, other.fjo.index);
    take(value, other.value);
    return changed;
}

// ---- keyword -------------------------------------------------------------------

const std::vector<std::string>& RBKeywordFilter::LeftKeysList() const {
    static const std::vector<std::string> keys{"url", "title", "desc"};
    return keys;
}

const std::vector<std::string>& RBKeywordFilter::FOperatorDescription() const {
    static const std::vector<std::string> ops{"contains", "prefix", "suffix", "equal", "exclude"};
    return ops;
}

bool RBKeywordFilter::valid() {
    if (!value.isNull() && !value.isString()) value = pf::Value();
    if (!value.isString() || rb_filter_detail::trimmed(value.asString()).empty()) return false;
    return baseValid();
}

OptClause RBKeywordFilter::considerForLeft(std::int64_t leftIndex) {
    auto key = lkeyValueAtIndex(leftIndex);
    if (!key || key->empty() || !validOperator(foperator) || value.isNull()) return std::nullopt;
    OptText v;
    if (value.isString()) v = value.asString();
    else if (value.isBool() || value.isInteger()) v = std::to_string(value.integerValue());
    else if (value.isNumber()) v = rb_filter_detail::shortest(value.doubleValue());
    if (!v) return std::nullopt;
    // % and _ in the value keep their pattern meaning; the value is bound.
    std::string op, pattern;
    switch (foperator) {
        case 0: op = "like", pattern = "%" + *v + "%"; break;
        case 1: op = "like", pattern = *v + "%"; break;
        case 2: op = "like", pattern = "%" + *v; break;
        case 3: op = "=", pattern = *v; break;
        case 4: op = "not like", pattern = "%" + *v + "%"; break;
        default: return std::nullopt;
    }
    pf::Value bound(pattern);
    return QXFClause{"(" + *key + " " + op + " ?)", {FilterValue{bound, nullptr, {}}},
                     {FilterTest{*key, op, bound}}};
}

// ---- date ----------------------------------------------------------------------

const std::vector<std::string>& RBDateFilter::LeftKeysList() const { return rb_filter_detail::kDateLeftKeys; }
const std::vector<std::string>& RBDateFilter::FOperatorDescription() const {
    return rb_filter_detail::kCompareOperators;
}

bool RBDateFilter::valid() {
    if (!value.isNull() && !value.isNumber()) value = pf::Value();
    return value.isNumber() && baseValid();
}

OptClause RBDateFilter::considerForLeft(std::int64_t leftIndex) {
    if (!value.isNumber()) return std::nullopt;
    return simpleClause(leftIndex, value);
}

// ---- now-date ------------------------------------------------------------------

const std::vector<std::string>& RBNowDateFilter::LeftKeysList() const { return rb_filter_detail::kDateLeftKeys; }
const std::vector<std::string>& RBNowDateFilter::FOperatorDescription() const {
    static const std::vector<std::string> ops{">="};
    return ops;
}

bool RBNowDateFilter::valid() {
    if (!value.isNull() && !value.isNumber()) value = pf::Value();
    return value.isNumber() && baseValid();
}

void RBNowDateFilter::setClock(std::function<double()> clock) {
    std::lock_guard lk(rb_filter_detail::clockLock());
    rb_filter_detail::clockSlot() = std::move(clock);
}

double RBNowDateFilter::clockNow() {
    std::function<double()> clock;
    {
        std::lock_guard lk(rb_filter_detail::clockLock());
        clock = rb_filter_detail::clockSlot();
    }
    return clock ? clock() : pf::Date::now().secondsSince1970;
}

OptClause RBNowDateFilter::considerForLeft(std::int64_t leftIndex) {
    if (!value.isNumber()) return std::nullopt;
    auto key = lkeyValueAtIndex(leftIndex);
    auto op = foperatorAtIndex(foperator);
    if (!key || key->empty() || !op) return std::nullopt;
    double back = std::trunc(value.doubleValue());
    FilterValue since;
    if (currentDate) {
        since.fixed = pf::Value(*currentDate - back);
    } else {
        // Bound at each query: the cached fragment keeps the shape, not the time.
        since.key = "now-" + rb_filter_detail::shortest(back);
        since.compute = [back] { return pf::Value(std::floor(clockNow() / 60) * 60 - back); };
    }
    return QXFClause{"(" + *key + " " + *op + " ?)", {since},
                     {FilterTest{*key, *op, since.compute ? pf::Value() : since.fixed}}};
}

// ---- flag ----------------------------------------------------------------------

const std::vector<std::string>& RBFlagFilter::LeftKeysList() const {
    static const std::vector<std::string> keys{"del", "liked", "access", "readed", "subscribe"};
    return keys;
}

const std::vector<std::string>& RBFlagFilter::FOperatorDescription() const {
    static const std::vector<std::string> ops{"=", "!="};
    return ops;
}

OptClause RBFlagFilter::considerForLeft(std::int64_t leftIndex) {
    if (!value.isNumber()) return std::nullopt;
    auto key = lkeyValueAtIndex(leftIndex);
    bool on = rBoolValue();
    // access counts the openings: opened is "> 0", not opened "= 0".
    if (key && *key == "access" && on && validOperator(foperator)) {
        std::string op = foperator == 0 ? ">" : "=";
        pf::Value zero(0);
        return QXFClause{"(access " + op + " ?)", {FilterValue{zero, nullptr, {}}}, {FilterTest{"access", op, zero}}};
    }
    return simpleClause(leftIndex, pf::Value(on ? 1 : 0));
}

// ---- number --------------------------------------------------------------------

const std::vector<std::string>& RBNumberFilter::LeftKeysList() const {
    static const std::vector<std::string> keys{"manews.contentLen"};
    return keys;
}

const std::vector<std::string>& RBNumberFilter::FOperatorDescription() const {
    return rb_filter_detail::kCompareOperators;
}

bool RBNumberFilter::valid() {
    if (!value.isNull() && !value.isNumber()) value = pf::Value();
    return value.isNumber() && value.doubleValue() >= 0 && baseValid();
}

OptClause RBNumberFilter::considerForLeft(std::int64_t leftIndex) {
    if (!value.isNumber() || value.doubleValue() < 0) return std::nullopt;
    return simpleClause(leftIndex, value);
}

}  // namespace lunvex
