// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/ApplicationOpenURL.h"
#include "YWKit/Category/NS_Category/BundleExtensions.h"
#include "YWKit/Category/NS_Category/NSURL+QXServices.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"

TEST(Punycode, Labels) {
    struct Case { const char *in, *encoded; } enc[] = {
        {"bücher", "xn--bcher-kva"}, {"abc", "abc"}, {"", ""}, {"日本", "xn--wgv71a"},
    };
    for (const auto& c : enc) EXPECT_EQ(yw::_punycodeEncode(c.in), c.encoded) << c.in;
    EXPECT_EQ(yw::_punycodeEncode("日本").find('-', 4), std::string::npos);  // no basic part, no delimiter
    std::string tooLong(1025, 'a');
    tooLong += "ü";
    EXPECT_EQ(yw::_punycodeEncode(tooLong), tooLong);

    struct Dec { const char *in, *want; } dec[] = {
        {"xn--bcher-kva", "bücher"}, {"XN--bcher-kva", "bücher"}, {"xn--", "xn--"}, {"xn--abc!", "xn--abc!"},
        {"xn--wgv71a", "日本"},       {"abc", "abc"},             {"xn-", "xn-"},   {"xn--abc-", "xn--abc-"},
        {"xn--zzzzzzzzzzzz", "xn--zzzzzzzzzzzz"},
    };
    for (const auto& c : dec) EXPECT_EQ(yw::_punycodeDecode(c.in), c.want) << c.in;
}

TEST(Punycode, HostsAndURLs) {
    EXPECT_EQ(yw::IDNEncodedHostname("a.bücher.b"), "a.xn--bcher-kva.b");
    EXPECT_EQ(yw::IDNEncodedHostname("example"), "example");
    EXPECT_EQ(yw::IDNDecodedHostname("a.xn--bcher-kva.b"), "a.bücher.b");
    EXPECT_EQ(yw::IDNDecodedHostname("plain.example"), "plain.example");
    EXPECT_EQ(yw::IDNEncodedURL("https://user@bücher.de:8080/pfad/ü?q=ü"), "https://user@xn--bcher-kva.de:8080/pfad/ü?q=ü");
    EXPECT_EQ(yw::IDNDecodedURL("http://xn--bcher-kva.de/x"), "http://bücher.de/x");
    EXPECT_EQ(yw::IDNEncodedURL("bücher.de"), "xn--bcher-kva.de");
}

TEST(URLServices, DropboxAndGif) {
    auto u = pf::URL::parse("dropbox:/a/b.png_thumb");
    ASSERT_TRUE(u);
    EXPECT_TRUE(yw::isDropboxURL(*u));
    EXPECT_TRUE(yw::isDropboxThumbnailURL(*u));
    EXPECT_EQ(yw::dropboxPath(*u), "a/b.png");
    auto made = yw::URLForDropboxThumbnailPath("x/y.jpg");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->absoluteString(), "dropbox:/x/y.jpg_thumb");
    EXPECT_FALSE(yw::isDropboxThumbnailURL(*yw::URLForDropboxPath("x/y.jpg")));
    EXPECT_TRUE(yw::isGif(*pf::URL::parse("https://e.example/p/anim.GIF")));
    EXPECT_FALSE(yw::isGif(*pf::URL::parse("https://e.example/p/gif")));
}

TEST(URLServices, CopyReportsEveryTenthChunkAndTheEnd) {
    std::string d = lunvex::test::makeTempDir("copy").string();
    std::ofstream(d + "/src", std::ios::binary) << std::string(40960, 'q');
    std::ofstream(d + "/dst") << "old content that is longer";
    std::vector<std::pair<double, double>> calls;
    yw::copyFileURLToURL(pf::URL::fileURLWithPath(d + "/src"), pf::URL::fileURLWithPath(d + "/dst"),
                         [&](double bytes, double fraction, double) { calls.emplace_back(bytes, fraction); });
    EXPECT_EQ(calls, (std::vector<std::pair<double, double>>{{40960, 1.0}, {40960, 1.0}}));
    EXPECT_EQ(pf::FileManager::defaultManager().contentsAtPath(d + "/dst")->size(), 40960u);
    // Copying a file onto itself keeps it.
    yw::copyFileURLToURL(pf::URL::fileURLWithPath(d + "/src"), pf::URL::fileURLWithPath(d + "/src"), nullptr);
    EXPECT_EQ(pf::FileManager::defaultManager().contentsAtPath(d + "/src")->size(), 40960u);
    // An unreadable source copies nothing and leaves the destination alone.
    yw::copyFileURLToURL(pf::URL::fileURLWithPath(d + "/missing"), pf::URL::fileURLWithPath(d + "/dst"), nullptr);
    EXPECT_EQ(pf::FileManager::defaultManager().contentsAtPath(d + "/dst")->size(), 40960u);
}

TEST(OpenSchemeURL, CompletionGetsTheOutcome) {
    bool called = false;
    EXPECT_FALSE(yw::openSchemeURL(std::nullopt, [&](const std::optional<pf::URL>& u, bool ok) {
        called = true;
        EXPECT_FALSE(u);
        EXPECT_FALSE(ok);
    }));
    EXPECT_TRUE(called);

    std::optional<bool> outcome;
    auto url = pf::URL::parse("lunvex-nohandler-test://x");
    ASSERT_TRUE(url);
    EXPECT_FALSE(yw::canOpenURLScheme("lunvex-nohandler-test"));
    EXPECT_TRUE(yw::openSchemeURL(url, [&](const std::optional<pf::URL>& u, bool ok) {
        EXPECT_EQ(u->absoluteString(), "lunvex-nohandler-test://x");
        outcome = ok;
    }));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return outcome.has_value(); }, 20));
    EXPECT_FALSE(outcome.value_or(true));
    EXPECT_FALSE(yw::AppOpenURLString(std::nullopt));
    EXPECT_FALSE(yw::AppOpenURLString("not a url with spaces"));
}

TEST(BundleExtensions, NamedBundlesInTheMainBundle) {
    std::string res = lunvex::test::makeTempDir("res").string();
    std::filesystem::create_directories(res + "/Emoji.bundle");
    std::ofstream(res + "/Emoji.bundle/smile.png") << "png";
    setenv("LUNVEX_RESOURCES", res.c_str(), 1);
    auto b = yw::InMainBundleForName("Emoji");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bundlePath(), res + "/Emoji.bundle");
    EXPECT_TRUE(b->pathForResource("smile", "png"));
    EXPECT_FALSE(yw::InMainBundleForName("Missing"));
    unsetenv("LUNVEX_RESOURCES");
}

TEST(URLServices, TestUrlDumpsTwoLines) {
    std::vector<std::string> lines;
    auto t = pf::log::addSink([&](const std::string& m) { lines.push_back(m); });
    yw::TESTURL("http://bücher.example/a b");
    pf::log::removeSink(t);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("-------\n\r", 0), 0u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 9), "-------\n\r");
}
