#pragma once
// Shared values for the serialisation tests, and a strict comparison that
// also checks key order and the integer/real distinction.
#include <gtest/gtest.h>

#include <string>

#include "foundation/value/Value.h"

namespace pf::testing {

// A dictionary of arrays of dictionaries with strings, integers, reals, data and dates.
inline Value nestedValue(bool withDataAndDates = true) {
    Dictionary item1{{"title", Value("Première · 見出し")}, {"count", Value(42)}, {"score", Value(2.5)},
                     {"negative", Value(-7)}, {"big", Value(static_cast<long long>(1) << 40)}, {"flag", Value(true)}};
    Dictionary item2{{"z", Value("last first")}, {"a", Value(0)}, {"m", Value(-0.125)}, {"empty", Value("")}};
    if (withDataAndDates) {
        item1.set("blob", Value(Data::fromString(std::string("\x00\x01\xff bytes", 9))));
        item2.set("when", Value(Date{1700000000.0}));
    }
    Dictionary root;
    root.set("zeta", Value(Array{Value(item1), Value(item2)}));
    root.set("alpha", Value(Array{Value("plain"), Value(Array{}), Value(Dictionary{}), Value(3.0)}));
    root.set("middle", Value(Dictionary{{"k2", Value(2)}, {"k1", Value(1)}}));
    return Value(root);
}

inline ::testing::AssertionResult sameInOrder(const Value& a, const Value& b, const std::string& path = "$") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << path << ": type " << int(a.type()) << " vs " << int(b.type());
    switch (a.type()) {
        case Value::Type::Array:
            if (a.count() != b.count()) return ::testing::AssertionFailure() << path << ": count differs";
            for (std::size_t i = 0; i < a.count(); ++i) {
                auto r = sameInOrder(a[i], b[i], path + "[" + std::to_string(i) + "]");
                if (!r) return r;
            }
            return ::testing::AssertionSuccess();
        case Value::Type::Dictionary: {
            auto ka = a.asDictionary().keys(), kb = b.asDictionary().keys();
            if (ka != kb) return ::testing::AssertionFailure() << path << ": keys or their order differ";
            for (const auto& k : ka) {
                auto r = sameInOrder(a[k], b[k], path + "." + k);
                if (!r) return r;
            }
            return ::testing::AssertionSuccess();
        }
        default:
            if (!(a == b))
                return ::testing::AssertionFailure() << path << ": " << a.description() << " vs " << b.description();
            return ::testing::AssertionSuccess();
    }
}

}  // namespace pf::testing
