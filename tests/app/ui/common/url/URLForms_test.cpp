// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>

#include "app/ui/common/url/URLForms.h"

namespace {
namespace url_forms_test_detail {

pf::URL url(const std::string& text) {
    auto u = pf::URL::parse(text);
    EXPECT_TRUE(u) << text;
    return u.value_or(pf::URL());
}

}  // namespace url_forms_test_detail
}  // namespace

TEST(URLFormsSpecial, DataVirtualAndSimulatedAddresses) {
    namespace d = url_forms_test_detail;
    auto info = lunvex::dataURLInfo(d::url("data:text/plain;charset=utf-8,hello"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("mimtype"), pf::Value("text/plain"));
    EXPECT_EQ(info->get("option"), pf::Value("charset=utf-8"));
    EXPECT_EQ(info->get("content"), pf::Value("hello"));
    EXPECT_FALSE(lunvex::dataURLInfo(d::url("data:text/plain,hello")));
    bool isImage = false;
    EXPECT_FALSE(lunvex::base64ImageInfo(d::url("data:image/png;base64,bm90IGFuIGltYWdl"), &isImage));
    EXPECT_TRUE(isImage);
    // A 1×1 PNG.
    bool again = false;
    auto png = lunvex::base64ImageInfo(
        d::url("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
        &again);
    ASSERT_TRUE(png);
    EXPECT_TRUE(again);
    EXPECT_EQ(png->first.pixelWidth(), 1);
    EXPECT_EQ(png->second.size(), 70u);
    bool untouched = false;
    EXPECT_FALSE(lunvex::base64ImageInfo(d::url("https://a.example/x.png"), &untouched));
    EXPECT_FALSE(untouched);

    EXPECT_TRUE(lunvex::isDScriptVFeed(d::url("feed://DScript/add?url=x")));
    EXPECT_TRUE(lunvex::isServerVFeed(d::url("https://server/x")));
    auto q = lunvex::vfeed_querys(d::url("feed://dscript/add?url=https%3A%2F%2Fa.example%2Fs.js&flag&url2=2&url2=3"));
    EXPECT_EQ(q.get("url"), pf::Value("https://a.example/s.js"));
    EXPECT_FALSE(q.contains("flag"));
    EXPECT_EQ(q.get("url2"), pf::Value("3"));

    auto a = lunvex::URLSimulateNewsFrom("article title");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, lunvex::URLSimulateNewsFrom("article title"));
    EXPECT_TRUE(lunvex::isSimulateNewsURL(*a));
    EXPECT_EQ(a->absoluteString().size(), lunvex::SimulateNewsURLPrefix().size() + 32);
}

TEST(URLFormsSpecial, VisibleFilesAndConversions) {
    namespace d = url_forms_test_detail;
    EXPECT_EQ(lunvex::fileUrlToVisibleUrl(lunvex::fileUrlToVisibleUrl("/a/b.txt")), "/a/b.txt?visible");
    EXPECT_EQ(lunvex::visibleToStandFileUrl("/a/b.txt"), "/a/b.txt");
    EXPECT_EQ(lunvex::visibleToStandFileUrl("/a/b.txt?visible"), "/a/b.txt");
    EXPECT_FALSE(lunvex::feedURL(d::url("ftp://a.example/x")));
    EXPECT_EQ(lunvex::feedURL(d::url("https://a.example/rss"))->absoluteString(), "feed:https://a.example/rss");
    EXPECT_EQ(lunvex::httpURL(d::url("feed:https://a.example/rss"))->absoluteString(), "https://a.example/rss");
    EXPECT_FALSE(lunvex::httpURL(d::url("ftp://a.example/x")));
    std::string longPath = "https://a.example/" + std::string(300 - 18, 'p');
    EXPECT_EQ(lunvex::absoluteStringMaxChar(d::url(longPath)).size(), 256u);
    std::string exact = "https://a.example/" + std::string(256 - 18, 'p');
    EXPECT_EQ(lunvex::absoluteStringMaxChar(d::url(exact)), exact);
    EXPECT_EQ(lunvex::rb_normalizedURL("  example.com \n"), "http://example.com/");
    EXPECT_EQ(lunvex::rb_normalizedURL("//Example.COM/a"), "http://example.com/a");
    EXPECT_EQ(lunvex::rb_normalizedURL("feeds://example.com/rss"), "https://example.com/rss");
    EXPECT_TRUE(lunvex::isBrowserImageURL(d::url("readerlunvex://img.qx/https://i.example/a.png")));
    EXPECT_EQ(lunvex::qx_browserURLImageURL(d::url("readerlunvex://img.qx/https://i.example/a.png"))->absoluteString(),
              "https://i.example/a.png");
}
