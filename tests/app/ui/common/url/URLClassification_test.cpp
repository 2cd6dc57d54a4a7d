// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/common/url/URLClassification.h"

namespace {
namespace url_classification_test_detail {

pf::URL url(const std::string& text) {
    auto u = pf::URL::parse(text);
    EXPECT_TRUE(u) << text;
    return u.value_or(pf::URL());
}

struct KindCase {
    std::string address;
    std::int64_t scheme, extension, path;
};

}  // namespace url_classification_test_detail
}  // namespace

TEST(URLClassificationKinds, SchemeExtensionAndPathKinds) {
    namespace d = url_classification_test_detail;
    const std::vector<d::KindCase> cases{
        {"https://dl.example.com/files/Setup.EXE", 2, 304, 101},
        {"https://dl.example.com/a/archive.tar", 2, 301, 101},
        {"https://dl.example.com/a/archive.gz", 2, 307, 101},
        {"https://dl.example.com/app.ipa", 2, 200, 100},
        {"HTTP://www.example.com/index.html", 1, 100, 1},
        {"https://www.example.com/", 2, 0, 0},
        {"ucbrowser://open?x=1", 303, 0, 205},
        {"wvjbscheme://msg", 304, 0, 206},
        {"App-Prefs:root=General", 200, 0, 200},
        {"app-prefs:root=WIFI", 200, 0, 200},
        {"APP-PREFS:root=WIFI", 200, 0, 200},
        {"tel:10086", 10, 0, 2},
        {"sms:10086", 11, 0, 3},
        {"mailto:a@example.com", 12, 0, 4},
        {"data:text/plain;charset=utf-8,hello", 6, 0, 5},
        {"feed://example.com/rss.xml", 7, 102, 6},
        {"about:blank", 5, 0, 104},
        {"readerlunvex://open", 20, 0, 201},
        {"readerlunvexinner://x", 21, 0, 201},
        {"itms-apps://store.example/app", 100, 0, -999},
        {"file:///tmp/a.txt", 3, 106, 0},
        {"gopher://example.com/", 0, 0, -999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto u = d::url(c.address);
        EXPECT_EQ(lunvex::schemeType(u), c.scheme);
        EXPECT_EQ(lunvex::extensionType(u), c.extension);
        EXPECT_EQ(lunvex::pathType(u), c.path);
    }
}

TEST(URLClassificationKinds, StoreLinks) {
    namespace d = url_classification_test_detail;
    lunvex::StoreLinkConfig config;
    config.domainSuffix = ".store.example";
    config.webHost = "web.store.example";
    lunvex::setStoreLinkConfig(config);
    EXPECT_EQ(lunvex::itunsAppId(d::url("https://apps.store.example/cn/app/name/id123456789")), 123456789);
    EXPECT_EQ(lunvex::pathType(d::url("itms-apps://apps.store.example/app/id123456789")), 7);
    EXPECT_EQ(lunvex::pathType(d::url("https://apps.store.example/app/id123456789")), 7);
    // Six digits are no id; thirteen give their first twelve.
    EXPECT_FALSE(lunvex::itunsAppId(d::url("https://apps.store.example/app/id123456")));
    EXPECT_EQ(lunvex::itunsAppId(d::url("https://apps.store.example/app/id1234567890123")), 123456789012);
    EXPECT_EQ(lunvex::itunsAppId(d::url("https://apps.store.example/app?id=7654321")), 7654321);
    // Another host is no store link.
    EXPECT_FALSE(lunvex::isItunsAppStoreLinker(d::url("https://apps.other.example/app/id123456789")));
    auto page = lunvex::SafariAppiTunesUrl(pf::Value(std::int64_t{42}));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->absoluteString(), "https://web.store.example/cn/app/id42");
    EXPECT_FALSE(lunvex::SafariAppiTunesUrl(pf::Value()));
    lunvex::setStoreLinkConfig({});
}

TEST(URLClassificationKinds, OneLineTestsAndHosts) {
    namespace d = url_classification_test_detail;
    EXPECT_TRUE(lunvex::isFeedScheme(d::url("feeds://example.com/x")));
    EXPECT_TRUE(lunvex::isFeedScheme(d::url("feed:https://example.com/rss")));
    EXPECT_TRUE(lunvex::isOPMLFileUrl(d::url("file:///home/u/List.OPML")));
    EXPECT_TRUE(lunvex::isAboutBlank(d::url("ABOUT:BLANK")));
    EXPECT_TRUE(lunvex::isAboutSRCDoc(d::url("about:srcdoc")));
    EXPECT_TRUE(lunvex::isJSURL(d::url("javascript:void(0)")));
    EXPECT_TRUE(lunvex::isSameHTTPUrl(d::url("HTTPS://x.example/")));
    EXPECT_EQ(lunvex::telephoneStr(d::url("tel:10086")), "10086");
    EXPECT_EQ(lunvex::telephoneStr(d::url("tel://10086/extra")), "10086");
    EXPECT_EQ(lunvex::mailStr(d::url("mailto:a@example.com")), "a@example.com");
    EXPECT_EQ(lunvex::p_hostDefault(d::url("https://host.example/p")), "host.example");
    EXPECT_EQ(lunvex::browser_scheme_blacklist(), (std::vector<std::string>{"ucbrowser", "snssdk141"}));
}
