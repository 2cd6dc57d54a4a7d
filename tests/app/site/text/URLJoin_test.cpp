// ctest-labels: unit
#include "app/site/text/URLJoin.h"

#include <gtest/gtest.h>

TEST(RuleURLJoin, LegacyJoinWithABase) {
    struct Case {
        const char* text;
        const char* base;
        const char* expected;  // "(nil)" for nothing
    };
    const Case cases[] = {
        {"img/a.png", "http://h.com/dir/", "http://h.com/dir/img/a.png"},
        {"/img/a.png", "http://h.com/dir/", "http://h.com/dir/img/a.png"},  // the slash is dropped, the base kept
        {"x.jpg", "http://h.com/page.html", "http://h.com/page.html/x.jpg"},
        {"//cdn.site.com/a.png", "https://h.com/dir/", "https://cdn.site.com/a.png"},
        {"//word", "https://h.com:8080/dir/", "https://h.com:8080/word"},
        {"://h2.com/a", "https://h.com/", "https://h2.com/a"},
        {"a.png", "http://h.com/list?page=2", "(nil)"},
        {"HTTP://x.com/a", "http://h.com/?q=1", "HTTP://x.com/a"},
        {"a b?.png", "http://h.com/", "http://h.com/a%20b%3F.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(lunvex::urlFromBaseUrlString(c.text, c.base).value_or("(nil)"), c.expected) << c.text;
}

TEST(RuleURLJoin, AddressTexts) {
    EXPECT_EQ(lunvex::filterReHttpScheme("http://page.com//https://img.com/a.png"), "https://img.com/a.png");
    EXPECT_EQ(lunvex::filterReHttpScheme("http://page.com/12/https://img.com/a.png"), "http://page.com/12/https://img.com/a.png");
    EXPECT_EQ(lunvex::sf_URLDecode("a%2Bb"), "a b");
    EXPECT_EQ(lunvex::sf_URLDecode("caf%e9"), "caf%e9");
    EXPECT_EQ(lunvex::v_replaceURLBase("https://old.com/p/q", "new.com:81").value_or(""), "https://new.com:81/p/q");
    EXPECT_FALSE(lunvex::v_replaceURLBase("http://a", "b.com"));
    EXPECT_EQ(lunvex::v_replacePrefix("ab-ab", "ab", "x").value_or(""), "x-x");
    EXPECT_FALSE(lunvex::v_replacePrefix("ba", "ab", "x"));
    EXPECT_TRUE(lunvex::v_isNetDomain("www.example.com"));
    EXPECT_FALSE(lunvex::v_isNetDomain("localhost"));
    EXPECT_TRUE(lunvex::v_isNetHttpDomainPort("http://a.com:8080"));
    EXPECT_EQ(lunvex::v_get_HostPort("see http://a.com:81/x").value_or(""), "a.com:81");
}

TEST(RuleURLJoin, JSONFromScriptText) {
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"var data = {\"a\": 1};", "a"},
        {"callback({\"b\": 2});", "b"},
        {"callback({\"c\": 3})", "c"},
        {"{\"d\": \"two\nlines\"}", "d"},
    };
    for (const auto& c : cases) {
        auto v = lunvex::jsonParserCommonObject(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_TRUE(v->isDictionary() && v->asDictionary().contains(c.key)) << c.text;
    }
    EXPECT_FALSE(lunvex::jsonParserCommonObject("no braces here"));
    EXPECT_EQ(lunvex::jsonStringFromQXWebHtml("<html><body>{\"x\":1}</body></html>", nullptr).value_or(""), "{\"x\":1}");
}

TEST(RuleURLJoin, CookiesFromScriptText) {
    auto cookies = lunvex::webJSCookiesWithURL("a=1; path=/p; b=x=y; c=3; domain=late.com", "http://h.com/dir/page", true);
    ASSERT_TRUE(cookies);
    ASSERT_EQ(cookies->size(), 3u);
    EXPECT_EQ((*cookies)[0].name, "a");
    EXPECT_EQ((*cookies)[0].domain, "h.com");
    EXPECT_EQ((*cookies)[0].path, "/dir/page");
    EXPECT_EQ((*cookies)[1].value, "x");  // the part after a second "=" is not used
    EXPECT_EQ((*cookies)[1].path, "/p");  // a path attribute before a pair applies to it
    EXPECT_EQ((*cookies)[2].domain, "h.com");  // attributes after the last pair have no effect
    auto noPath = lunvex::webJSCookiesWithURL("a=1", "http://h.com/dir/page", false);
    EXPECT_EQ(noPath->front().path, "/");
    EXPECT_FALSE(lunvex::webJSCookiesWithURL("", "http://h.com/", true));
    EXPECT_FALSE(lunvex::webJSCookiesWithURL("a=1", "", true));
}
