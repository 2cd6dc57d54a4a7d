#include "app/feeds/model/RBFilter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

}  // namespace rb_filter_detail

const std::vector<std::string>& QXFJoinOperator::FJoinOperatorList() {
    static const std::vector<std::string> list{" and ", " or "};
    return list;
}

OptText QXFJoinOperator::joinOperator() const { return rb_filter_detail::atIndex(FJoinOperatorList(), index); }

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

OptText RBBaseFilter::numberText(const pf::Value& v) {
    if (!v.isNumber()) return std::nullopt;
    if (v.isInteger() || v.isBool()) return std::to_string(v.integerValue());
    return rb_filter_detail::shortest(v.doubleValue());
}

OptText RBBaseFilter::simpleClause(std::int64_t leftIndex, const std::string& right) const {
    auto key = lkeyValueAtIndex(leftIndex);
    auto op = foperatorAtIndex(foperator);
    if (!key || key->empty() || !op) return std::nullopt;
    return "(" + *key + " " + *op + " " + right + ")";
}

OptText RBBaseFilter::considerForLeft(std::int64_t) { return std::nullopt; }

OptText RBBaseFilter::consider() {
    if (leftSets.empty()) return std::nullopt;
    std::vector<std::string> clauses;
    for (auto k : leftSets)
        if (auto c = considerForLeft(k)) clauses.push_back(*c);
    if (clauses.empty()) return std::nullopt;
    if (clauses.size() == 1) return clauses.front();
    auto join = infjo.joinOperator();
    if (!join) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < clauses.size(); ++i) text += (i ? *join : std::string()) + clauses[i];
    return "(" + text + ")";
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

std::string RBKeywordFilter::literal(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "''";
        else out.push_back(c);
    }
    return out + "'";
}

OptText RBKeywordFilter::considerForLeft(std::int64_t leftIndex) {
    auto key = lkeyValueAtIndex(leftIndex);
    if (!key || key->empty() || !validOperator(foperator) || value.isNull()) return std::nullopt;
    OptText v = value.isString() ? OptText(value.asString()) : numberText(value);
    if (!v) return std::nullopt;
    switch (foperator) {
        case 0: return "(" + *key + " like " + literal("%" + *v + "%") + ")";
        case 1: return "(" + *key + " like " + literal(*v + "%") + ")";
        case 2: return "(" + *key + " like " + literal("%" + *v) + ")";
        case 3: return "(" + *key + " = " + literal(*v) + ")";
        case 4: return "(" + *key + " not like " + literal("%" + *v + "%") + ")";
        default: return std::nullopt;
    }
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

OptText RBDateFilter::considerForLeft(std::int64_t leftIndex) {
    auto n = numberText(value);
    return n ? simpleClause(leftIndex, *n) : std::nullopt;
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

OptText RBNowDateFilter::considerForLeft(std::int64_t leftIndex) {
    if (!value.isNumber()) return std::nullopt;
    double now = pf::Date::now().secondsSince1970;
    // A minute of slack keeps repeated builds alike while staying near now.
    if (!currentDate || now - *currentDate > 60) currentDate = now;
    double since = *currentDate - std::trunc(value.doubleValue());
    return simpleClause(leftIndex, rb_filter_detail::shortest(since));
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

OptText RBFlagFilter::considerForLeft(std::int64_t leftIndex) {
    if (!value.isNumber()) return std::nullopt;
    auto key = lkeyValueAtIndex(leftIndex);
    bool on = rBoolValue();
    // access counts the openings: opened is "> 0", not opened "= 0".
    if (key && *key == "access" && on && validOperator(foperator))
        return foperator == 0 ? OptText("(access > 0)") : OptText("(access = 0)");
    return simpleClause(leftIndex, on ? "1" : "0");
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

OptText RBNumberFilter::considerForLeft(std::int64_t leftIndex) {
    if (!value.isNumber() || value.doubleValue() < 0) return std::nullopt;
    return simpleClause(leftIndex, *numberText(value));
}

}  // namespace lunvex
