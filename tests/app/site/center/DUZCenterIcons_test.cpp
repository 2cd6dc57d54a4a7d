// ctest-labels: unit
#include "app/site/center/DUZCenterIcons.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/feeds/parser/FeedTextServices.h"
#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenter.h"
#include "corvik/QXDispatch.h"
#include "foundation/notification/NotificationCenter.h"

using lunvex::DUZCenter;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

namespace {
namespace duz_center_icons_test {

std::string png(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4, 0x80);
    pf::Data d = pf::graphics::Image(w, h, std::move(rgba)).encode(pf::graphics::ImageFormat::Png);
    return std::string(d.begin(), d.end());
}

LoopbackServer::Response answer(const std::string& type, std::string body, int status = 200) {
    LoopbackServer::Response r;
    r.status = status;
    r.headers = {{"Content-Type", type}};
    r.body = std::move(body);
    return r;
}

// Holds a server answer (on the server's thread) until the test lets it go.
void holdUntil(const std::atomic<bool>& release) {
    for (int i = 0; i < 2000 && !release.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct Result {
    std::optional<std::string> siteId;
    std::optional<pf::URL> iconURL;
    std::optional<pf::Data> data;
    lunvex::OptIconImage image;
    bool busy = false, failed = false, cached = false;
    bool onMain = false;
};

// Collects one search's answer.
struct Answer {
    std::shared_ptr<std::optional<Result>> got = std::make_shared<std::optional<Result>>();
    lunvex::DUZIconSearchCompletion core() const {
        auto g = got;
        return [g](const std::optional<std::string>& sid, const std::optional<std::string>&,
                   const std::optional<pf::URL>& url, const std::optional<pf::Data>& data,
                   const lunvex::OptIconImage& image, bool busy, bool failed, bool cached) {
            *g = Result{sid, url, data, image, busy, failed, cached, corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN()};
        };
    }
    lunvex::DUZSiteIconCompletion site() const {
        auto g = got;
        return [g](const std::optional<pf::URL>&, const std::optional<std::string>& sid,
                   const std::optional<pf::URL>& url, const std::optional<pf::Data>& data,
                   const lunvex::OptIconImage& image, bool busy, bool failed, bool cached) {
            *g = Result{sid, url, data, image, busy, failed, cached, corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN()};
        };
    }
    bool wait() const {
        auto g = got;
        return waitFor([g] { return g->has_value(); }, 20.0);
    }
    const Result& operator*() const { return **got; }
};

class SiteIcons : public ::testing::Test {
protected:
    void SetUp() override {
        DUZCenter::shared().resetCachesForTesting();
        lunvex::resetIconSearchesForTesting();
        lunvex::setIconNetworkCheck([] { return true; });
    }
    void TearDown() override {
        waitFor([] { return lunvex::runningIconSearchCount() == 0; }, 20.0);
        lunvex::setIconNetworkCheck(nullptr);
        lunvex::setNotLikeImageUrlCheck(nullptr);
    }
    DUZCenter& center = DUZCenter::shared();
};

}  // namespace duz_center_icons_test
}  // namespace

using namespace duz_center_icons_test;

TEST_F(SiteIcons, PageLinkGivesTheIconCachedAsPNGAndPosted) {
    LoopbackServer server;
    server.handle("/", [](const LoopbackServer::Request&) {
        return answer("text/html; charset=utf-8",
                      "<html><head><title>t</title><link rel=\"shortcut icon\" "
                      "href=\"/img/site.png\"></head><body>x</body></html>");
    });
    server.handle("/favicon.ico", [](const LoopbackServer::Request&) { return answer("text/html", "none", 404); });
    server.handle("/img/site.png", [](const LoopbackServer::Request&) { return answer("image/png", png(300, 200)); });

    std::mutex m;
    std::vector<pf::Dictionary> posted;
    auto token = pf::NotificationCenter::defaultCenter().addObserver("message_icon_sid42", nullptr, nullptr,
                                                                     [&](const pf::Notification& n) {
                                                                         std::lock_guard lock(m);
                                                                         posted.push_back(n.userInfo);
                                                                     });
    Answer a;
    lunvex::asynGetIconOfSiteId(center, std::string("sid42"), pf::URL::parse(server.url("/")), std::nullopt, {},
                                std::nullopt, false, a.site());
    ASSERT_TRUE(a.wait());
    EXPECT_FALSE((*a).failed);
    EXPECT_FALSE((*a).busy);
    EXPECT_FALSE((*a).cached);
    EXPECT_TRUE((*a).onMain);
    ASSERT_TRUE((*a).iconURL);
    EXPECT_EQ((*a).iconURL->absoluteString(), server.url("/img/site.png"));
    ASSERT_TRUE((*a).image);
    EXPECT_EQ(std::max((*a).image->pixelWidth(), (*a).image->pixelHeight()), 120);

    // Stored as PNG under the site's "icon" entry, read back as a 120 px thumbnail.
    auto stored = center.plugCacheNSData("icon", "sid42");
    ASSERT_TRUE(stored);
    ASSERT_GT(stored->size(), 8u);
    EXPECT_EQ((*stored)[0], 0x89);
    EXPECT_EQ((*stored)[1], 'P');
    auto thumb = lunvex::getSiteIconFromCache(center, std::string("sid42"));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->pixelWidth(), 120);
    EXPECT_EQ(thumb->pixelHeight(), 80);

    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(m);
        return !posted.empty();
    }));
    {
        std::lock_guard lock(m);
        EXPECT_EQ(posted[0].find("siteid")->asString(), "sid42");
        EXPECT_TRUE(posted[0].contains("image"));
        EXPECT_TRUE(posted[0].contains("imageData"));
        EXPECT_EQ(posted[0].find("imageUrl")->asString(), server.url("/img/site.png"));
    }

    // The next search is answered from the cache, on the main queue, and posted again.
    const int hits = server.hits("/img/site.png");
    Answer again;
    lunvex::asynGetIconOfSiteId(center, std::string("sid42"), pf::URL::parse(server.url("/")), std::nullopt, {},
                                std::nullopt, false, again.site());
    ASSERT_TRUE(again.wait());
    EXPECT_TRUE((*again).cached);
    EXPECT_TRUE((*again).onMain);
    EXPECT_TRUE((*again).image);
    EXPECT_EQ(server.hits("/img/site.png"), hits);
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard lock(m);
        return posted.size() == 2 && posted[1].contains("image");
    }));
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(SiteIcons, DataThatIsNoAcceptableImageIsRefused) {
    LoopbackServer server;
    server.handle("/html-icon", [](const LoopbackServer::Request&) { return answer("text/html", png(16, 16)); });
    server.handle("/huge.png", [](const LoopbackServer::Request&) {
        return answer("image/png", png(16, 16) + std::string(lunvex::kDUZMaxIconBytes + 10, '\0'));
    });
    server.handle("/wide.png", [](const LoopbackServer::Request&) { return answer("image/png", png(2000, 4)); });
    server.handle("/ok.png", [](const LoopbackServer::Request&) { return answer("image/png", png(16, 16)); });
    struct Case {
        const char* path;
        bool found;
    };
    int n = 0;
    for (const Case& c :
         {Case{"/html-icon", false}, Case{"/huge.png", false}, Case{"/wide.png", false}, Case{"/ok.png", true}}) {
        SCOPED_TRACE(c.path);
        Answer a;
        lunvex::asynGetIconOfSiteId(center, "reject" + std::to_string(n++), std::nullopt,
                                    {*pf::URL::parse(server.url(c.path))}, {}, std::nullopt, false, false, a.core());
        ASSERT_TRUE(a.wait());
        EXPECT_EQ((*a).failed, !c.found);
        EXPECT_EQ((*a).image.has_value(), c.found);
    }
    // The size limit holds before decoding, for data given directly too.
    const std::string wide = png(1025, 2);
    EXPECT_FALSE(lunvex::iconThumbnailFromData(pf::Data(wide.begin(), wide.end()), 120));
    const std::string edge = png(1024, 2);
    EXPECT_TRUE(lunvex::iconThumbnailFromData(pf::Data(edge.begin(), edge.end()), 120));
}

TEST_F(SiteIcons, BusyPauseAndForce) {
    LoopbackServer server;
    std::atomic<bool> release{false};
    server.handle("/slow.png", [&](const LoopbackServer::Request&) {
        holdUntil(release);
        return answer("image/png", "not really", 404);
    });
    const std::vector<pf::URL> icons{*pf::URL::parse(server.url("/slow.png"))};
    Answer first, second;
    lunvex::asynGetIconOfSiteId(center, std::string("busy1"), std::nullopt, icons, {}, std::nullopt, false, false,
                                first.core());
    lunvex::asynGetIconOfSiteId(center, std::string("busy1"), std::nullopt, icons, {}, std::nullopt, false, false,
                                second.core());
    ASSERT_TRUE(second.wait());
    EXPECT_TRUE((*second).busy);
    release = true;
    ASSERT_TRUE(first.wait());
    EXPECT_TRUE((*first).failed);
    const int hits = server.hits("/slow.png");

    // Within two minutes the key is not searched again, unless forced.
    Answer paused;
    lunvex::asynGetIconOfSiteId(center, std::string("busy1"), std::nullopt, icons, {}, std::nullopt, false, false,
                                paused.core());
    ASSERT_TRUE(paused.wait());
    EXPECT_FALSE((*paused).busy);
    EXPECT_FALSE((*paused).failed);
    EXPECT_FALSE((*paused).cached);
    EXPECT_FALSE((*paused).image);
    EXPECT_EQ(server.hits("/slow.png"), hits);
    Answer forced;
    lunvex::asynGetIconOfSiteId(center, std::string("busy1"), std::nullopt, icons, {}, std::nullopt, true, false,
                                forced.core());
    ASSERT_TRUE(forced.wait());
    EXPECT_TRUE((*forced).failed);
    EXPECT_GT(server.hits("/slow.png"), hits);

    // A search that failed while offline does not hold off the next one.
    lunvex::setIconNetworkCheck([] { return false; });
    for (int round = 0; round < 2; ++round) {
        const int before = server.hits("/slow.png");
        Answer offline;
        lunvex::asynGetIconOfSiteId(center, std::string("offline1"), std::nullopt, icons, {}, std::nullopt, false,
                                    false, offline.core());
        ASSERT_TRUE(offline.wait());
        EXPECT_TRUE((*offline).failed);
        EXPECT_GT(server.hits("/slow.png"), before);
    }

    // Unusable arguments fail at once.
    Answer none;
    lunvex::asynGetIconOfSiteId(center, std::nullopt, std::nullopt, icons, {}, std::nullopt, false, false, none.core());
    ASSERT_TRUE(none.wait());
    EXPECT_TRUE((*none).failed);
}

TEST_F(SiteIcons, AtMost120SearchesRunAtOnce) {
    LoopbackServer server;
    std::atomic<bool> release{false};
    server.handle("/hold.png", [&](const LoopbackServer::Request&) {
        holdUntil(release);
        return answer("image/png", png(8, 8));
    });
    const std::vector<pf::URL> icons{*pf::URL::parse(server.url("/hold.png"))};
    std::vector<Answer> answers(lunvex::kDUZMaxIconSearches);
    for (std::size_t i = 0; i < answers.size(); ++i)
        lunvex::asynGetIconOfSiteId(center, "many" + std::to_string(i), std::nullopt, icons, {}, std::nullopt, false,
                                    false, answers[i].core());
    EXPECT_EQ(lunvex::runningIconSearchCount(), lunvex::kDUZMaxIconSearches);
    Answer extra;
    lunvex::asynGetIconOfSiteId(center, std::string("one-more"), std::nullopt, icons, {}, std::nullopt, false, false,
                                extra.core());
    ASSERT_TRUE(extra.wait());
    EXPECT_TRUE((*extra).busy);
    release = true;
    for (auto& a : answers) ASSERT_TRUE(a.wait());
    EXPECT_EQ(lunvex::runningIconSearchCount(), 0u);
}

TEST_F(SiteIcons, TextKeyIconsAreStoredUnderTheAddressAndTheKey) {
    LoopbackServer server;
    server.handle("/favicon.ico", [](const LoopbackServer::Request&) { return answer("image/png", png(64, 64)); });
    const std::string key = "feed:" + server.url("/a");
    Answer a;
    // Two pages of one site add its favicon once.
    lunvex::asynGetIconOfSiteId(center, std::nullopt, key, {},
                                {*pf::URL::parse(server.url("/a")), *pf::URL::parse(server.url("/b"))}, std::nullopt,
                                false, false, a.core());
    ASSERT_TRUE(a.wait());
    ASSERT_FALSE((*a).failed);
    EXPECT_EQ(server.hits("/favicon.ico"), 1);
    auto byKey = lunvex::cacheWebSiteIconImageForURLString(center, key);
    auto byURL = lunvex::cacheWebSiteIconImageForURLString(center, server.url("/favicon.ico"));
    ASSERT_TRUE(byKey);
    ASSERT_TRUE(byURL);
    EXPECT_EQ(byKey->pixelWidth(), 64);
    // Another key whose page shares the icon address finds it in the cache.
    Answer b;
    lunvex::asynGetIconOfSiteId(center, std::nullopt, std::string("other"), {}, {*pf::URL::parse(server.url("/c"))},
                                std::nullopt, false, false, b.core());
    ASSERT_TRUE(b.wait());
    EXPECT_TRUE((*b).cached);
    EXPECT_EQ(server.hits("/favicon.ico"), 1);
}

TEST_F(SiteIcons, UserSetIconsShrinkOnceAndClear) {
    pf::graphics::Image big(400, 300, std::vector<std::uint8_t>(400 * 300 * 4, 0xff));
    lunvex::saveUserSetIcon(center, big, "src1");
    auto first = lunvex::getUserSetIconFromKey(center, "src1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size().width, 200);
    EXPECT_EQ(first->size().height, 150);
    // Stored back smaller: the stored image itself is 200 x 150 now.
    auto stored = center.engineConfigCache()->objectForKey(std::string(lunvex::kDUZUserSetIconPrefix) + ":src1");
    ASSERT_TRUE(stored.isData());
    EXPECT_EQ(pf::graphics::Image::decode(stored.asData()).pixelWidth(), 200);
    auto second = lunvex::getUserSetIconFromKey(center, "src1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixelWidth(), 200);
    lunvex::clearAllUserSetIcons(center);
    EXPECT_FALSE(lunvex::getUserSetIconFromKey(center, "src1"));
}

TEST_F(SiteIcons, ListThumbnailFilter) {
    lunvex::setNotLikeImageUrlCheck([](const std::string& url) { return url == "http://pics.example/disliked.jpg"; });
    struct Case {
        const char* url;
        bool filtered;
    };
    for (const Case& c :
         {Case{"https://static.example.org/a.png", true}, Case{"http://icons.cdn.example/x.png", true},
          Case{"http://pics.example/disliked.jpg", true}, Case{"http://pics.example/liked.jpg", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(lunvex::filterListThumbnailForUrl(center, std::string(c.url)), c.filtered);
    }
    EXPECT_FALSE(lunvex::filterListThumbnailForUrl(center, std::nullopt));
    // The centre made the filter the feed parser's.
    EXPECT_FALSE(lunvex::qxeThumbnailFilterAccepts("https://static.example.org/a.png"));
    EXPECT_TRUE(lunvex::qxeThumbnailFilterAccepts("http://pics.example/liked.jpg"));
}

TEST_F(SiteIcons, MainAddressSearchesAnswerOnTheMainQueueUnderTheAddress) {
    LoopbackServer server;
    server.handle("/favicon.ico", [](const LoopbackServer::Request&) { return answer("image/png", png(32, 32)); });
    const auto main = *pf::URL::parse(server.url("/home"));
    auto got = std::make_shared<std::optional<std::pair<std::string, bool>>>();
    lunvex::asynGetIconOfMainUrl(
        center, main, true, {}, false,
        [got](const std::optional<std::string>& key, const std::optional<pf::URL>&, const std::optional<pf::Data>&,
              const lunvex::OptIconImage& image, bool, bool) {
            *got = std::make_pair(key.value_or(""), image.has_value() && corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN());
        });
    ASSERT_TRUE(waitFor([got] { return got->has_value(); }, 20.0));
    EXPECT_EQ((*got)->first, main.absoluteString());
    EXPECT_TRUE((*got)->second);
    EXPECT_TRUE(lunvex::cacheWebSiteIconImageForURLString(center, main.absoluteString()));
}
