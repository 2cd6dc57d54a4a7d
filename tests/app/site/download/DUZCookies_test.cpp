// ctest-labels: unit asan
#include "app/site/download/DUZCookies.h"

#include <gtest/gtest.h>


using lunvex::DUZCookies;
using lunvex::QXCookie;

namespace {
namespace duz_cookies_test_detail {

QXCookie cktCookie(const std::string& name, const std::string& value, const std::string& domain,
                const std::string& path = "/", bool secure = false, std::optional<double> expiresIn = std::nullopt) {
    QXCookie c{{"Name", name}, {"Value", value}, {"Domain", domain}, {"Path", path}, {"Secure", secure}};
    if (expiresIn) c.set("Expires", pf::Date::now().addingSeconds(*expiresIn));
    return c;
}

std::vector<std::string> cktNames(const std::optional<lunvex::QXCookieList>& list) {
    std::vector<std::string> out;
    for (const auto& c : list.value_or(lunvex::QXCookieList{})) out.push_back(c.get("Name").asString());
    return out;
}

}  // namespace duz_cookies_test_detail
}  // namespace

using namespace duz_cookies_test_detail;

TEST(DUZCookies, RequestMatchingFollowsHostPathSchemeAndExpiry) {
    struct Case {
        const char* what;
        QXCookie cookie;
        const char* url;
        bool sent;
    };
    const Case cases[] = {
        {"domain cookie reaches a subdomain", cktCookie("d", "1", ".example.test"), "http://a.example.test/", true},
        {"domain cookie reaches the domain itself", cktCookie("d", "1", ".example.test"), "http://example.test/x", true},
        {"domain cookie never reaches a look-alike", cktCookie("d", "1", ".example.test"), "http://notexample.test/", false},
        {"host-only cookie stays on its host", cktCookie("h", "1", "example.test"), "http://a.example.test/", false},
        {"host-only cookie on its host", cktCookie("h", "1", "example.test"), "http://example.test/", true},
        {"path on a slash boundary", cktCookie("p", "1", "example.test", "/news"), "http://example.test/news/today", true},
        {"path prefix without a boundary", cktCookie("p", "1", "example.test", "/news"), "http://example.test/newsletter", false},
        {"other path", cktCookie("p", "1", "example.test", "/news"), "http://example.test/sport", false},
        {"Secure never over http", cktCookie("s", "1", "example.test", "/", true), "http://example.test/", false},
        {"Secure over https", cktCookie("s", "1", "example.test", "/", true), "https://example.test/", true},
    };
    for (const auto& c : cases) {
        DUZCookies jar;
        jar.addSessionCookie(c.cookie);
        auto sent = jar.sessionCookiesForUrl(pf::URL::parse(c.url));
        EXPECT_EQ(sent.has_value(), c.sent) << c.what;
    }
}

TEST(DUZCookies, PublicSuffixDomainsAndExpiredCookiesAreRefused) {
    DUZCookies jar;
    EXPECT_FALSE(jar.addSessionCookie(cktCookie("a", "1", ".test")));
    EXPECT_FALSE(jar.addSessionCookie(cktCookie("b", "1", ".co.uk")));
    EXPECT_FALSE(jar.addSessionCookie(cktCookie("c", "1", "co.uk")));
    EXPECT_FALSE(jar.addSessionCookie(cktCookie("d", "1", "example.test", "/", false, -60)));
    EXPECT_TRUE(jar.isNull());
    EXPECT_FALSE(jar.cookiesChanged());
    // A host that is itself a suffix keeps its own host-only cookies.
    EXPECT_TRUE(jar.addSessionCookie(cktCookie("e", "1", "localhost")));
    EXPECT_TRUE(jar.cookiesChanged());
}

TEST(DUZCookies, MergeRules) {
    DUZCookies jar;
    EXPECT_TRUE(jar.addSessionCookie(cktCookie("A", "1", "example.test")));
    // Same value, no expiry: nothing changes.
    EXPECT_FALSE(jar.addSessionCookie(cktCookie("A", "1", "example.test")));
    // A later expiry replaces.
    EXPECT_TRUE(jar.addSessionCookie(cktCookie("A", "1", "example.test", "/", false, 3600)));
    EXPECT_TRUE(jar.cookieForName("A")->contains("Expires"));
    // A new value replaces and goes to the end.
    jar.addSessionCookie(cktCookie("B", "1", "example.test"));
    EXPECT_TRUE(jar.addSessionCookie(cktCookie("A", "2", "example.test")));
    EXPECT_EQ(cktNames(jar.sessionCookies()), (std::vector<std::string>{"B", "A"}));
    // "deleted" removes and stores nothing.
    EXPECT_TRUE(jar.addSessionCookie(cktCookie("A", "deleted", "example.test")));
    EXPECT_EQ(cktNames(jar.sessionCookies()), (std::vector<std::string>{"B"}));
    // Different paths are different cookies.
    jar.addSessionCookie(cktCookie("P", "1", "example.test", "/a"));
    jar.addSessionCookie(cktCookie("P", "1", "example.test", "/b"));
    EXPECT_EQ(jar.count(), 3u);
    EXPECT_EQ(DUZCookies::HTTPCookieStringFromNSHTTPCookies(jar.sessionCookies()), "B=1; P=1; P=1");
    EXPECT_FALSE(DUZCookies().sessionCookiesString());
}

TEST(DUZCookies, ArchiveKeepsValidCookiesOnly) {
    DUZCookies jar;
    jar.addSessionCookie(cktCookie("keep", "1", ".example.test", "/", false, 3600));
    jar.addObject(cktCookie("old", "1", "example.test", "/", false, -10));
    pf::Value list(jar.outCookiesProperties());
    DUZCookies loaded;
    loaded.loadCookiesProperties(list);
    EXPECT_EQ(cktNames(loaded.sessionCookies()), (std::vector<std::string>{"keep"}));
    EXPECT_TRUE(loaded.cookiesChanged());
    auto all = loaded.cookiesAllKeyValue();
    EXPECT_TRUE(all.contains("_example_test"));
}
