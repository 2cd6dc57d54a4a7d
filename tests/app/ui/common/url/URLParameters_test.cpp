// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/common/url/URLParameters.h"

namespace {
namespace url_parameters_test_detail {

pf::URL url(const std::string& text) {
    auto u = pf::URL::parse(text);
    EXPECT_TRUE(u) << text;
    return u.value_or(pf::URL());
}

struct EqualCase {
    const char* a;
    const char* b;
    bool equal;
};

}  // namespace url_parameters_test_detail
}  // namespace

TEST(URLParametersParsing, PairsAndDictionaries) {
    auto two = lunvex::paramDictionaryFromString(std::string("a=1&b=2"), true);
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(two.get("b"), pf::Value("2"));
    EXPECT_EQ(lunvex::paramDictionaryFromString(std::string("a=1=2"), true).get("a"), pf::Value("1"));
    EXPECT_TRUE(lunvex::paramDictionaryFromString(std::string("novalue"), true).empty());
    EXPECT_EQ(lunvex::paramDictionaryFromString(std::string("a="), true).get("a"), pf::Value(""));
    EXPECT_EQ(lunvex::paramDictionaryFromString(std::string("a=1&b=2"), false).get("a"), pf::Value("1&b"));
    EXPECT_TRUE(lunvex::paramDictionaryFromString(std::nullopt, true).empty());
    auto u = url_parameters_test_detail::url("https://h.example/p;K=V?A=1#F=2");
    EXPECT_EQ(lunvex::inQueryDictionary(u).get("a"), pf::Value("1"));
    EXPECT_EQ(lunvex::inFrameDictionary(u).get("f"), pf::Value("2"));
    EXPECT_EQ(lunvex::inParameterDictionary(u).get("k"), pf::Value("v"));
}

TEST(URLParametersEquality, OrderAndCaseInsensitive) {
    namespace d = url_parameters_test_detail;
    const std::vector<d::EqualCase> cases{
        {"https://h.example/p?a=1&b=2", "https://h.example/p?b=2&a=1", true},
        {"https://H.EXAMPLE/P?a=1&b=X", "https://h.example/p?b=x&a=1", true},
        {"https://h.example/", "https://h.example", true},
        {"https://h.example:81/", "https://h.example:82/", false},
        {"https://h.example/p?x", "https://h.example/p?y", false},
        {"https://h.example/p", "https://h.example/p", true},
        {"https://h.example/p#a=1", "https://h.example/p#a=2", false},
        {"http://h.example/p", "https://h.example/p", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(lunvex::isEqualIgnoreQueryOrder(d::url(c.a), d::url(c.b)), c.equal);
    }
    EXPECT_TRUE(lunvex::isEqualIgnoreFrameAndQueryOrder(d::url("https://h.example/p#a=1"), d::url("https://h.example/p#b")));
    EXPECT_TRUE(lunvex::isEqualIgnoreSchemeAndQueryOrder(d::url("http://h.example/p"), d::url("https://h.example/p")));
    EXPECT_FALSE(lunvex::isEqualIgnoreQueryOrder(d::url("https://h.example/p"), std::nullopt));
}

TEST(URLParametersEvents, AppToWebEventAddresses) {
    namespace d = url_parameters_test_detail;
    auto event = d::url("https://qxeapptojs.event/click?ID=5");
    ASSERT_TRUE(lunvex::isAppToWebJSEventURL(event));
    auto p = lunvex::appToWebJSEventParam(event);
    EXPECT_EQ(p.get("id"), pf::Value("5"));
    EXPECT_EQ(p.get("sm_event"), pf::Value("click"));
    EXPECT_EQ(p.get("sm_url"), pf::Value(event.absoluteString()));
    EXPECT_FALSE(lunvex::appToWebJSEventParam(d::url("https://qxeapptojs.event")).contains("sm_event"));
    // GUri keeps the host's letter case; capitals are no event address.
    auto upper = d::url("https://QXEAPPTOJS.EVENT/click");
    if (upper.host() == std::optional<std::string>("QXEAPPTOJS.EVENT")) {
        EXPECT_FALSE(lunvex::isAppToWebJSEventURL(upper));
    }
}
