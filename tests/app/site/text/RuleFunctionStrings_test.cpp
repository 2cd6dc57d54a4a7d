// ctest-labels: unit
#include "app/site/text/RuleFunctionStrings.h"

#include <gtest/gtest.h>

#include "app/site/rules/RuleRegex.h"

namespace {
namespace rule_function_strings_test_detail {
std::string show(const pf::Value& v) {
    if (v.isNull()) return "(nil)";
    if (v.isArray()) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.count(); ++i) out += (i ? "," : "") + v[i].asString();
        return out + "]";
    }
    return v.isString() ? v.asString() : v.description();
}

TEST(RuleFunctionStrings, RecognisesFunctionSyntax) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"a {{x}} b", true}, {"a {{ only", false}, {"}} then {{", true}, {"[fn:title]", true}, {"[fn:]", false},
        {"{%if a %}", true}, {"{ % for x in y %}", true}, {"{%ifa%}", false}, {"plain", false},
    };
    for (const auto& c : cases) EXPECT_EQ(lunvex::isQXEFunctionString(c.text), c.expected) << c.text;
    EXPECT_TRUE(lunvex::isEqualToDUZValue("{{local.datetime}}", pf::Value("{{local.datetime}}")));
    EXPECT_FALSE(lunvex::isEqualToDUZValue("{{local.url}}", pf::Value("{{local.url}}")));
}

TEST(RuleFunctionStrings, TheRunFunctionTable) {
    struct Case {
        std::string name;
        pf::Value a;
        pf::Value b;
        std::string owner;
        std::function<bool(const std::string&)> ok;
    };
    auto is = [](std::string expected) { return [expected](const std::string& s) { return s == expected; }; };
    auto matches = [](std::string pattern) { return [pattern](const std::string& s) { return lunvex::rx_isMatched(s, pattern); }; };
    const Case cases[] = {
        {"md5", pf::Value("abc"), {}, "", is("900150983cd24fb0d6963f7d28e17f72")},
        {"QXEMap", pf::Value("1"), {}, "{\"1\":\"done\"}", is("done")},
        {"urldecode", pf::Value("a%20b"), {}, "", is("a b")},
        {"urlencode", pf::Value("a b/?é"), {}, "", is("a%20b/?%C3%A9")},
        {"md5Suffix", pf::Value("abc"), {}, "", is("abc|900150983cd24fb0d6963f7d28e17f72")},
        {"tohtml", pf::Value("a\nb"), {}, "", is("a<br />b")},
        {"base64", pf::Value(std::string(60, 'x')), {}, "", [](const std::string& s) { return s.size() == 82 && s.substr(64, 2) == "\r\n"; }},
        {"debase64", pf::Value("aGk="), {}, "", is("hi")},
        {"date", {}, {}, "", matches("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")},
        {"datetime", {}, {}, "", matches("^\\d{13}$")},
        {"toDateString", pf::Value("1700000000"), {}, "", matches("^2023-11-1[45] \\d{2}:\\d{2}:\\d{2}$")},
        {"toDateYMDString", pf::Value("1700000000000"), {}, "", matches("^2023-11-1[45]$")},
        {"toDateNoYearString", pf::Value("1700000000"), {}, "", matches("^11-1[45] \\d{2}:\\d{2}:\\d{2}$")},
        {"toDateYMDHMString", pf::Value("1700000000"), {}, "", matches("^2023-11-1[45] \\d{2}:\\d{2}$")},
        {"toDateYMDHMSString", pf::Value("1700000000"), {}, "", matches("^2023-11-1[45] \\d{2}:\\d{2}:\\d{2}$")},
        {"toDateTime", pf::Value("1700000000"), {}, "", is("1700000000")},
        {"toDate", pf::Value("1700000000"), {}, "", is("(nil)")},
        {"unicode", pf::Value("é"), {}, "", matches("^\\\\u00[eE]9$")},
        {"deunicode", pf::Value("\\u00e9"), {}, "", is("é")},
        {"split", pf::Value("a-b-c"), pf::Value("-:0:2"), "", is("b")},
        {"endstring", pf::Value("a"), pf::Value("b"), "", is("ab")},
        {"startstring", pf::Value("a"), pf::Value("b"), "", is("ba")},
        {"add", pf::Value("5"), pf::Value("-3"), "", is("2")},
        {"subtract", pf::Value("5"), pf::Value("3"), "", is("2")},
        {"multiply", pf::Value("5"), pf::Value("3"), "", is("15")},
        {"divide", pf::Value("-7"), pf::Value("2"), "", is("-3")},
        {"mod", pf::Value("-7"), pf::Value("2"), "", is("-1")},
        {"addf", pf::Value("1.5"), pf::Value("2"), "", is("3.500000")},
        {"subtractf", pf::Value("1.5"), pf::Value("2"), "", is("-0.500000")},
        {"multiplyf", pf::Value("1.5"), pf::Value("2"), "", is("3.000000")},
        {"dividef", pf::Value("3"), pf::Value("2"), "", is("1.500000")},
        {"nosuch", pf::Value("a"), pf::Value("b"), "", is("a")},
        {"", pf::Value("a"), pf::Value("b"), "", is("a")},
    };
    ASSERT_EQ(std::size(cases), 33u);
    for (const auto& c : cases) {
        std::string got = show(lunvex::RunArgA(c.a, c.b, c.name.empty() ? std::nullopt : std::optional<std::string>(c.name), c.owner));
        EXPECT_TRUE(c.ok(got)) << c.name << " gave " << got;
    }
}

TEST(RuleFunctionStrings, EdgeCasesOfTheTable) {
    auto run = [](const char* fn, pf::Value a, pf::Value b, std::string owner = "") {
        return show(lunvex::RunArgA(std::move(a), std::move(b), std::string(fn), owner));
    };
    EXPECT_EQ(run("split", pf::Value("a-b-c"), pf::Value("-:0:0")), "[a,b,c]");
    EXPECT_EQ(run("split", pf::Value("a-b-c"), pf::Value("-:0:5")), "a-b-c");
    EXPECT_EQ(run("split", pf::Value("a-b-c"), pf::Value("-:1:5")), "(nil)");
    EXPECT_EQ(run("split", pf::Value("a-b-c"), pf::Value(",")), "a-b-c");
    EXPECT_EQ(run("split", pf::Value("a-b-c"), pf::Value("-")), "a");
    EXPECT_EQ(run("QXEMap", pf::Value("2"), {}, "{\"1\":\"done\"}"), "(nil)");
    EXPECT_EQ(run("QXEMap", pf::Value("1"), {}, "[\"x\",\"y\"]"), "y");
    EXPECT_EQ(run("QXEMap", pf::Value("7"), {}, "[\"x\",\"y\"]"), "(nil)");
    EXPECT_EQ(run("QXEMap", pf::Value("1"), {}, "not json"), "1");
    EXPECT_EQ(run("QXEMap", pf::Value("1"), {}, ""), "(nil)");
    EXPECT_EQ(run("add", pf::Value("5"), pf::Value("3a")), "5");
    EXPECT_EQ(run("add", pf::Value("5"), pf::Value("")), "5");
    EXPECT_EQ(run("endstring", pf::Value("a"), pf::Value("")), "a");
    // A divisor of 0 leaves the value unchanged.
    EXPECT_EQ(run("divide", pf::Value("7"), pf::Value("0")), "7");
    EXPECT_EQ(run("mod", pf::Value("7"), pf::Value("0")), "7");
    EXPECT_EQ(run("urldecode", pf::Value("%zz"), {}), "(nil)");
    EXPECT_EQ(run("toDateYMDString", pf::Value("1700000000"), {}), run("toDateYMDString", pf::Value("1700000000000"), {}));
    EXPECT_EQ(run("md5", pf::Value(), {}), "(nil)");
}

}  // namespace rule_function_strings_test_detail
}  // namespace
