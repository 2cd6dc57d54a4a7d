// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/common/url/URLDomain.h"

namespace {
namespace url_domain_test_detail {

pf::URL url(const std::string& text) {
    auto u = pf::URL::parse(text);
    EXPECT_TRUE(u) << text;
    return u.value_or(pf::URL());
}

struct SiteCase {
    const char* a;
    const char* b;
    bool same;
    bool loose;
};

}  // namespace url_domain_test_detail
}  // namespace

TEST(URLDomainSites, SameSiteByLabelCounting) {
    namespace d = url_domain_test_detail;
    const std::vector<d::SiteCase> cases{
        {"https://a.example.com/", "https://b.example.com/", true, true},
        {"https://x.com.cn/", "https://y.com.cn/", false, false},
        {"https://a.example.co.uk/", "https://b.other.co.uk/", true, true},
        {"https://A.Example.COM/", "https://a.example.com/", true, true},
        {"https://news.foo.com/", "https://foo2.com/", false, true},
        {"https://foo.com/", "https://bar.org/", false, false},
        {"https://a.b.example.com.cn/", "https://c.example.com.cn/", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(lunvex::sameHostDomain(d::url(c.a), d::url(c.b)), c.same);
        EXPECT_EQ(lunvex::ableSameDomain(d::url(c.a), d::url(c.b)), c.loose);
    }
    EXPECT_TRUE(lunvex::IsTopDomainSuffix(std::string("com")));
    EXPECT_FALSE(lunvex::IsTopDomainSuffix(std::string("COM")));
    EXPECT_TRUE(lunvex::IsCountryDomainSuffix(std::string("uk")));
    EXPECT_FALSE(lunvex::IsCountryDomainSuffix(std::string("gb")));
    EXPECT_FALSE(lunvex::IsCountryDomainSuffix(std::nullopt));
}

TEST(URLDomainSites, NamePartsGroupsAndSiteAddresses) {
    namespace d = url_domain_test_detail;
    EXPECT_EQ(lunvex::hostMinPart(d::url("https://www.example.com.cn/")), "example");
    EXPECT_EQ(lunvex::hostMinPart(d::url("https://com.cn/")), "com");
    EXPECT_EQ(lunvex::hostMinPart(d::url("http://localhost/")), "localhost");
    EXPECT_EQ(lunvex::hostMinGoupPart(d::url("https://news.example.com/")), "news.example");
    EXPECT_EQ(lunvex::hostMinGoupPart(d::url("https://a.b.example.com.cn/")), "example");

    EXPECT_EQ(lunvex::ableHosts(d::url("https://news.a.example.com/"), nullptr, true),
              (std::vector<std::string>{"news.a.example.com", "a.example.com", "example.com"}));
    EXPECT_EQ(lunvex::ableHosts(d::url("https://a.example.com.cn/"), nullptr, true),
              (std::vector<std::string>{"a.example.com.cn", "example.com.cn"}));
    EXPECT_EQ(lunvex::ableHosts(d::url("https://news.a.example.com/"), nullptr, false),
              (std::vector<std::string>{"example.com", "a.example.com", "news.a.example.com"}));
    EXPECT_EQ(lunvex::ableHosts(d::url("https://example.com/"), nullptr, true), (std::vector<std::string>{"example.com"}));
    EXPECT_FALSE(lunvex::ableHosts(d::url("file:///tmp/x"), nullptr, true));
    int calls = 0;
    auto stopped = lunvex::ableHosts(
        d::url("https://news.a.example.com/"), [&](const std::string&) { return ++calls == 1; }, true);
    EXPECT_EQ(stopped->size(), 1u);

    EXPECT_EQ(lunvex::allGroupList(d::url("https://host.example:8080/a/b/")),
              (std::vector<std::string>{"//host.example:8080/a/b", "//host.example:8080/a", "//host.example:8080"}));
    EXPECT_EQ(lunvex::allGroupList(d::url("http://host.example/"), true, true),
              (std::vector<std::string>{"https://host.example"}));

    EXPECT_EQ(lunvex::baseRootSiteURL(d::url("https://news.example.com.cn/x"))->absoluteString(),
              "https://example.com.cn/");
    EXPECT_EQ(lunvex::baseRootSiteURL(d::url("https://a.example.com/x"))->absoluteString(), "https://example.com/");
    EXPECT_EQ(lunvex::defautlFaviconHttpsURL(d::url("http://a.example.com:81/page"))->absoluteString(),
              "https://a.example.com:81/favicon.ico");
    EXPECT_TRUE(lunvex::isEqualIgnoreFrame(d::url("https://a.example/p?q=1#x"), d::url("https://a.example/p?q=1#y")));
    EXPECT_FALSE(lunvex::isEqualIgnoreFrame(d::url("https://a.example/p?q=1"), d::url("https://a.example/p?q=2")));
    EXPECT_TRUE(lunvex::isEqualIgnoreFrameScheme(d::url("http://a.example/p#x"), d::url("https://a.example/p")));
    EXPECT_EQ(lunvex::reverseHost(d::url("https://news.example.com/")), "com.example.news");
}
