// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ValueFixtures.h"
#include "foundation/value/JSON.h"

using namespace pf;
using pf::testing::nestedValue;
using pf::testing::sameInOrder;

TEST(JSON, NestedValueRoundTripsWithKeyOrderAndNumberKinds) {
    Value v = nestedValue(/*withDataAndDates=*/false);
    for (bool pretty : {false, true}) {
        auto text = jsonSerialize(v, {pretty, false});
        ASSERT_TRUE(text);
        std::optional<Error> err;
        auto back = jsonParse(*text, &err);
        ASSERT_TRUE(back) << err->localizedDescription();
        EXPECT_TRUE(sameInOrder(v, *back));
    }
}

TEST(JSON, ReadingKeepsDocumentOrderAndIntegerVersusReal) {
    auto v = jsonParse(R"({"b":1,"a":1.0,"c":[10000000000,-3,1e2],"u":18446744073709551615})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->asDictionary().keys(), (std::vector<std::string>{"b", "a", "c", "u"}));
    EXPECT_TRUE((*v)["b"].isInteger());
    EXPECT_TRUE((*v)["a"].isReal());
    EXPECT_TRUE((*v)["c"][0].isInteger());
    EXPECT_EQ((*v)["c"][0].integerValue(), 10000000000LL);
    EXPECT_TRUE((*v)["c"][2].isReal());
    // Beyond the signed range: kept as a real rather than wrapped.
    EXPECT_TRUE((*v)["u"].isReal());
    EXPECT_GT((*v)["u"].doubleValue(), 1.8e19);
}

TEST(JSON, WritingSortedAndCompact) {
    Value v(Dictionary{{"b", Value(1)}, {"a", Value(Array{Value(1.5), Value(nullptr), Value("x\"y")})}});
    EXPECT_EQ(*jsonSerialize(v), R"({"b":1,"a":[1.5,null,"x\"y"]})");
    EXPECT_EQ(*jsonSerialize(v, {false, true}), R"({"a":[1.5,null,"x\"y"],"b":1})");
    auto pretty = jsonSerialize(v, {true, true});
    ASSERT_TRUE(pretty);
    EXPECT_NE(pretty->find("\n  \"a\": ["), std::string::npos);
}

TEST(JSON, BadInputIsRefusedWithAnError) {
    const char* cases[] = {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] x", "\"\xff\xfe\"", "\"\xc0\xaf\"",
                           "{\"\xed\xa0\x80\":1}"};
    for (const char* text : cases) {
        std::optional<Error> err;
        EXPECT_FALSE(jsonParse(text, &err)) << text;
        ASSERT_TRUE(err) << text;
        EXPECT_EQ(err->domain, "NSCocoaErrorDomain");
        EXPECT_EQ(err->code, kJSONReadCorruptError);
    }
}

TEST(JSON, DepthCap) {
    std::string ok(kJSONMaxDepth, '['), deep(kJSONMaxDepth + 1, '[');
    ok += std::string(kJSONMaxDepth, ']');
    deep += std::string(kJSONMaxDepth + 1, ']');
    EXPECT_TRUE(jsonParse(ok));
    std::optional<Error> err;
    EXPECT_FALSE(jsonParse(deep, &err));
    EXPECT_TRUE(err);
    // Far deeper input must fail as cleanly (no stack exhaustion).
    EXPECT_FALSE(jsonParse(std::string(1000000, '[')));
}

TEST(JSON, ValuesWithoutJSONFormAreRefused) {
    Value cases[] = {Value(Data::fromString("x")), Value(Date{1}), Value(std::nan("")), Value(1.0 / 0.0),
                     Value(std::string("bad \xff utf8")), Value(Dictionary{{"k", Value(Array{Value(Date{2})})}})};
    for (const auto& v : cases) {
        std::optional<Error> err;
        EXPECT_FALSE(jsonSerialize(v, {}, &err)) << v.description();
        ASSERT_TRUE(err);
        EXPECT_EQ(err->code, kJSONWriteInvalidError);
        EXPECT_FALSE(jsonIsValidObject(v));
    }
    EXPECT_TRUE(jsonIsValidObject(nestedValue(false)));
}

TEST(JSON, UnicodeEscapesAreDecoded) {
    auto v = jsonParse(R"(["\u00e9\ud83d\ude00", "a\/b"])");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)[0].asString(), "\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ((*v)[1].asString(), "a/b");
    // A lone surrogate escape is not text.
    EXPECT_FALSE(jsonParse(R"(["\ud800"])"));
}
