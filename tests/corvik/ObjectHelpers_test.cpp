// ctest-labels: unit
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "corvik/CVVersion.h"
#include "corvik/DictionaryNSC.h"
#include "corvik/ObjectRunProperty.h"
#include "corvik/ObjectSSV.h"
#include "corvik/QXRUtils.h"

using namespace corvik;
using pf::Value;

namespace {
const pf::Dictionary kDict{
    {"yes", Value("YES")},      {"true", Value("True")},   {"no", Value("no")},     {"false", Value("FALSE")},
    {"null", Value("Null")},    {"nil", Value("nil")},     {"real", Value("12.5")}, {"int", Value("12")},
    {"letters", Value("abc")},  {"number", Value(3)},      {"pi", Value(3.25)},     {"flag", Value(true)},
    {"array", Value(pf::Array{Value(1)})}, {"nsnull", Value()}, {"neg", Value(" -42x")},
    {"data", Value(pf::Data::fromString("ab"))},
};
}  // namespace

TEST(DictionaryNSC, NumberReadingFollowsTheWordTableAndTheFullStop) {
    const Value def(99);
    struct Case {
        const char* key;
        Value expected;
    } cases[] = {
        {"yes", Value(true)},      {"true", Value(true)},  {"no", Value(false)},     {"false", Value(false)},
        {"null", Value()},         {"nil", Value()},       {"real", Value(12.5)},    {"int", Value(12)},
        {"letters", Value(0)},     {"number", Value(3)},   {"pi", Value(3.25)},      {"flag", Value(true)},
        {"array", def},            {"nsnull", def},        {"missing", def},         {"neg", Value(-42)},
        {"data", def},
    };
    for (const auto& c : cases) {
        Value got = _kvqx_numberValueForKey(kDict, c.key, def);
        EXPECT_EQ(got.type(), c.expected.type()) << c.key;
        EXPECT_EQ(got, c.expected) << c.key;
    }
    EXPECT_TRUE(_kvqx_numberValueForKey(kDict, "yes", def).isBool());
    EXPECT_TRUE(_kvqx_numberValueForKey(kDict, "real", def).isReal());
    EXPECT_TRUE(_kvqx_numberValueForKey(kDict, "int", def).isInteger());
}

TEST(DictionaryNSC, NumberReadingIgnoresTheCLocale) {
    // Under a locale with a decimal comma strtod would stop at the full stop.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale";
    Value got = _kvqx_numberValueForKey(kDict, "real", Value());
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(got, Value(12.5));
}

TEST(DictionaryNSC, NumberReadingEdgeTexts) {
    pf::Dictionary d{{"big", Value("99999999999999999999")}, {"dot", Value(".5")}, {"exp", Value("1.5e3")},
                     {"empty", Value("")}, {"inf", Value("inf.")}};
    EXPECT_EQ(_kvqx_numberValueForKey(d, "big", Value()).integerValue(), INT64_MAX);
    EXPECT_EQ(_kvqx_numberValueForKey(d, "dot", Value()), Value(0.5));
    EXPECT_EQ(_kvqx_numberValueForKey(d, "exp", Value()), Value(1500.0));
    EXPECT_EQ(_kvqx_numberValueForKey(d, "empty", Value()), Value(0));
    EXPECT_EQ(_kvqx_numberValueForKey(d, "inf", Value()), Value(0.0));
}

TEST(DictionaryNSC, StringReadingAndPresence) {
    EXPECT_EQ(_kvqx_stringValueForKey(kDict, "number", "d"), "3");
    EXPECT_EQ(_kvqx_stringValueForKey(kDict, "pi", "d"), "3.25");
    EXPECT_EQ(_kvqx_stringValueForKey(kDict, "int", "d"), "12");
    EXPECT_EQ(_kvqx_stringValueForKey(kDict, "array", "d"), "d");
    EXPECT_EQ(_kvqx_stringValueForKey(kDict, "nsnull", "d"), "d");
    EXPECT_EQ(_kvqx_stringValueForKey(kDict, "missing", std::nullopt), std::nullopt);

    EXPECT_TRUE(_kvqx_containsObjectForKey(kDict, "nsnull")) << "a null entry counts as present";
    EXPECT_TRUE(_kvqx_containsObjectForKey(kDict, "int"));
    EXPECT_FALSE(_kvqx_containsObjectForKey(kDict, "missing"));
}

TEST(ObjectSSV, SafeEqual) {
    struct Case {
        Value a, b;
        bool equal;
    } cases[] = {
        {Value(), Value(), true},
        {Value("3"), Value(), false},
        {Value(), Value(3), false},
        {Value("3"), Value(3), false},
        {Value("abc"), Value(std::string("abc")), true},
        {Value(3), Value(3.0), true},
        {Value(true), Value(1), true},
        {Value(pf::Data::fromString("x")), Value("x"), false},
        {Value(pf::Array{Value(1)}), Value(pf::Array{Value(1)}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QXSafeEqual(c.a, c.b), c.equal) << c.a.description() << " vs " << c.b.description();
        EXPECT_EQ(qxSafeEqual(c.b, c.a), c.equal);
    }
    auto o1 = std::make_shared<pf::Object>();
    auto o2 = std::make_shared<pf::Object>();
    EXPECT_TRUE(QXSafeEqual(o1, o1));
    EXPECT_FALSE(QXSafeEqual(o1, o2));
    EXPECT_TRUE(QXSafeEqual(std::shared_ptr<pf::Object>(), std::shared_ptr<pf::Value>()));
    EXPECT_TRUE(QXSafeEqual(Value(o1), Value(o1)));
}

TEST(ObjectSSV, ShouldUpdateTests) {
    struct Case {
        Value oldValue, newValue;
        bool number, string, big;
    } cases[] = {
        // old, new, ShouldUpdateNumber, ShouldUpdateString, ShouldUpdateNumberNewBigValue
        {Value(), Value(), false, false, false},
        {Value(5), Value(), true, true, false},
        {Value(), Value(5), true, true, true},
        {Value(5), Value(7), true, true, true},
        {Value(7), Value(5), true, true, false},
        {Value(5), Value(5), false, true, false},
        {Value("a"), Value("a"), true, false, false},
        {Value("a"), Value("b"), true, true, false},
        {Value(5), Value(5.5), true, true, true},
        {Value(INT64_MAX - 1), Value(INT64_MAX), true, true, true},
    };
    for (const auto& c : cases) {
        std::string what = c.oldValue.description() + " -> " + c.newValue.description();
        EXPECT_EQ(ShouldUpdateNumber(c.oldValue, c.newValue), c.number) << what;
        EXPECT_EQ(NumberEqual(c.oldValue, c.newValue), !c.number) << what;
        EXPECT_EQ(ShouldUpdateString(c.oldValue, c.newValue), c.string) << what;
        EXPECT_EQ(StringEqual(c.oldValue, c.newValue), !c.string) << what;
        EXPECT_EQ(ShouldUpdateNumberNewBigValue(c.oldValue, c.newValue), c.big) << what;
    }
    Value d1(pf::Data::fromString("x")), d2(pf::Data::fromString("y"));
    EXPECT_FALSE(ShouldUpdateData(d1, Value(pf::Data::fromString("x"))));
    EXPECT_TRUE(ShouldUpdateData(d1, d2));
    EXPECT_TRUE(ShouldUpdateData(Value(), d2));
    EXPECT_TRUE(ShouldUpdateData(d1, Value()));
    EXPECT_FALSE(ShouldUpdateData(Value(), Value()));
}

TEST(ObjectSSV, ApplyingADictionaryNumber) {
    const pf::Dictionary d{{"n", Value("7")}, {"same", Value(5)}, {"null", Value()}};
    int calls = 0;
    Value got(123);
    auto setter = [&](const Value& v) {
        ++calls;
        got = v;
    };
    struct Case {
        Value current;
        const char* key;
        bool overwrite;
        bool applied;
        Value result;
    } cases[] = {
        {Value(5), "n", false, false, Value(123)},   // a current value without overwrite
        {Value(), "missing", false, false, Value(123)},  // nothing to nothing
        {Value(), "n", false, true, Value(7)},
        {Value(5), "missing", true, false, Value(123)},  // overwrite needs the key
        {Value(5), "same", true, false, Value(123)},     // equal: no call
        {Value(5), "n", true, true, Value(7)},
        {Value(5), "null", true, true, Value()},        // a null entry clears the value
    };
    for (const auto& c : cases) {
        calls = 0;
        got = Value(123);
        bool applied = afn(c.current, c.key, c.overwrite, d, setter);
        EXPECT_EQ(applied, c.applied) << c.key;
        EXPECT_EQ(calls, c.applied ? 1 : 0) << c.key;
        EXPECT_EQ(got, c.result) << c.key;
    }
    EXPECT_TRUE(afn(Value(), "n", false, d, nullptr)) << "answers even without a setter";
}

TEST(ObjectSSV, ApplyingADictionaryStringAndData) {
    const pf::Dictionary d{{"s", Value("x")}, {"n", Value(4)}, {"a", Value(pf::Array{})},
                           {"data", Value(pf::Data::fromString("ab"))}, {"null", Value()}};
    std::optional<std::string> s;
    auto setS = [&](const std::optional<std::string>& v) { s = v; };
    EXPECT_TRUE(afs(std::nullopt, "s", false, d, setS));
    EXPECT_EQ(s, "x");
    EXPECT_FALSE(afs(std::string("x"), "s", true, d, setS));
    EXPECT_TRUE(afs(std::string("x"), "n", true, d, setS));
    EXPECT_EQ(s, "4");
    EXPECT_FALSE(afs(std::string("x"), "n", false, d, setS));
    EXPECT_TRUE(afs(std::string("x"), "a", true, d, setS)) << "an unreadable entry clears";
    EXPECT_EQ(s, std::nullopt);
    EXPECT_FALSE(afs(std::nullopt, "a", true, d, setS));

    std::optional<pf::Data> data;
    auto setD = [&](const std::optional<pf::Data>& v) { data = v; };
    EXPECT_TRUE(afd(std::nullopt, "data", false, d, setD));
    EXPECT_EQ(data, pf::Data::fromString("ab"));
    EXPECT_FALSE(afd(pf::Data::fromString("ab"), "data", true, d, setD));
    EXPECT_TRUE(afd(pf::Data::fromString("ab"), "s", true, d, setD)) << "a non-data entry reads as none";
    EXPECT_EQ(data, std::nullopt);
}

namespace {
const char kIntKey[] = "count";
const char kOtherIntKey[] = "count";  // same text, another address: another key
const char kStrKey[] = "title";
class Picture : public pf::Object {};
}  // namespace

TEST(ObjectRunProperty, AttachedValuesByAddress) {
    pf::Object obj;
    yw_setIntegerValue(obj, 42, kIntKey);
    EXPECT_EQ(yw_getIntegerValue(obj, kIntKey, -1), 42);
    EXPECT_EQ(yw_getIntegerValue(obj, kOtherIntKey, -1), -1);

    yw_setStringValue(obj, Value("hello"), kStrKey);
    EXPECT_EQ(yw_getIntegerValue(obj, kStrKey, -1), -1) << "a string is no number";
    EXPECT_EQ(yw_getStringValue(obj, kStrKey), Value("hello"));
    EXPECT_TRUE(yw_getNumberValue(obj, kStrKey).isNull());
    yw_setNumberValue(obj, Value("not a number"), kStrKey);
    EXPECT_EQ(yw_getStringValue(obj, kStrKey), Value("hello")) << "a value of another kind is ignored";
    yw_setStringValue(obj, Value(), kStrKey);
    EXPECT_TRUE(yw_getObjValue(obj, kStrKey).isNull());

    yw_setBoolValue(obj, true, kIntKey);
    EXPECT_TRUE(yw_getBoolValue(obj, kIntKey, false));
    yw_setFloatValue(obj, 1.5f, kIntKey);
    EXPECT_FLOAT_EQ(yw_getFloatValue(obj, kIntKey, 0.f), 1.5f);

    auto pic = std::make_shared<Picture>();
    yw_setImageValue(obj, pic, kStrKey);
    EXPECT_EQ(yw_getImageValue<Picture>(obj, kStrKey), pic);
    EXPECT_EQ(yw_getImageValue<Picture>(obj, kIntKey), nullptr);

    yw_setObjValue(obj, Value(1), nullptr);
    EXPECT_TRUE(yw_getObjValue(obj, nullptr).isNull());

    obj.setAttachedValue(&obj, Value("other code"));
    yw_removeAllProperty(obj);
    EXPECT_TRUE(yw_getObjValue(obj, kIntKey).isNull());
    EXPECT_TRUE(obj.attachedValue(&obj).isNull());
    EXPECT_EQ(yw_getIntegerValue(obj, kIntKey, 7), 7);
}

TEST(ObjectRunProperty, ValuesAreReleasedWithTheirOwner) {
    auto pic = std::make_shared<Picture>();
    {
        pf::Object owner;
        yw_setImageValue(owner, pic, kStrKey);
        EXPECT_EQ(pic.use_count(), 2);
    }
    EXPECT_EQ(pic.use_count(), 1);
}

namespace {
// Sets the locale variables for one test and puts them back.
class EnvGuard {
public:
    EnvGuard() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    ~EnvGuard() {
        for (auto& [name, v] : saved_) {
            if (v)
                setenv(name, v->c_str(), 1);
            else
                unsetenv(name);
        }
        setPreferredLanguages(std::nullopt);
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};
}  // namespace

TEST(QXRUtils, RightToLeftByTheFirstPreferredLanguage) {
    EnvGuard env;
    struct Case {
        std::vector<std::string> languages;
        bool rtl;
    } cases[] = {
        {{"he-IL"}, true}, {{"ar_EG"}, true}, {{"ar"}, true},     {{"he"}, true},   {{"he_IL", "en"}, true},
        {{"arn"}, false},  {{"fr"}, false},   {{"en", "ar"}, false}, {{}, false},    {{"AR"}, false},
    };
    for (const auto& c : cases) {
        setPreferredLanguages(c.languages);
        EXPECT_EQ(IsRTLLanguage(), c.rtl) << (c.languages.empty() ? "(none)" : c.languages.front());
    }
}

TEST(QXRUtils, PreferredLanguagesFromTheEnvironmentInOrder) {
    EnvGuard env;
    EXPECT_TRUE(preferredLanguages().empty());
    EXPECT_FALSE(IsRTLLanguage());
    setenv("LANG", "he_IL.UTF-8", 1);
    EXPECT_EQ(preferredLanguages(), std::vector<std::string>{"he_IL"});
    EXPECT_TRUE(IsRTLLanguage());
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_FALSE(IsRTLLanguage()) << "LC_MESSAGES before LANG";
    setenv("LC_ALL", "ar_EG.UTF-8@latin", 1);
    EXPECT_EQ(preferredLanguages(), std::vector<std::string>{"ar_EG"});
    setenv("LANGUAGE", ":fr:he", 1);
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"fr", "he"}));
    EXPECT_FALSE(IsRTLLanguage()) << "LANGUAGE first";
    setenv("LANGUAGE", "", 1);
    EXPECT_TRUE(IsRTLLanguage()) << "an empty LANGUAGE falls back to LC_ALL";
    setPreferredLanguages(std::vector<std::string>{"en"});
    EXPECT_FALSE(IsRTLLanguage()) << "a set list wins over the environment";
}

TEST(CVVersion, Version) { EXPECT_EQ(CVVersion::Version(), "1.0"); }
