// ctest-labels: unit
#include "YWKit/Network/QXRequestCookies.h"

#include <gtest/gtest.h>

#include "foundation/http/PublicSuffix.h"
#include "foundation/value/Date.h"

using yw::QXCookie;
using yw::QXCookieList;
using yw::QXRequestCookies;

namespace {

QXCookie makeCookie(const std::string& name, const std::string& value, const std::string& domain,
                const std::string& path = "/") {
    QXCookie c;
    c.set(yw::kQXCookieName, name);
    c.set(yw::kQXCookieValue, value);
    if (!domain.empty()) c.set(yw::kQXCookieDomain, domain);
    c.set(yw::kQXCookiePath, path);
    return c;
}

std::optional<pf::URL> cookieURL(const std::string& text) { return pf::URL::parse(text); }

std::vector<std::string> names(const std::optional<QXCookieList>& list) {
    std::vector<std::string> out;
    if (list) {
        for (const auto& c : *list) out.push_back(c.get(yw::kQXCookieName).asString());
    }
    return out;
}

}  // namespace

TEST(PublicSuffix, UnlistedTopLevelNamesAndListedSuffixes) {
    EXPECT_TRUE(pf::http::isPublicSuffix("com"));
    EXPECT_TRUE(pf::http::isPublicSuffix("co.uk"));
    EXPECT_TRUE(pf::http::isPublicSuffix("test"));  // by the default rule
    EXPECT_FALSE(pf::http::isPublicSuffix("example.test"));
    EXPECT_FALSE(pf::http::isPublicSuffix("example.com"));
    EXPECT_FALSE(pf::http::isListedPublicSuffix("localhost"));
    EXPECT_TRUE(pf::http::isListedPublicSuffix("com"));
}

TEST(QXRequestCookies, DomainMatchingTable) {
    struct Case {
        const char* host;
        const char* domain;
        bool applies;
    } cases[] = {
        {"example.test", "example.test", true},
        {"a.example.test", "example.test", true},
        {"a.example.test", ".example.test", true},
        {"b.a.example.test", ".example.test", true},
        {"A.Example.TEST", "example.test", true},
        {"notexample.test", "example.test", false},
        {"other.test", "example.test", false},
        {"example.test", "a.example.test", false},
        {"a.example.test", "test", false},    // a public suffix carries nothing
        {"a.example.test", ".test", false},
        {"example.test", ".test", false},
        {"www.example.com", "com", false},
        {"www.example.co.uk", ".co.uk", false},
        {"localhost", "localhost", true},      // dot-less host: itself only
        {"a.localhost", "localhost", false},
        {"127.0.0.1", "127.0.0.1", true},
        {"1.127.0.0.1", "127.0.0.1", false},
        {"example.test", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QXRequestCookies::domainMatches(c.host, c.domain), c.applies) << c.host << " / " << c.domain;
    }
}

TEST(QXRequestCookies, SecureExpiryPathAndDeletedTable) {
    auto withSecure = makeCookie("s", "1", "example.test");
    withSecure.set(yw::kQXCookieSecure, true);
    auto expired = makeCookie("e", "1", "example.test");
    expired.set(yw::kQXCookieExpires, pf::Date::now().addingSeconds(-60));
    auto fresh = makeCookie("f", "1", "example.test");
    fresh.set(yw::kQXCookieExpires, pf::Date::now().addingSeconds(3600));
    auto numericExpired = makeCookie("n", "1", "example.test");
    numericExpired.set(yw::kQXCookieExpires, pf::Date::now().secondsSince1970 - 5);
    struct Case {
        QXCookie cookie;
        const char* url;
        bool applies;
    } cases[] = {
        {withSecure, "https://example.test/", true},
        {withSecure, "http://example.test/", false},
        {expired, "https://example.test/", false},
        {numericExpired, "https://example.test/", false},
        {fresh, "https://example.test/", true},
        {makeCookie("p", "1", "example.test", "/docs"), "http://example.test/docs", true},
        {makeCookie("p", "1", "example.test", "/docs"), "http://example.test/docs/a?x=1", true},
        {makeCookie("p", "1", "example.test", "/docs"), "http://example.test/docsx", false},
        {makeCookie("p", "1", "example.test", "/docs"), "http://example.test/", false},
        {makeCookie("p", "1", "example.test", "/docs/"), "http://example.test/docs/a", true},
        {makeCookie("d", "deleted", "example.test"), "http://example.test/", false},
        {makeCookie("d", "DELETED", "example.test"), "http://example.test/", false},
        {makeCookie("x", "1", ""), "http://example.test/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QXRequestCookies::cookieApplies(c.cookie, *cookieURL(c.url)), c.applies)
            << c.cookie.get(yw::kQXCookieName).asString() << " " << c.url;
    }
}

TEST(QXRequestCookies, ValidCookiesFromListKeepOrderAndOnePerName) {
    QXCookieList list = {makeCookie("a", "1", "example.test"), makeCookie("b", "2", ".example.test"),
                         makeCookie("a", "3", "a.example.test"), makeCookie("c", "4", "notexample.test")};
    EXPECT_EQ(names(QXRequestCookies::getURLRequestValidCookiesFrom(list, cookieURL("http://a.example.test/"))),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(QXRequestCookies::getURLRequestValidCookiesFrom(list, cookieURL("http://other.test/")));
    EXPECT_FALSE(QXRequestCookies::getURLRequestValidCookiesFrom(list, std::nullopt));
    EXPECT_FALSE(QXRequestCookies::getURLRequestValidCookiesFrom(list, cookieURL("file:///tmp/x")));
}

TEST(QXRequestCookies, SharedStoreCookiesAreSentAsText) {
    QXRequestCookies cookies;
    std::string asked;
    cookies.sharedStore = [&](const std::string& absolute) {
        asked = absolute;
        return QXCookieList{makeCookie("a", "1", "example.test"), makeCookie("b", "2", "example.test")};
    };
    EXPECT_EQ(cookies.getURLRequestValidCookiesForUrl(cookieURL("http://example.test/p")), "a=1; b=2");
    EXPECT_EQ(asked, "http://example.test/p");
    EXPECT_EQ(cookies.requestAllCookies.size(), 2u);
}

TEST(QXRequestCookies, NoApplicableCookieGivesNothingAndEmptiesRecord) {
    QXRequestCookies cookies;
    cookies.settings.shouldHandleCookies = false;
    cookies.requestAllCookies = {makeCookie("old", "1", "example.test")};
    cookies.requestCookies = {makeCookie("a", "1", "other.test")};
    EXPECT_FALSE(cookies.getURLRequestValidCookiesForUrl(cookieURL("http://example.test/")));
    EXPECT_TRUE(cookies.requestAllCookies.empty());
}

TEST(QXRequestCookies, FinalResponseCookiesServeLaterURLsWithoutTheStore) {
    QXRequestCookies cookies;
    cookies.settings.shouldHandleCookies = false;
    bool storeAsked = false;
    cookies.sharedStore = [&](const std::string&) {
        storeAsked = true;
        return QXCookieList{};
    };
    cookies.requestCookies = {makeCookie("mine", "1", "example.test")};
    cookies.resetRun();
    EXPECT_EQ(cookies.getURLRequestValidCookiesForUrl(cookieURL("http://example.test/")), "mine=1");
    cookies.setFinalResponseCookies({makeCookie("sid", "9", ".example.test"), makeCookie("far", "1", "other.test")});
    EXPECT_EQ(cookies.getURLRequestValidCookiesForUrl(cookieURL("http://img.example.test/a.png")), "mine=1; sid=9");
    EXPECT_FALSE(storeAsked);
}

TEST(QXRequestCookies, RedirectChainCarriesRedirectCookies) {
    QXRequestCookies cookies;
    cookies.settings.redirctUseLatestCookie = true;
    cookies.sharedStore = [](const std::string&) { return QXCookieList{makeCookie("store", "s", "example.test")}; };
    cookies.resetRun();
    cookies.settings.needsRedirect = true;
    cookies.collectRedirectCookies({}, {makeCookie("r1", "1", "example.test")});
    cookies.collectRedirectCookies({}, {makeCookie("r2", "2", "example.test")});
    EXPECT_EQ(cookies.getURLRequestValidCookiesForUrl(cookieURL("http://example.test/final")), "r1=1; r2=2; store=s");
    cookies.settings.needsRedirect = false;
    cookies.setFinalResponseCookies({makeCookie("fin", "f", "example.test")});
    EXPECT_EQ(names(cookies.responseCookies()), (std::vector<std::string>{"fin", "r1", "r2"}));

    cookies.settings.redirctUseLatestCookie = false;
    EXPECT_EQ(names(cookies.responseCookies()), (std::vector<std::string>{"fin"}));
    cookies.resetRun();
    EXPECT_FALSE(cookies.responseCookies());
}

TEST(QXRequestCookies, CookieInBothRedirectListsIsAppendedTwice) {
    QXRequestCookies cookies;
    auto c = makeCookie("r", "1", "example.test");
    cookies.collectRedirectCookies({c}, {c});
    EXPECT_EQ(cookies.redirctLatestCookies.size(), 2u);
    EXPECT_FALSE(QXRequestCookies::cookieText({}));
}
