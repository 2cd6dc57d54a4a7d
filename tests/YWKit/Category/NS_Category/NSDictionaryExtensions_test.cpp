// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"
#include "foundation/files/Folders.h"
#include "foundation/url/URLObject.h"

using namespace yw;
using pf::Array;
using pf::Dictionary;
using pf::Value;

namespace {
Dictionary one(Value v) { return Dictionary{{"k", std::move(v)}}; }
}  // namespace

TEST(DictionaryGetters, DefaultValueFamily) {
    struct Case {
        const char* name;
        Value stored;  // a null value: the key holds the null object
        bool missing;
        std::int64_t integer;
        bool boolean;
        double real;
    };
    const std::vector<Case> cases = {
        {"missing key", Value(), true, -7, true, -1.5},
        {"null object", Value(), false, -7, true, -1.5},
        {"'42abc'", Value("42abc"), false, 42, true, 42},
        {"'abc'", Value("abc"), false, 0, false, 0},
        {"'  -12.9e1x'", Value("  -12.9e1x"), false, -12, true, -129},
        {"'true'", Value("true"), false, 0, true, 0},
        {"'yes'", Value("yes"), false, 0, true, 0},
        {"'10'", Value("10"), false, 10, true, 10},
        {"'-1'", Value("-1"), false, -1, true, -1},
        {"'0'", Value("0"), false, 0, false, 0},
        {"'no'", Value("no"), false, 0, false, 0},
        {"'0.5'", Value("0.5"), false, 0, false, 0.5},
        {"'99999999999999999999'", Value("99999999999999999999"), false, INT64_MAX, true, 1e20},
        {"real 3.9", Value(3.9), false, 3, true, 3.9},
        {"real -0.5", Value(-0.5), false, 0, true, -0.5},
        {"bool yes", Value(true), false, 1, true, 1},
        {"array", Value(Array{Value(1)}), false, -7, true, -1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d = c.missing ? Dictionary{} : one(c.stored);
        EXPECT_EQ(integerValueForKey(d, "k", -7), c.integer);
        EXPECT_EQ(boolValueForKey(d, "k", true), c.boolean);
        EXPECT_DOUBLE_EQ(doubleValueForKey(d, "k", -1.5), c.real);
    }
    EXPECT_EQ(intValueForKey(one(Value("99999999999")), "k"), INT32_MAX);
    EXPECT_EQ(intValueForKey(one(Value(-99999999999LL)), "k"), INT32_MIN);
    EXPECT_TRUE(numberValueForKey(one(Value("5")), "k", Value(1)).isNull());
    EXPECT_EQ(numberValueForKey(one(Value(5)), "k", Value(1)), Value(5));
    EXPECT_EQ(numberValueForKey(Dictionary{}, "k", Value(1)), Value(1));
    EXPECT_EQ(stringValueForKey(one(Value(7)), "k"), Value("7"));
    EXPECT_EQ(stringValueForKey(one(Value(Array{Value(1)})), "k"), Value(Array{Value(1)}));
    EXPECT_TRUE(stringValueForKey(Dictionary{}, "k").isNull());

    auto url = pf::URL::parse("https://example.org/a");
    ASSERT_TRUE(url);
    EXPECT_EQ(urlValueForKey(one(Value("https://example.org/a")), "k", pf::URL::parse("https://d/")),
              pf::URL::parse("https://d/"));
    EXPECT_EQ(urlValueForKey(one(Value(pf::URLObject::make(*url))), "k"), url);
    EXPECT_EQ(arrayObjectForKey(one(Value("x")), "k", Array{Value(2)}), (Array{Value(2)}));
    EXPECT_EQ(arrayValueForKey(one(Value(Array{Value(1)})), "k"), (Array{Value(1)}));
    EXPECT_FALSE(dictionaryValueForKey(one(Value(Array{})), "k").has_value());
}

TEST(DictionaryGetters, DefaultFamily) {
    struct Case {
        const char* name;
        Value stored;
        bool missing;
        bool boolean;        // default true
        std::int64_t integer;  // default -7
        Value number;        // default 'd'
        Value string;        // default 'd'
    };
    const Value d("d");
    const std::vector<Case> cases = {
        {"missing key", Value(), true, true, -7, d, d},
        {"null object", Value(), false, true, -7, d, d},
        {"'YES'", Value("YES"), false, true, 1, Value(true), Value("YES")},
        {"'no'", Value("no"), false, false, 0, Value(false), Value("no")},
        {"'null' gives no number, not the default", Value("null"), false, false, 0, Value(), Value("null")},
        {"'nil'", Value("Nil"), false, false, 0, Value(), Value("Nil")},
        {"'5'", Value("5"), false, true, 5, Value(5), Value("5")},
        {"'3.5'", Value("3.5"), false, true, 3, Value(3.5), Value("3.5")},
        {"'1e3' reads as an integer", Value("1e3"), false, true, 1, Value(1), Value("1e3")},
        {"'abc'", Value("abc"), false, false, 0, Value(0), Value("abc")},
        {"number 2", Value(2), false, true, 2, Value(2), Value("2")},
        {"real 2.75", Value(2.75), false, true, 2, Value(2.75), Value("2.75")},
        {"array", Value(Array{Value(1)}), false, true, -7, d, d},
        {"data", Value(pf::Data(std::string("x"))), false, true, -7, d, d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary dict = c.missing ? Dictionary{} : one(c.stored);
        EXPECT_EQ(boolValueForKey(dict, "k", Default{true}), c.boolean);
        EXPECT_EQ(integerValueForKey(dict, "k", Default{-7}), c.integer);
        EXPECT_EQ(longLongValueForKey(dict, "k", Default{-7}), c.integer);
        EXPECT_EQ(numberValueForKey(dict, "k", Default{d}), c.number);
        EXPECT_EQ(stringValueForKey(dict, "k", Default{d}), c.string);
    }
    EXPECT_EQ(unsignedCharValueForKey(one(Value(300)), "k", Default<std::uint8_t>{1}), 44);
    EXPECT_EQ(charValueForKey(one(Value("-3")), "k", Default<std::int8_t>{1}), -3);
    EXPECT_FLOAT_EQ(floatValueForKey(one(Value("2.5x")), "k", Default{1.0f}), 2.5f);
    EXPECT_EQ(dataValueForKey(one(Value("x")), "k", Default<std::optional<pf::Data>>{std::nullopt}), std::nullopt);
}

TEST(DictionaryGetters, TimeValues) {
    struct Case {
        const char* name;
        Value stored;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {"integer milliseconds", Value(1456804800123LL), 1456804800},
        {"real seconds", Value(1456804800.9), 1456804800},
        {"13-character text", Value("1456804800123"), 1456804800},
        {"10-character text", Value("1456804800"), 1456804800},
        {"first date form", Value("Tue Mar 01 12:00:00 +0800 2016"), 1456804800},
        {"second date form", Value("Tue, 01 Mar 2016 04:00:00 +0000"), 1456804800},
        {"neither form", Value("yesterday"), -1},
        {"null", Value(), -1},
        {"array", Value(Array{}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeValueForKey(one(c.stored), "k", -1), c.expected);
    }
}

TEST(DictionaryLookups, KeysNullsAndCase) {
    Dictionary d{{"Content-Type", Value("text/html")}, {"n", Value()}, {"num", Value(3)}};
    EXPECT_TRUE(containsObjectForKey(d, "n"));
    EXPECT_TRUE(isContainOfKey(d, "n"));
    EXPECT_FALSE(isContainOfKey(d, "zz"));
    EXPECT_EQ(safe_objectForKey(d, "n"), Value());
    EXPECT_FALSE(safe_objectForKey(d, "zz").has_value());
    EXPECT_EQ(safe_stringObjectForKey(d, "num"), "3");
    EXPECT_EQ(objectForNoCaseKey(d, "content-type"), Value("text/html"));
    EXPECT_TRUE(isContainOfNoCaseKey(d, "CONTENT-TYPE"));
    EXPECT_FALSE(isContainOfNoCaseKey(d, "type"));
    EXPECT_EQ(entriesForKeys(d, {"num", "zz"}), (Dictionary{{"num", Value(3)}}));
    EXPECT_EQ(allKeysSorted(Dictionary{{"b", Value(1)}, {"A", Value(2)}, {"c", Value(3)}}),
              (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(allValuesSortedByKeys(Dictionary{{"b", Value(1)}, {"A", Value(2)}}), (Array{Value(2), Value(1)}));
    EXPECT_EQ(yw::string(Dictionary{}), "");
    EXPECT_EQ(yw::string(Dictionary{{"a", Value(1)}, {"b", Value("x")}}), "{a:1}{b:x}");
}

TEST(DictionaryConversions, JsonPlistAndArchives) {
    Dictionary d{{"a", Value(1)}, {"b", Value(Array{Value("x")})}};
    EXPECT_EQ(jsonStringEncoded(d), R"({"a":1,"b":["x"]})");
    EXPECT_TRUE(jsonPrettyStringEncoded(d).has_value());
    EXPECT_FALSE(jsonStringEncoded(Dictionary{{"d", Value(pf::Date{1})}}).has_value());

    auto bin = plistData(d);
    ASSERT_TRUE(bin);
    EXPECT_EQ(dictionaryWithPlistData(bin), d);
    auto xml = plistString(d);
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("<plist"), std::string::npos);
    EXPECT_EQ(dictionaryWithPlistString(xml), d);
    EXPECT_EQ(dictionaryFromSerializationData(propertyListSerializationData(d)), d);
    EXPECT_FALSE(dictionaryWithPlistData(pf::Data(std::string("<plist><array/></plist>"))).has_value());
    EXPECT_FALSE(dictionaryWithPlistData(std::nullopt).has_value());

    EXPECT_EQ(dictionaryFromKeyedArchiverData(keyedArchiverData(d)), d);
    EXPECT_FALSE(dictionaryFromKeyedArchiverData(pf::Data(std::string("junk"))).has_value());

    EXPECT_FALSE(archiverToUserDocumentArchiverFileName(d, ""));
    ASSERT_TRUE(archiverToUserDocumentArchiverFileName(d, "d.archive", std::string("sub")));
    EXPECT_TRUE(std::filesystem::exists(pf::folders::documentsDir() + "/sub/d.archive"));
    EXPECT_EQ(dictionaryWithFromUserDocumentArchiverFileName("d.archive", std::string("sub")), d);
    ASSERT_TRUE(archiverToAppCacheArchiverFileName(d, "c.archive"));
    EXPECT_EQ(dictionaryWithFromAppCacheArchiverFileName("c.archive"), d);
    EXPECT_FALSE(dictionaryWithFromAppCacheArchiverFileName("none.archive").has_value());
}

TEST(DictionaryXML, ConvertsElementsAttributesAndText) {
    auto rss = dictionaryWithXML(Value(
        "<rss version=\"2.0\"><channel><title>T</title><item><title>A</title></item>"
        "<item><title>B</title></item></channel></rss>"));
    ASSERT_TRUE(rss);
    EXPECT_EQ(rss->get("_name"), Value("rss"));
    EXPECT_EQ(rss->get("version"), Value("2.0"));
    const Value& channel = rss->get("channel");
    EXPECT_EQ(channel["title"], Value("T"));
    ASSERT_TRUE(channel["item"].isArray());
    EXPECT_EQ(channel["item"][0]["title"], Value("A"));
    EXPECT_EQ(channel["item"][1]["title"], Value("B"));

    struct Case {
        const char* name;
        const char* xml;
        Dictionary expected;
    };
    const std::vector<Case> cases = {
        {"text around an empty child", "<r><a>x<b/>y</a></r>",
         {{"_name", Value("r")}, {"a", Value(Dictionary{{"_text", Value(Array{Value("x"), Value("y")})},
                                                         {"b", Value(Dictionary{})}})}}},
        {"repeated children collapse to texts", "<r><b>1</b><b>2</b></r>",
         {{"_name", Value("r")}, {"b", Value(Array{Value("1"), Value("2")})}}},
        {"whitespace-only child stays a dictionary", "<r><c>  \n </c></r>",
         {{"_name", Value("r")}, {"c", Value(Dictionary{})}}},
        {"attribute and text keep the dictionary", "<r><e id=\"1\">t</e></r>",
         {{"_name", Value("r")}, {"e", Value(Dictionary{{"id", Value("1")}, {"_text", Value("t")}})}}},
        {"CDATA and entities", "<r><p><![CDATA[<b>]]> &amp; z</p></r>",
         {{"_name", Value("r")}, {"p", Value("<b> & z")}}},
        {"an attribute then a child of the same name", "<r n=\"a\"><n>b</n></r>",
         {{"_name", Value("r")}, {"n", Value(Array{Value("a"), Value("b")})}}},
        {"broken document keeps what was built", "<r><a>1</a><b>",
         {{"_name", Value("r")}, {"a", Value("1")}, {"b", Value(Dictionary{})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = dictionaryWithXML(Value(c.xml));
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.expected) << Value(*got).description();
    }
    EXPECT_FALSE(dictionaryWithXML(Value("not xml")).has_value());
    EXPECT_FALSE(dictionaryWithXML(Value(3)).has_value());
    EXPECT_TRUE(dictionaryWithXML(Value(pf::Data(std::string("<a/>")))).has_value());
    // External entities are never fetched or expanded.
    auto ext = dictionaryWithXML(Value("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
    if (ext) {
        EXPECT_EQ(ext->get("_text").asString().find("root"), std::string::npos);
    }
}

TEST(DictionaryXML, WeatherKeysGetNumbers) {
    Dictionary d;
    setXMLWeatherValue(d, Value(1), "day");
    setXMLWeatherValue(d, Value(2), "day");
    setXMLWeatherValue(d, Value(3), "day");
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"day", "day1", "day2"}));
}
