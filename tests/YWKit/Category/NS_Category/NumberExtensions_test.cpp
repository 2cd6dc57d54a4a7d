// ctest-labels: unit
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "YWKit/Category/NS_Category/NSNumber+QXNumber.h"

using namespace pf;

TEST(NumberExtensions, NumberWithString) {
    struct Case {
        const char* text;
        std::optional<Value> expected;
    } cases[] = {
        {" YES ", Value(true)}, {"no", Value(false)}, {"True", Value(true)}, {"<NULL>", std::nullopt},
        {"nil", std::nullopt},  {"0x1F", Value(31)},  {"-0x10", Value(-16)}, {"0xZZ", std::nullopt},
        {"0x1fzz", Value(31)},  {"0x1FFFFFFFF", Value(4294967295LL)},        {"12", Value(12)},
        {"abc", std::nullopt},  {"", std::nullopt},   {"   ", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = yw::numberWithString(c.text);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.text;
            EXPECT_EQ(got->isBool(), c.expected->isBool()) << c.text;
        }
    }
    auto half = yw::numberWithString("2.5");
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->doubleValue(), 2.5);
}

TEST(NumberExtensions, Comparisons) {
    EXPECT_TRUE(yw::isLessThanOrEqualTo(Value(2), Value(2)));
    EXPECT_FALSE(yw::isLessThan(Value(2), Value(2)));
    EXPECT_TRUE(yw::isLessThan(Value(2), Value(2.5)));
    EXPECT_TRUE(yw::isGreaterThan(Value(3), Value(2.5)));
    EXPECT_TRUE(yw::isGreaterThanOrEqualTo(Value(2.0), Value(2)));
    // Large integers compare exactly, not through doubles.
    EXPECT_TRUE(yw::isLessThan(Value(9007199254740992LL), Value(9007199254740993LL)));
    EXPECT_EQ(yw::qx_string(Value(1.5)), "1.5");
    EXPECT_EQ(yw::qx_string(Value(42)), "42");
}

TEST(NumberExtensions, DecimalFormattingRoundsHalfUp) {
    // 1/16 is exact in binary: with the three fraction places of most locales
    // half up gives 0.063 where half-even would give 0.062; locales with more
    // places show it unrounded.
    std::string s = yw::stringOfDecimalCount(Value(0.0625), 3);
    EXPECT_TRUE(s.find("063") != std::string::npos || s.find("0625") != std::string::npos) << s;
    EXPECT_NE(yw::stringOfDecimalCount(Value(7), 3).find('7'), std::string::npos);
}

TEST(NumberExtensions, ParseString) {
    std::int64_t i = 99;
    EXPECT_TRUE(yw::parseString(std::string_view("  -42x"), &i));
    EXPECT_EQ(i, -42);
    EXPECT_FALSE(yw::parseString(std::string_view("abc"), &i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(yw::parseString(std::string_view("99999999999999999999"), &i));
    EXPECT_EQ(i, std::numeric_limits<std::int64_t>::max());
    i = 5;
    EXPECT_FALSE(yw::parseString(std::nullopt, &i));
    EXPECT_EQ(i, 0);
    std::uint64_t u = 1;
    EXPECT_TRUE(yw::parseString(std::string_view("+18446744073709551615"), &u));
    EXPECT_EQ(u, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(yw::parseString(std::string_view("18446744073709551616"), &u));
    EXPECT_EQ(u, std::numeric_limits<std::uint64_t>::max());
}

TEST(NumberExtensions, ExtractFromData) {
    Data d{0x12, 0x34};
    EXPECT_EQ(yw::extractUInt16FromData(d, 0, false), 0x3412);
    EXPECT_EQ(yw::extractUInt16FromData(d, 0, true), 0x1234);
    EXPECT_EQ(yw::extractUInt16FromData(d, 1, false), 0);
    EXPECT_EQ(yw::extractUInt8FromData(d, 1), 0x34);
    EXPECT_EQ(yw::extractUInt8FromData(d, 2), 0);
    Data w{1, 2, 3, 4, 5};
    EXPECT_EQ(yw::extractUInt32FromData(w, 1, false), 0x05040302u);
    EXPECT_EQ(yw::extractUInt32FromData(w, 1, true), 0x02030405u);
    EXPECT_EQ(yw::extractUInt32FromData(w, 2, true), 0u);
    EXPECT_EQ(yw::extractUInt32FromData(w, std::numeric_limits<std::size_t>::max(), true), 0u);
}

TEST(NumberExtensions, FloatsOverflowDigitsAndDegrees) {
    EXPECT_TRUE(yw::floatEqualToZero(Value(0.0000005)));
    EXPECT_FALSE(yw::floatEqualToZero(Value(0.00001)));
    EXPECT_TRUE(yw::floatEqualToFloat(Value(0.1), Value(0.1 + 1e-8)));
    EXPECT_FALSE(yw::floatEqualToFloat(Value(0.1), Value(0.1001)));

    int flag = -1;
    EXPECT_EQ(yw::addCheckOverflow(2147483647, 1, &flag), -2147483647 - 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(yw::addCheckOverflow(-2147483647 - 1, -1, &flag), 2147483647);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(yw::addCheckOverflow(5, -7, &flag), -2);
    EXPECT_EQ(flag, 0);

    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(yw::itoa(buf, 4, 12345), -1);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(yw::itoa(buf, 5, 12345), 5);
    EXPECT_STREQ(buf, "12345");
    EXPECT_EQ(yw::itoa(buf, 5, 0), 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(yw::itoa(buf, 5, -3), -1);

    EXPECT_DOUBLE_EQ(yw::getRadiusByDegrees(180), M_PI);
}
