// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/BTDBRecords.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace lunvex {

namespace {
namespace source_item_images_test {

using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

std::string png(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return pf::graphics::Image(16, 16, std::move(rgba)).encode(pf::graphics::ImageFormat::Png).toString();
}

LoopbackServer::Response answer(const std::string& type, std::string body, int status = 200, int delayMs = 0) {
    LoopbackServer::Response r;
    r.status = status;
    r.headers = {{"Content-Type", type}};
    r.body = std::move(body);
    r.delayMs = delayMs;
    return r;
}

class FeedSiteIcon : public ::testing::Test {
protected:
    void SetUp() override {
        DUZCenter::shared().resetCachesForTesting();
        resetIconSearchesForTesting();
        setIconNetworkCheck([] { return true; });
    }
    void TearDown() override {
        waitFor([] { return runningIconSearchCount() == 0; }, 20.0);
        setIconNetworkCheck(nullptr);
    }
};

struct Heard {
    int calls = 0;
    bool onMain = true;
    std::optional<pf::graphics::Image> image;
};

RBSourceItem::HeaderImageCallback listen(const std::shared_ptr<Heard>& heard) {
    return [heard](const RBRssPtr&, const pf::ObjectPtr& second, const std::optional<pf::graphics::Image>& image) {
        ++heard->calls;
        heard->onMain = heard->onMain && corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN() && !second;
        heard->image = image;
    };
}

}  // namespace source_item_images_test
}  // namespace

using namespace source_item_images_test;

TEST_F(FeedSiteIcon, AFeedWithoutAnIconTakesItsSitesOnceForEveryoneWaiting) {
    LoopbackServer server;
    server.handle("/", [](const LoopbackServer::Request&) { return answer("text/html", "<html><head></head></html>"); });
    // Slow, so the second caller arrives while the first lookup runs.
    server.handle("/favicon.ico", [](const LoopbackServer::Request&) { return answer("image/png", png(0, 200, 0), 200, 300); });
    auto record = std::make_shared<QXEItem>();
    record->url = server.url("/feeds/news.xml");
    auto feed = RBSourceItem::make(record);
    EXPECT_EQ(feed->headerImageUrl(), std::nullopt);
    EXPECT_EQ(feed->headerImageDefault(), "def_avater");
    int signalled = 0;
    auto token = feed->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange&) {
        if (feed->changedSelectorStr() == std::optional<std::string>("hImageCache")) ++signalled;
    });

    auto first = std::make_shared<Heard>(), second = std::make_shared<Heard>();
    feed->addHeaderImageLoadBlock(listen(first));
    feed->addHeaderImageLoadBlock(listen(second));
    ASSERT_TRUE(waitFor([&] { return first->calls && second->calls; }, 20));
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_TRUE(first->onMain && second->onMain);
    ASSERT_TRUE(first->image && second->image);
    EXPECT_EQ(first->image->pixelWidth(), 16);
    EXPECT_EQ(server.hits("/favicon.ico"), 1) << "one lookup answers both";

    // Kept: the cached image, the record's icon address, the signal.
    ASSERT_TRUE(feed->hImageCache());
    EXPECT_EQ(feed->hImageCache()->rgba(), first->image->rgba());
    EXPECT_EQ(feed->headerImageUrl(), server.url("/favicon.ico"));
    EXPECT_EQ(record->othersIconUrl(), server.url("/favicon.ico"));
    EXPECT_TRUE(waitFor([&] { return signalled == 1; }, 5));
    feed->removeObserver(token);

    // Asked again later: the centre's stored icon, no new download.
    auto third = std::make_shared<Heard>();
    feed->cleanCache();
    feed->addHeaderImageLoadBlock(listen(third));
    ASSERT_TRUE(waitFor([&] { return third->calls == 1; }, 20));
    EXPECT_TRUE(third->image);
    EXPECT_EQ(server.hits("/favicon.ico"), 1);
}

TEST_F(FeedSiteIcon, NoSiteIconOrNoSiteAnswersEveryCallerWithNothing) {
    LoopbackServer server;
    server.handle("/", [](const LoopbackServer::Request&) { return answer("text/html", "none", 404); });
    server.handle("/favicon.ico", [](const LoopbackServer::Request&) { return answer("text/html", "none", 404); });
    auto record = std::make_shared<BTDBItem>();
    record->url = server.url("/feed.xml");
    auto feed = RBSourceItem::make(record);
    auto a = std::make_shared<Heard>(), b = std::make_shared<Heard>();
    feed->addHeaderImageLoadBlock(listen(a));
    feed->addHeaderImageLoadBlock(listen(b));
    ASSERT_TRUE(waitFor([&] { return a->calls && b->calls; }, 20));
    EXPECT_FALSE(a->image);
    EXPECT_FALSE(b->image);
    EXPECT_FALSE(feed->hImageCache());
    EXPECT_EQ(record->icon, std::nullopt);

    // A record without a usable address answers at once, asking nobody.
    for (const auto& url : std::vector<std::optional<std::string>>{std::nullopt, std::string("not a url"),
                                                                    std::string("file:///tmp/feed.xml")}) {
        auto plain = std::make_shared<BTDBItem>();
        plain->url = url;
        auto none = std::make_shared<Heard>();
        RBSourceItem::make(plain)->addHeaderImageLoadBlock(listen(none));
        EXPECT_EQ(none->calls, 1) << url.value_or("none");
        EXPECT_FALSE(none->image);
    }
}

}  // namespace lunvex
