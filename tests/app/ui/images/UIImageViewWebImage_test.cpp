// ctest-labels: unit
#include "app/ui/images/UIImageViewWebImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "ImageFixtures.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::test {

namespace {

constexpr const char* kAgent = "LunvexImageTest/1.0";

class ImageLoading : public ::testing::Test {
protected:
    void SetUp() override {
        QXImageLoader::shared().setUserAgent(kAgent);
        QXImageLoader::shared().clearDisk();
        QXImageLoader::shared().clearFailedURLs();
        view = std::make_shared<pf::ui::ImageView>(pf::makeRect(0, 0, 100, 50));
    }

    static LoopbackServer::Response png(int w, int h) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "image/png"}};
        r.body = asString(encodedPicture(w, h));
        return r;
    }
    static LoopbackServer::Response status(int code) {
        LoopbackServer::Response r;
        r.status = code;
        r.body = "no";
        return r;
    }

    struct Done {
        bool called = false;
        pf::graphics::Image image;
        std::optional<pf::Error> error;
    };
    QXImageCompletedBlock record(std::shared_ptr<Done> done) {
        return [done](const pf::graphics::Image& image, const std::optional<pf::Error>& error, int, const std::string&) {
            done->called = true;
            done->image = image;
            done->error = error;
        };
    }

    LoopbackServer server;
    std::shared_ptr<pf::ui::ImageView> view;
};

}  // namespace

TEST_F(ImageLoading, ARefererOnlyLoadSendsExactlyRefererAndTheAgent) {
    server.handle("/a.png", [](const LoopbackServer::Request&) { return png(20, 10); });
    auto done = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/a.png"), "https://site.example/page", {}, record(done));
    ASSERT_TRUE(waitFor([&] { return done->called; }, 10));
    ASSERT_FALSE(done->error) << done->error->localizedDescription();
    EXPECT_EQ(view->image().pixelWidth(), 20);

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header("Referer"), "https://site.example/page");
    EXPECT_EQ(seen[0].header("User-Agent"), kAgent);
    // The loader's own defaults are replaced, not added to.
    EXPECT_EQ(seen[0].header("Accept"), "");
    EXPECT_EQ(seen[0].header("Cookie"), "");

    // Extra headers go out beside the referer; without either the defaults go out.
    QXImageLoader::shared().clearDisk();
    auto second = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/a.png"), "", {{"X-Token", "t1"}}, {}, kQXImageStandardOptions, {}, nullptr,
                       nullptr, record(second));
    ASSERT_TRUE(waitFor([&] { return second->called; }, 10));
    QXImageLoader::shared().clearDisk();
    auto third = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/a.png"), "", {}, record(third));
    ASSERT_TRUE(waitFor([&] { return third->called; }, 10));
    seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].header("X-Token"), "t1");
    EXPECT_EQ(seen[1].header("Referer"), "");
    EXPECT_EQ(seen[1].header("Accept"), "");
    EXPECT_NE(seen[2].header("Accept"), "");
    EXPECT_EQ(seen[2].header("User-Agent"), kAgent);
}

TEST_F(ImageLoading, TheAgentFollowsTheAgentSetting) {
    auto settings = Settings::set();
    QXImageLoader& loader = QXImageLoader::shared();
    settings->setAgentSelectedIndex(2);
    EXPECT_EQ(loader.userAgent(), settings->agentStringAtIndex(2));
    EXPECT_FALSE(loader.userAgent().empty());
    settings->setAgentSelectedIndex(3);
    EXPECT_EQ(loader.userAgent(), settings->agentStringAtIndex(3));
    settings->setAgentSelectedIndex(0);
    loader.setUserAgent(kAgent);
}

TEST_F(ImageLoading, A521IsRetriedOnceUnlessNotTry) {
    std::atomic<int> hits{0};
    server.handle("/flaky.png", [&](const LoopbackServer::Request&) { return ++hits == 1 ? status(521) : png(8, 8); });
    auto done = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/flaky.png"), "https://r.example/", {}, record(done));
    ASSERT_TRUE(waitFor([&] { return done->called; }, 10));
    EXPECT_FALSE(done->error);
    EXPECT_EQ(hits.load(), 2);
    EXPECT_EQ(view->image().pixelWidth(), 8);

    // Always 521: one retry, then the error reaches the completion.
    std::atomic<int> down{0};
    server.handle("/down.png", [&](const LoopbackServer::Request&) { return ++down, status(521); });
    auto failed = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/down.png"), "", {}, record(failed));
    ASSERT_TRUE(waitFor([&] { return failed->called; }, 10));
    EXPECT_EQ(QXImageLoader::httpStatusCode(failed->error), 521);
    EXPECT_EQ(down.load(), 2);

    std::atomic<int> once{0};
    server.handle("/once.png", [&](const LoopbackServer::Request&) { return ++once, status(521); });
    QXImageUserInfo info;
    info.not_try = true;
    auto noRetry = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/once.png"), "", {}, info, record(noRetry));
    ASSERT_TRUE(waitFor([&] { return noRetry->called; }, 10));
    EXPECT_EQ(once.load(), 1);
}

TEST_F(ImageLoading, TheApplicationLoadMapsNotFoundAndFailures) {
    std::atomic<int> flaky{0};
    server.handle("/missing.png", [](const LoopbackServer::Request&) { return status(404); });
    server.handle("/broken.png", [](const LoopbackServer::Request&) { return status(500); });
    server.handle("/ok.png", [](const LoopbackServer::Request&) { return png(6, 6); });
    server.handle("/flaky.png", [&](const LoopbackServer::Request&) { return ++flaky == 1 ? status(521) : png(5, 5); });
    struct Case {
        std::string path;
        bool urlBack;
        bool image;
        bool notFound;
    } cases[] = {
        {"/missing.png", true, false, true},
        {"/broken.png", false, false, false},
        {"/ok.png", true, true, false},
        // "not_try" given by the caller does not stop the application-level retry.
        {"/flaky.png", true, true, false},
    };
    for (const auto& c : cases) {
        bool called = false;
        std::string url;
        pf::graphics::Image image;
        bool notFound = false;
        QXImageUserInfo info;
        info.not_try = true;
        rb_setImageWithURL(view, server.url(c.path), "", {}, info,
                           [&](const std::string& u, const pf::graphics::Image& i, bool nf) {
                               called = true, url = u, image = i, notFound = nf;
                           });
        ASSERT_TRUE(waitFor([&] { return called; }, 10)) << c.path;
        EXPECT_EQ(url, c.urlBack ? server.url(c.path) : "") << c.path;
        EXPECT_EQ(!image.isNull(), c.image) << c.path;
        EXPECT_EQ(notFound, c.notFound) << c.path;
    }
    EXPECT_EQ(flaky.load(), 2);
}

TEST(ImageLoadingPlan, SizeToFitGivesTheThumbnailSize) {
    struct Case {
        std::optional<pf::Size> sizeToFit;
        std::optional<long> scale;
        double screen;
        pf::Size thumbnail;
        bool resizeToView;
    } cases[] = {
        {pf::Size{100, 50}, 2, 1, {300, 150}, false},
        {pf::Size{100, 50}, 3, 1, {400, 200}, false},
        {pf::Size{100, 50}, std::nullopt, 1, {300, 150}, false},  // scale 1 → factor 3
        {pf::Size{100, 50}, std::nullopt, 2, {300, 150}, false},
        {pf::Size{640, 100}, 2, 1, {640, 100}, false},
        {pf::Size{10.7, 10.2}, 2, 1, {32, 30}, false},
        {pf::Size{0, 50}, 2, 1, {300, 300}, true},
    };
    for (const auto& c : cases) {
        QXImageUserInfo info;
        info.sizeToFit = c.sizeToFit;
        info.scale = c.scale;
        QXImageThumbnailPlan plan = sd_thumbnailPlan(info, c.screen);
        EXPECT_EQ(plan.thumbnailSize, c.thumbnail) << c.sizeToFit->width << "x" << c.sizeToFit->height;
        EXPECT_EQ(plan.resizeToView, c.resizeToView);
        ASSERT_TRUE(plan.contextThumbnailPixelSize);
        EXPECT_EQ(*plan.contextThumbnailPixelSize, c.thumbnail);
    }
    QXImageUserInfo maxOnly;
    maxOnly.maxSize = pf::Size{64, 64};
    EXPECT_EQ(sd_thumbnailPlan(maxOnly, 1).contextThumbnailPixelSize, (pf::Size{64, 64}));
    EXPECT_FALSE(sd_thumbnailPlan(maxOnly, 1).contextScale);

    EXPECT_FALSE(sd_requestHeaders("", {}));
    EXPECT_EQ(sd_requestHeaders("r", {})->size(), 1u);

    auto view = std::make_shared<pf::ui::ImageView>();
    view->contentMode = pf::ui::ContentMode::ScaleAspectFit;
    EXPECT_EQ(sd_scaleModeFrom(*view, 7, QXImageScaleMode::Fill), QXImageScaleMode::Fit);
    EXPECT_EQ(sd_scaleModeFrom(*view, 0, QXImageScaleMode::Fill), QXImageScaleMode::Stretch);
    view->contentMode = pf::ui::ContentMode::Center;
    EXPECT_EQ(sd_scaleModeFrom(*view, 7, QXImageScaleMode::Fill), QXImageScaleMode::Fill);
}

TEST_F(ImageLoading, ThumbnailsAndLargeImagesAreSizedBeforeDisplay) {
    server.handle("/big.png", [](const LoopbackServer::Request&) { return png(1000, 500); });
    QXImageUserInfo info;
    info.sizeToFit = pf::Size{100, 50};
    info.scale = 2;
    auto done = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/big.png"), "", {}, info, record(done));
    ASSERT_TRUE(waitFor([&] { return done->called; }, 10));
    EXPECT_EQ(done->image.pixelWidth(), 300);
    EXPECT_EQ(done->image.pixelHeight(), 150);
    EXPECT_EQ(view->image().pixelWidth(), 300);

    // Over 3000 points: resized into the 3000 × 3000 box off the main thread.
    server.handle("/wide.png", [](const LoopbackServer::Request&) { return png(4000, 1000); });
    server.handle("/fits.png", [](const LoopbackServer::Request&) { return png(2999, 2999); });
    auto wide = std::make_shared<Done>();
    QXImageUserInfo fit;
    fit.scaleMode = 1;
    sd_setImageWithURL(view, server.url("/wide.png"), "", {}, fit, record(wide));
    ASSERT_TRUE(waitFor([&] { return view->image().pixelWidth() == 3000; }, 20));
    EXPECT_EQ(view->image().pixelHeight(), 3000);
    EXPECT_EQ(wide->image.pixelWidth(), 4000);
    auto fits = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/fits.png"), "", {}, record(fits));
    ASSERT_TRUE(waitFor([&] { return fits->called; }, 20));
    EXPECT_EQ(view->image().pixelWidth(), 2999);

    // A non-positive side: a 300 × 300 thumbnail, then the view's own size.
    QXImageLoader::shared().clearDisk();
    QXImageUserInfo bad;
    bad.sizeToFit = pf::Size{0, 50};
    bad.scaleMode = 0;
    sd_setImageWithURL(view, server.url("/big.png"), "", {}, bad, nullptr);
    ASSERT_TRUE(waitFor([&] { return view->image().pixelWidth() == 100; }, 10));
    EXPECT_EQ(view->image().pixelHeight(), 50);
}

TEST_F(ImageLoading, OversizedImagesAndBodiesAreRefused) {
    server.handle("/huge.png", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = asString(hugePNGHeader(40000, 40000));
        return r;
    });
    server.handle("/long.png", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.streamBytes = (64ll << 20) + 1;
        return r;
    });
    auto huge = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/huge.png"), "", {}, record(huge));
    ASSERT_TRUE(waitFor([&] { return huge->called; }, 10));
    EXPECT_TRUE(huge->image.isNull());
    ASSERT_TRUE(huge->error);
    EXPECT_EQ(huge->error->code, QXImageDecoderErrorTooLarge);
    // A refused image is not kept.
    EXPECT_TRUE(QXImageLoader::shared().cachedData(server.url("/huge.png")).empty());

    auto body = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/long.png"), "", {}, record(body));
    ASSERT_TRUE(waitFor([&] { return body->called; }, 20));
    ASSERT_TRUE(body->error);
    EXPECT_EQ(body->error->code, QXImageLoaderErrorTooLarge);
}

TEST_F(ImageLoading, CacheAndCancel) {
    server.handle("/c.png", [](const LoopbackServer::Request&) { return png(7, 7); });
    auto first = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/c.png"), "", {}, record(first));
    ASSERT_TRUE(waitFor([&] { return first->called; }, 10));
    // The second load comes from the cache without a request.
    auto second = std::make_shared<Done>();
    int cacheType = -1;
    sd_setImageWithURL(view, server.url("/c.png"), "", {}, kQXImageStandardOptions, {}, nullptr,
                       [&, second](const pf::graphics::Image& i, const std::optional<pf::Error>&, int type, const std::string&) {
                           second->called = true, second->image = i, cacheType = type;
                       });
    ASSERT_TRUE(waitFor([&] { return second->called; }, 10));
    EXPECT_EQ(server.hits("/c.png"), 1);
    EXPECT_NE(cacheType, QXImageCacheTypeNone);
    EXPECT_EQ(second->image.pixelWidth(), 7);

    // A cancelled load reports nothing and leaves the placeholder.
    server.handle("/slow.png", [](const LoopbackServer::Request&) {
        auto r = png(9, 9);
        r.delayMs = 300;
        return r;
    });
    pf::graphics::Image placeholder(2, 2, std::vector<std::uint8_t>(16, 255));
    auto cancelled = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/slow.png"), "", placeholder, record(cancelled));
    EXPECT_EQ(view->image().pixelWidth(), 2);
    rb_cancelLoad(*view);
    // A later load on another view runs to its end; the cancelled one stays silent.
    auto other = std::make_shared<pf::ui::ImageView>();
    auto after = std::make_shared<Done>();
    sd_setImageWithURL(other, server.url("/slow.png"), "", {}, record(after));
    ASSERT_TRUE(waitFor([&] { return after->called; }, 10));
    EXPECT_FALSE(cancelled->called);
    EXPECT_EQ(view->image().pixelWidth(), 2);

    // A new load on the same view replaces the running one.
    QXImageLoader::shared().clearDisk();
    auto replaced = std::make_shared<Done>();
    auto latest = std::make_shared<Done>();
    sd_setImageWithURL(view, server.url("/slow.png"), "", {}, record(replaced));
    sd_setImageWithURL(view, server.url("/c.png"), "", {}, record(latest));
    ASSERT_TRUE(waitFor([&] { return latest->called; }, 10));
    waitFor([] { return false; }, 0.5);
    EXPECT_FALSE(replaced->called);
    EXPECT_EQ(view->image().pixelWidth(), 7);
}

TEST_F(ImageLoading, TheApplicationsAddressForms) {
    auto dir = makeTempDir("img");
    std::string file = (dir / "p.png").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << asString(encodedPicture(12, 6));
    }
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> defaultName;
        bool image;
    } cases[] = {
        {pf::URL::fileURLWithPath(file).absoluteString(), std::nullopt, true},
        {"file:///no/such/file.png", std::nullopt, false},
        {"assets://no_such_asset", "menu-close", true},
        {"assets://no_such_asset", std::nullopt, false},
        {"assets://menu-close", std::nullopt, true},
        // A bundle name may not leave the resource folder.
        {"bundle://../../../../etc/passwd", std::nullopt, false},
        {std::nullopt, "menu-close", true},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        bool called = false;
        pf::graphics::Image got;
        view->setImage({});
        rb_updateImageFromURL(view, c.url, c.defaultName, [&](const pf::graphics::Image& i) { called = true, got = i; });
        EXPECT_TRUE(called) << c.url.value_or("(none)");
        EXPECT_EQ(!got.isNull(), c.image) << c.url.value_or("(none)");
        EXPECT_EQ(!view->image().isNull(), c.image) << c.url.value_or("(none)");
    }
    // A remote address goes through the application-level load.
    server.handle("/r.png", [](const LoopbackServer::Request&) { return png(3, 3); });
    bool called = false;
    pf::graphics::Image got;
    rb_updateImageFromURL(view, server.url("/r.png"), std::nullopt, [&](const pf::graphics::Image& i) { called = true, got = i; });
    ASSERT_TRUE(waitFor([&] { return called; }, 10));
    EXPECT_EQ(got.pixelWidth(), 3);
}

}  // namespace lunvex::test
