// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"

using namespace yw;

namespace {
std::string abs(const std::optional<pf::URL>& u) { return u ? u->absoluteString() : "<nil>"; }
const pf::StringEncoding kGBK = 0x80000421;
}  // namespace

TEST(NSURLQXCommon, URLWithCommonString) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/a b", "http://h/a%20b"},
        {"http://h/p%23x", "http://h/p#x"},
        {"http://h/p#a b", "http://h/p#a%20b"},
        {"http://h/中文", "http://h/%E4%B8%AD%E6%96%87"},
        {"http://h:8080/a b", "http://h:8080/a%20b"},
        {"http://user:pw@h/a b", "http://h/a%20b"},
        {"http://h/ok?x=1", "http://h/ok?x=1"},
        {"http://h/a%20b c?x=1&y=2#f", "http://h/a%20b%20c?x=1&y=2#f"},
        {"/tmp/a", "file:///tmp/a"},
        {"file:///tmp/x y", "file:///tmp/x%20y"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(abs(URLWithCommonString(text)), expected) << text;
    EXPECT_FALSE(URLWithCommonString(std::nullopt));
    EXPECT_EQ(abs(URLWithString("http://h/中文", kGBK)), "http://h/%D6%D0%CE%C4");
    EXPECT_EQ(abs(UTF8URLWithString("http://h/a%20b")), "http://h/a%20b");
    EXPECT_EQ(abs(UTF8NotFileURLWithString("/tmp/a")), "/tmp/a");
    EXPECT_EQ(abs(UTF8CommonURLWithString("http://h/a b")), "http://h/a%20b");
    EXPECT_EQ(abs(_urlAutoEncode("http://h/a b")), "http://h/a%20b");
    EXPECT_EQ(abs(URLComonEncode("http://h/a b")()), "http://h/a%20b");
}

TEST(NSURLQXCommon, GuessURL) {
    const std::pair<const char*, const char*> cases[] = {
        {"h/p", "http://h/p"},       {"htp://h/p", "http://h/p"}, {"https:/h/p", "http://h/p"},
        {"HTTPS://h/p", "HTTPS://h/p"}, {"https://h/p", "https://h/p"}, {"hhtp://h", "http://h"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(abs(guessURLWithString(text)), expected) << text;
}

TEST(NSURLQXCommon, QueryDictionary) {
    auto q = [](const char* text) { return queryDictionary(*pf::URL::parse(text)); };
    EXPECT_EQ(q("http://h/p?url=abc").get("url").asString(), "abc");
    pf::Dictionary d = q("http://h/p?a=1&b=2&a=3");
    EXPECT_EQ(d.get("a").asString(), "3");
    EXPECT_EQ(d.get("b").asString(), "2");
    pf::Dictionary e = q("http://h/p?a&b=");
    EXPECT_FALSE(e.contains("a"));
    EXPECT_EQ(e.get("b").asString(), "");
    EXPECT_TRUE(q("http://h/p").empty());
    EXPECT_EQ(q("http://h/p?x=a%20b=c").get("x").asString(), "a%20b");
}

TEST(NSURLQXCommon, BuildingURLs) {
    auto page = *pf::URL::parse("http://h/dir/page.html?q=1#f");
    struct Case {
        const char* base;
        const char* relative;
        const char* expected;
    };
    const Case appends[] = {
        {"http://h/dir/page.html?q=1#f", "img/a.png", "http://h/dir/img/a.png"},
        {"http://h/dir/", "img/a.png", "http://h/dir/img/a.png"},
        {"http://h/dir/page.html", "../b", "http://h/b"},
        {"http://h/dir/page.html", "./c/../d/", "http://h/dir/d/"},
        {"http://h/dir/page.html", "?p=2", "http://h/dir/page.html?p=2"},
        {"http://h/dir/page.html", "/x", "http://h/x"},
        {"http://h/dir/page.html", "https://g/y", "https://g/y"},
        {"http://h/dir/a%20b.html", "c.png", "http://h/dir/c.png"},
        {"http://h", "a.png", "http://h/a.png"},
        {"http://h/dir/page.html", "中文.html", "http://h/dir/%E4%B8%AD%E6%96%87.html"},
    };
    for (const auto& c : appends)
        EXPECT_EQ(abs(URLByAppendingPath(*pf::URL::parse(c.base), c.relative)), c.expected) << c.base << " + " << c.relative;
    EXPECT_EQ(abs(URLByAppendingPath(page, "x.html", true)), "http://h/dir/x.html?q=1#f");
    EXPECT_EQ(abs(URLByAppendingPath(page, "中.html", kGBK)), "http://h/dir/%D6%D0.html");
    EXPECT_FALSE(URLByAppendingPath(page, std::nullopt));
    EXPECT_EQ(abs(URLByAppendingPathWithRelativePath(*pf::URL::parse("http://h/a/b?x#y"), "../c/")), "http://h/a/c/?x#y");
    EXPECT_EQ(abs(URLByReplacingPathWithPath(page, "/new")), "http://h/new?q=1#f");
    EXPECT_EQ(abs(URLByReplacingPathWithPath(*pf::URL::parse("http://h/a%20b?x"), "/c", false, 4)), "http://h/c");
    pf::Dictionary params{{"b", pf::Value(2)}, {"a", pf::Value("1")}};
    EXPECT_EQ(abs(URLByAppendingParameters(*pf::URL::parse("http://h/p?x=0#f"), params)), "http://h/p?x=0&a=1&b=2#f");
    EXPECT_EQ(abs(URLByAppendingParameters(*pf::URL::parse("http://h/p"), pf::Dictionary{})), "http://h/p?");
    EXPECT_EQ(abs(URLByAppendingParameterName(*pf::URL::parse("http://h/p"), "q", pf::Value("中 文"), kGBK)),
              "http://h/p?q=%D6%D0%20%CE%C4");
}

TEST(NSURLQXCommon, ReadingURLs) {
    auto u = *pf::URL::parse("http://xn--bcher-kva.de/%D6%D0");
    EXPECT_EQ(decodedCommonURLString(u, kGBK), "http://bücher.de/中");
    EXPECT_EQ(decodedCommonURLNOIDNEncodeString(u, kGBK), "http://xn--bcher-kva.de/中");
}

TEST(NSURLQXCommon, LinkResolution) {
    struct Case {
        const char* base;
        bool htmlBase;
        pf::StringEncoding encoding;
        const char* link;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"http://h/list/index.html", false, 4, "page2.html", "http://h/list/page2.html"},
        {"http://h/list/index.html", true, 4, "page2.html", "http://h/list/page2.html"},
        {"http://h/list/index.html", false, 4, "../up.html", "http://h/up.html"},
        {"http://h/a/b/c.html", true, 4, "../../d/./e.html", "http://h/d/e.html"},
        {"http://h/list/index.html", false, 4, "#top", "http://h/list/index.html#top"},
        {"http://h/list/index.html", true, 4, "#top", "http://h/list/index.html#top"},
        {"http://h/list/index.html", false, 4, "?page=2", "http://h/list/index.html?page=2"},
        // Protocol-relative links: the base's host, a host name, neither.
        {"https://h/list/", false, 4, "//h/img/a.png", "https://h/img/a.png"},
        {"https://h/list/", true, 4, "//h/img/a.png", "https://h/img/a.png"},
        {"https://h/list/", false, 4, "//cdn.example.com/a.png", "https://cdn.example.com/a.png"},
        {"https://h/list/", false, 4, "//cdn/a.png", "https://h//cdn/a.png"},
        {"https://h/list/", true, 4, "//cdn/a.png", "https://cdn/a.png"},
        // Links in a GBK page, as text and percent-encoded.
        {"http://h/list/index.html", false, kGBK, "中文.html", "http://h/list/中文.html"},
        {"http://h/list/index.html", false, kGBK, "%D6%D0%CE%C4.html", "http://h/list/中文.html"},
        // The page says UTF-8 but the link's escapes are GBK.
        {"http://h/list/index.html", false, 4, "%D6%D0%CE%C4.html", "http://h/list/中文.html"},
        {"http://h/list/%E4%B8%AD/", false, 4, "a b.html", "http://h/list/中/a b.html"},
        // Absolute addresses, also inside script text (to the end of the line).
        {"http://h/list/", false, 4, "https://other/x", "https://other/x"},
        {"http://h/list/", false, 4, "javascript:go('http://g/p');", "http://g/p');"},
        {"http://h/list/", false, 4, "HTTP://G/P", "HTTP://G/P"},
        {"http://h/list/", false, 4, "\t page2.html\n", "http://h/list/page2.html"},
        {"http://h/list/", false, 4, "%u4e2d.html", "http://h/list/中.html"},
        {"http://h/list/", false, 4, "100%.html", std::nullopt},
        {"http://h/list/", false, 4, "", std::nullopt},
        {"http://h/list/", false, 4, " \n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addURLStr(c.base, c.htmlBase, c.encoding, c.link), c.expected)
            << c.base << " + " << c.link << (c.htmlBase ? " (html base)" : "");
    EXPECT_EQ(addURLStr(std::nullopt, false, 4, "x.html"), "x.html");
    EXPECT_FALSE(addURLStr("http://h/", false, 4, std::nullopt));
}
