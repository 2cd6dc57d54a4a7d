#pragma once
// The conditions of a filter set: one article column (text, time, time back
// from now, flag or content length) compared with a value. Each condition is
// stored as a short-key dictionary and turns itself into an SQL clause; the
// column names and operators come only from the fixed lists of its class, and
// text values enter as escaped string literals.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/object/Object.h"

namespace lunvex {

// How a part joins what stands before it: 0 " and ", 1 " or ".
struct QXFJoinOperator {
    std::int64_t index = 0;
    static const std::vector<std::string>& FJoinOperatorList();
    OptText joinOperator() const;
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
    void setLeftSets(const std::vector<std::int64_t>& keys);

    std::optional<pf::Dictionary> cacheDictionary() const override;
    void updateDictionary(const pf::Dictionary& d) override;
    bool valid() override;
    // The clause of one left key, or none.
    virtual OptText considerForLeft(std::int64_t leftIndex);
    // The clauses of all left keys, joined by the inner join; none without any.
    OptText consider();
    virtual RBBaseFilterPtr copy() const;
    // Takes the other condition's left keys, operator, switch, joins and
    // value where they differ; true when anything changed (false for a
    // condition of another class).
    bool updateFromObject(const RBBaseFilter& other);

protected:
    bool baseValid() const;
    // The value as a non-negative or any number, in its shortest decimal text.
    static OptText numberText(const pf::Value& v);
    OptText simpleClause(std::int64_t leftIndex, const std::string& right) const;
};

class RBKeywordFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBKeywordFilter"; }
    std::int64_t FilterClass() const override { return 1; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptText considerForLeft(std::int64_t leftIndex) override;
    // An SQL string literal: quotes doubled.
    static std::string literal(const std::string& text);
};

class RBDateFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBDateFilter"; }
    std::int64_t FilterClass() const override { return 2; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptText considerForLeft(std::int64_t leftIndex) override;
};

class RBNowDateFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBNowDateFilter"; }
    std::int64_t FilterClass() const override { return 3; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptText considerForLeft(std::int64_t leftIndex) override;
    // The reference time of the clause (seconds since 1970); taken when
    // unset and renewed once it is more than a minute old.
    std::optional<double> currentDate;
};

class RBFlagFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBFlagFilter"; }
    RBFlagFilter() { value = pf::Value(1); }
    std::int64_t FilterClass() const override { return 4; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    OptText considerForLeft(std::int64_t leftIndex) override;
    bool rBoolValue() const { return value.isNumber() && value.boolValue(); }
};

class RBNumberFilter : public RBBaseFilter {
public:
    std::string className() const override { return "RBNumberFilter"; }
    std::int64_t FilterClass() const override { return 5; }
    const std::vector<std::string>& LeftKeysList() const override;
    const std::vector<std::string>& FOperatorDescription() const override;
    bool valid() override;
    OptText considerForLeft(std::int64_t leftIndex) override;
};

}  // namespace lunvex
