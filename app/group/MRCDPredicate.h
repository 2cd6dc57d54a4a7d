#pragma once
// The predicates the group store filters by: comparisons of one attribute
// with one value, joined by AND. Built from a format such as "url = %@";
// the attribute is checked against the entity and the value is bound.
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Value.h"

namespace lunvex::group {

struct MRCDEntity;

class MRCDPredicate {
public:
    struct Term {
        std::string key;
        std::string op;  // one of = != < <= > >=
        pf::Value value;
    };

    MRCDPredicate() = default;
    explicit MRCDPredicate(std::vector<Term> terms) : terms_(std::move(terms)) {}

    // "<key> <op> %@ [AND <key> <op> %@ ...]", one argument per %@; nullopt
    // for any other shape or a wrong number of arguments.
    static std::optional<MRCDPredicate> withFormat(const std::string& format, const pf::Array& arguments);
    static MRCDPredicate equal(const std::string& key, pf::Value value) { return MRCDPredicate({{key, "=", std::move(value)}}); }

    const std::vector<Term>& terms() const { return terms_; }
    std::string description() const;
    // The WHERE clause for the entity with "?" for each value, appended to
    // params; nullopt when a key is not one of the entity's attributes.
    std::optional<std::string> sqlWhere(const MRCDEntity& entity, pf::Array& params) const;

private:
    std::vector<Term> terms_;
};

}  // namespace lunvex::group
