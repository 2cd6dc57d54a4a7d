// ctest-labels: unit
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestSupport.h"
#include "app/webview/QXWebKitView.h"
#include "app/webview/QXWebResources.h"

class QXWebResourcesRead : public ::testing::Test {
protected:
    void SetUp() override { setenv("LUNVEX_RESOURCES", LUNVEX_BUILD_RESOURCES, 1); }
};

TEST_F(QXWebResourcesRead, EncipheredScriptsDecipherOnceAndPlainReadsOfThemFail) {
    std::string source = (lunvex::test::sourceDir() / "resources/webview/QXWebKitView.bundle/javascript/base.js").string();
    std::ifstream in(source);
    std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(plain.empty());
    lunvex::QXWebResources::wvb_clean_cache_folder("javascript", "base.js");
    auto text = lunvex::wvbECJavascriptFolder("base.js");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, plain);
    // The stored file is not the text itself.
    auto raw = lunvex::QXWebResources::wvb_folderData("javascript", "base.js", false, false);
    ASSERT_TRUE(raw);
    EXPECT_NE(raw->toString(), plain);
    EXPECT_EQ(raw->size() % 128, 0u);
    // Inner pages are stored plain; an enciphered read of one fails and is not cached.
    EXPECT_FALSE(lunvex::QXWebResources::wvb_folderData("inpages.bundle", "404.html", true, true));
    EXPECT_TRUE(lunvex::QXWebResources::wvb_folderData("inpages.bundle", "404.html", false, true));
    // Names that leave the bundle are refused.
    EXPECT_FALSE(lunvex::QXWebResources::wvb_folderData("javascript", "../inpages.bundle/404.html", false, false));
    EXPECT_EQ(lunvex::QXWebResources::javascriptFilesOfType("start.js"), (std::vector<std::string>{"start.js"}));
    EXPECT_EQ(lunvex::YWRSAClient::PUKey().size(), 216u);
}

TEST(QXWebKitViewLiterals, EveryValueBecomesOneSafeScriptLiteral) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"</script><script>x()</script>", "\"<\\/script><script>x()<\\/script>\""},
        {"line\nbreak\r", "\"line\\nbreak\\r\""},
        {"\xE2\x80\xA8sep\xE2\x80\xA9", "\"\\u2028sep\\u2029\""},
        {"'single'", "\"'single'\""},
        {std::string("\x01", 1), "\"\\u0001\""},
    };
    for (const auto& c : cases) EXPECT_EQ(lunvex::qx_jsStringLiteral(c.in), c.out) << c.in;
    pf::Dictionary d{{"k", pf::Value("v</script>")}, {"n", pf::Value(std::int64_t(3))}, {"b", pf::Value(true)}};
    EXPECT_EQ(lunvex::qx_jsValueLiteral(pf::Value(d)), "{\"k\":\"v<\\/script>\",\"n\":3,\"b\":true}");
    EXPECT_EQ(lunvex::QXWebKitView::jsFunctionString("f", pf::Value(d)), "f({\"k\":\"v<\\/script>\",\"n\":3,\"b\":true});");
    EXPECT_EQ(lunvex::QXWebKitView::jsFunctionString("f", pf::Value(pf::Dictionary{})), "f();");
}

TEST(QXWebKitViewLiterals, LoadStateNamesAndCookieScripts) {
    EXPECT_EQ(lunvex::QXWebLoadStateName(0), std::optional<std::string>("BWEBLS_Init"));
    EXPECT_EQ(lunvex::QXWebLoadStateName(9), std::optional<std::string>("BWEBLS_END"));
    EXPECT_FALSE(lunvex::QXWebLoadStateName(4));
    std::vector<pf::HTTPCookie> cookies(3);
    cookies[0].name = "a";
    cookies[0].value = "1";
    cookies[1].name = "h";
    cookies[1].value = "2";
    cookies[1].httpOnly = true;
    cookies[2].name = "s";
    cookies[2].value = "3';alert(1);'";
    cookies[2].secure = true;
    auto http = lunvex::QXWebKitView::getWebJSCookies(cookies, *pf::URL::parse("http://x.test/"));
    ASSERT_TRUE(http);
    EXPECT_EQ(*http, "document.cookie = \"a=1; path=/\";");
    auto https = lunvex::QXWebKitView::getWebJSCookies(cookies, *pf::URL::parse("https://x.test/"));
    ASSERT_TRUE(https);
    EXPECT_EQ(https->find("h=2"), std::string::npos);
    EXPECT_NE(https->find("\"s=3';alert(1);'; path=/\""), std::string::npos);
}
