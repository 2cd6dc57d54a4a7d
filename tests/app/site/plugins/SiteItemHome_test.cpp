// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/site/plugins/SiteItem.h"
#include "foundation/value/UUID.h"

using lunvex::SiteItem;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

namespace {
namespace site_item_home_test {

// The home address table of one test, and how often it was asked.
struct HomeTable {
    std::optional<std::string> phone, desktop;
    int asked = 0;
    bool desktopChosen = false;
    HomeTable() {
        SiteItem::setHomeURLSource([this](const std::string& sid, bool wantsDesktop) -> std::optional<std::string> {
            ++asked;
            if (sid != "h1") return std::nullopt;
            return wantsDesktop ? desktop : phone;
        });
        SiteItem::setDesktopAgentCheck([this] { return desktopChosen; });
    }
    ~HomeTable() {
        SiteItem::setHomeURLSource(nullptr);
        SiteItem::setDesktopAgentCheck(nullptr);
    }
};

std::shared_ptr<SiteItem> homeEntry(const char* url = "http://site.example/forum") {
    auto item = std::make_shared<SiteItem>();
    item->sid = "h1";
    item->pname = "forum";
    item->setUrl(std::string(url));
    return item;
}

std::string homeText(const std::optional<pf::URL>& url) { return url ? url->absoluteString() : "(none)"; }

std::string iconPNG(int side) {
    std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4, 0x60);
    pf::Data d = pf::graphics::Image(side, side, std::move(rgba)).encode(pf::graphics::ImageFormat::Png);
    return std::string(d.begin(), d.end());
}

// Site ids of their own, so that what one run stored never answers for another.
std::string freshSid(const char* prefix) { return std::string(prefix) + pf::uuidString(); }

double epochSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class SiteItemIcons : public ::testing::Test {
protected:
    void SetUp() override {
        lunvex::DUZCenter::shared().resetCachesForTesting();
        lunvex::resetIconSearchesForTesting();
        lunvex::setIconNetworkCheck([] { return true; });
    }
    void TearDown() override {
        waitFor([] { return lunvex::runningIconSearchCount() == 0; }, 20.0);
        lunvex::setIconNetworkCheck(nullptr);
    }
};

}  // namespace site_item_home_test
}  // namespace

using namespace site_item_home_test;

TEST(SiteItemHome, TheDatabaseAddressOfTheChosenAgentIsKeptUntilTheAgentChanges) {
    HomeTable table;
    table.phone = "http://m.site.example/";
    table.desktop = "http://www.site.example/";
    auto item = homeEntry();
    EXPECT_EQ(homeText(item->homeURL()), "http://m.site.example/");
    EXPECT_EQ(homeText(item->homeURL()), "http://m.site.example/");
    EXPECT_EQ(table.asked, 1);
    table.desktopChosen = true;
    EXPECT_EQ(homeText(item->homeURL()), "http://www.site.example/");
    EXPECT_EQ(table.asked, 2);
    // Another name space asks again; a missing one counts as the entry's own.
    EXPECT_EQ(homeText(item->homeURL(std::string("ns2"))), "http://www.site.example/");
    EXPECT_EQ(table.asked, 3);
    item->runnamespace = "ns2";
    item->homeURL();
    EXPECT_EQ(table.asked, 3);
}

TEST(SiteItemHome, MissingAndUnusableAddressesFallBackToTheEntryAddress) {
    struct Case {
        std::optional<std::string> text;
        int askedAfterThree;  // how often three calls asked the database
        const char* answer;
    };
    const Case cases[] = {
        {std::nullopt, 3, "http://site.example/forum"},                 // nothing: asked every time
        {std::string(""), 3, "http://site.example/forum"},              // empty: the same
        {std::string("::not a url::"), 1, "http://site.example/forum"},  // no URL: remembered as none
        {std::string("http://{{ 'home.example' }}/{{ 'start' }}"), 1, "http://home.example/start"},
        {std::string("{{ 'nohost' }}"), 3, "http://site.example/forum"},  // a host-less result is not kept
    };
    for (const auto& c : cases) {
        HomeTable table;
        table.phone = c.text;
        auto item = homeEntry();
        std::string answer;
        for (int i = 0; i < 3; ++i) answer = homeText(item->homeURL());
        EXPECT_EQ(answer, c.answer) << c.text.value_or("(nil)");
        EXPECT_EQ(table.asked, c.askedAfterThree) << c.text.value_or("(nil)");
    }
    // Without a site id nothing is asked.
    HomeTable table;
    auto item = homeEntry();
    item->sid.reset();
    EXPECT_EQ(homeText(item->homeURL()), "http://site.example/forum");
    EXPECT_EQ(table.asked, 0);
}

TEST_F(SiteItemIcons, WithoutAnyIconThePlaceholderAnswersAndNoDownloadStartsWhenNotAllowed) {
    auto item = homeEntry();
    item->sid = freshSid("h-none-");
    auto image = item->getSiteImage(false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 32);
    EXPECT_FALSE(item->iconImage());
    EXPECT_FALSE(item->iconloading);
    EXPECT_EQ(lunvex::runningIconSearchCount(), 0u);

    // Shipped names stay plain names inside the icons folder.
    EXPECT_TRUE(SiteItem::resourceSiteImage("siteicon.png"));
    for (const char* bad : {"../siteicons/siteicon.png", "sub/siteicon.png", ".siteicon.png", "", "nosuch.ico"})
        EXPECT_FALSE(SiteItem::resourceSiteImage(bad)) << bad;
}

TEST_F(SiteItemIcons, TheCentresCachedIconIsTakenOnce) {
    auto& center = lunvex::DUZCenter::shared();
    std::string png = iconPNG(300);
    auto item = homeEntry();
    item->sid = freshSid("h-cached-");
    ASSERT_TRUE(lunvex::saveSiteIconToCacheData(center, pf::Data(png.begin(), png.end()), item->sid));
    auto image = item->getSiteImage(true);
    ASSERT_TRUE(image);
    EXPECT_LE(image->pixelWidth(), 120);  // the cache's thumbnail
    ASSERT_TRUE(item->iconImage());
    EXPECT_FALSE(item->iconloading);
}

TEST_F(SiteItemIcons, AMissingIconIsFetchedFromTheSiteAndAnnounced) {
    LoopbackServer server;
    std::atomic<int> pageHits{0};
    server.handle("/", [&](const LoopbackServer::Request&) {
        ++pageHits;
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = "<html><head><link rel=\"shortcut icon\" href=\"/i.png\"></head><body>x</body></html>";
        return r;
    });
    server.handle("/favicon.ico", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.status = 404;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "none";
        return r;
    });
    server.handle("/i.png", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "image/png"}};
        r.body = iconPNG(64);
        return r;
    });
    auto item = homeEntry(server.url("/").c_str());
    item->sid = freshSid("h-fetch-");
    std::atomic<int> ready{0};
    item->iconImageReady = [&](const std::shared_ptr<SiteItem>& who, const pf::graphics::Image& image) {
        EXPECT_EQ(who, item);
        EXPECT_FALSE(image.isNull());
        ++ready;
    };
    auto placeholder = item->getSiteImage(true);
    ASSERT_TRUE(placeholder);  // the shipped placeholder meanwhile
    EXPECT_TRUE(item->iconloading);
    item->asynCheckIcon();  // already loading: nothing more starts
    ASSERT_TRUE(waitFor([&] { return ready.load() == 1 && !item->iconloading; }, 20.0));
    ASSERT_TRUE(item->iconImage());
    EXPECT_EQ(item->getSiteImage(false)->pixelWidth(), item->iconImage()->pixelWidth());
    EXPECT_EQ(ready.load(), 1);
}

TEST_F(SiteItemIcons, ARecentAttemptOrNoAddressStartsNoDownload) {
    auto& center = lunvex::DUZCenter::shared();
    LoopbackServer server;
    std::atomic<int> hits{0};
    server.handle("/", [&](const LoopbackServer::Request&) {
        ++hits;
        LoopbackServer::Response r;
        r.status = 404;
        r.body = "none";
        return r;
    });
    auto item = homeEntry(server.url("/").c_str());
    item->sid = freshSid("h-recent-");
    center.savePlugCacheData(pf::Value(epochSeconds() - 10), lunvex::kDUZIconAttemptTimeKey, *item->sid);
    item->asynCheckIcon();
    EXPECT_FALSE(item->iconloading);

    auto bare = std::make_shared<SiteItem>();
    bare->sid = freshSid("h-bare-");
    bare->asynCheckIcon();
    EXPECT_FALSE(bare->iconloading);
    EXPECT_FALSE(waitFor([&] { return hits.load() > 0; }, 0.5));
    EXPECT_EQ(lunvex::runningIconSearchCount(), 0u);
}
