// ctest-labels: unit
#include <gtest/gtest.h>

#include "foundation/value/Value.h"

using namespace pf;

TEST(Value, NumbersCompareAcrossTheirFaces) {
    EXPECT_EQ(Value(1), Value(true));
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_NE(Value("2"), Value(2));
    EXPECT_NE(Value(), Value(0));
    EXPECT_EQ(Value(), Value(nullptr));
}

TEST(Value, ReadsNumbersFromStringsLikeThePlatform) {
    struct Case {
        const char* text;
        long long integer;
        double real;
        bool boolean;
    } cases[] = {
        {"12", 12, 12, true},     {" 12.5abc", 12, 12.5, true}, {"abc", 0, 0, false},
        {"YES", 0, 0, true},      {"-3", -3, -3, true},         {"0", 0, 0, false},
        {"true", 0, 0, true},     {"", 0, 0, false},
    };
    for (const auto& c : cases) {
        Value v(c.text);
        EXPECT_EQ(v.integerValue(), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(v.doubleValue(), c.real) << c.text;
        EXPECT_EQ(v.boolValue(), c.boolean) << c.text;
    }
}

TEST(Value, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    Dictionary d{{"b", 1}, {"a", 2}};
    d.set("c", 3);
    d.set("b", 4);
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d.get("b"), Value(4));
    EXPECT_TRUE(d.get("missing").isNull());
    EXPECT_TRUE(d.remove("a"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "c"}));
    // Equality ignores order.
    EXPECT_EQ((Dictionary{{"x", 1}, {"y", 2}}), (Dictionary{{"y", 2}, {"x", 1}}));
}

TEST(Value, NestedValuesCopyDeeply) {
    Value inner = Dictionary{{"list", Array{1, "two", 3.5}}};
    Value outer = Array{inner, Data::fromString("ab")};
    Value copy = outer;
    outer.mutableArray()[0].mutableDictionary().set("list", Array{});
    EXPECT_EQ(copy[0]["list"].count(), 3u);
    EXPECT_EQ(copy[0]["list"][1].asString(), "two");
    EXPECT_EQ(outer[0]["list"].count(), 0u);
    EXPECT_TRUE(copy[5].isNull());
}

TEST(Value, DescriptionPrintsNumbersShortest) {
    EXPECT_EQ(Value(0.1).description(), "0.1");
    EXPECT_EQ(Value(12.5).description(), "12.5");
    EXPECT_EQ(Value(3).description(), "3");
    EXPECT_EQ(Value(true).description(), "1");
}

TEST(Value, LargeDictionaryKeepsOrderAndLookupsThroughRemovals) {
    Dictionary d;
    for (int i = 0; i < 100; ++i) d.set("k" + std::to_string(i), i);
    d.set("k5", 500);
    EXPECT_TRUE(d.remove("k0"));
    EXPECT_TRUE(d.remove("k50"));
    EXPECT_FALSE(d.remove("k50"));
    d["new"] = Value("n");
    EXPECT_EQ(d.size(), 99u);
    EXPECT_EQ(d.keys().front(), "k1");
    EXPECT_EQ(d.keys().back(), "new");
    EXPECT_EQ(d.get("k5"), Value(500));
    EXPECT_EQ(d.get("k99"), Value(99));
    EXPECT_TRUE(d.get("k50").isNull());
    Dictionary copy = d;
    copy.set("k1", -1);
    EXPECT_EQ(d.get("k1"), Value(1));
    EXPECT_EQ(copy.get("k1"), Value(-1));
    d.clear();
    EXPECT_FALSE(d.contains("k1"));
    d.set("a", 1);
    EXPECT_EQ(d.get("a"), Value(1));
}
