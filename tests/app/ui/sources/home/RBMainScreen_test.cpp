// ctest-labels: gui
#include "app/ui/sources/home/RBMainScreen.h"

#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/images/QXImageLoader.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "tests/app/ui/sources/home/HomeListTestSupport.h"
#include "tests/app/ui/sources/SiteIconsOffline.h"
#include "tests/support/LoopbackServer.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using lunvex::test::waitFor;

namespace rb_main_screen_test {

// The home screen of a list in a window of its own, once its first rows show.
struct ShownHome {
    std::shared_ptr<RBMainScreen> screen;
    Gtk::Window window;
    explicit ShownHome(const std::shared_ptr<RBMainViewController>& list) : screen(std::make_shared<RBMainScreen>(list)) {
        window.set_default_size(480, 400);
        window.set_child(screen->widget());
        window.present();
    }
};

// The pixels of a snapshot mostly of one pure colour channel (0 red, 1 green).
int pureChannelPixels(const pf::ui::test::Pixels& pixels, int channel) {
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const auto c = pixels.colorAt(x, y);
            const double strong = channel == 0 ? c.red() : c.green();
            const double other = channel == 0 ? c.green() : c.red();
            count += strong > 0.8 && other < 0.2 && c.blue() < 0.2;
        }
    return count;
}

}  // namespace rb_main_screen_test

using namespace rb_main_screen_test;

TEST(RBMainScreenGui, TwoHundredSourcesOfARealDatabasePinTheFourthRowToTheTop) {
    auto app = Gtk::Application::create("app.lunvex.homelist", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    home_list_test::HomeList h("home-screen", 200);
    auto screen = std::make_shared<RBMainScreen>(h.list);
    Gtk::Window window;
    window.set_default_size(480, 720);
    window.set_child(screen->widget());
    window.present();
    ASSERT_TRUE(waitFor([&] { return screen->shownTitles().size() == 200; }, 20));
    EXPECT_EQ(screen->shownTitles()[3], "Feed 4");
    EXPECT_FALSE(screen->showsPlaceholder());

    // The first appearance with the data ready: the built-in filter sets.
    ASSERT_TRUE(waitFor([&] { return h.fx.mg->getMarkReadedFilterAggregate() != nullptr; }, 20));
    ASSERT_TRUE(h.fx.mg->getTodayFilterAggregate());
    EXPECT_EQ(h.fx.mg->getTodayFilterAggregate()->title(), "Today's Article");
    EXPECT_EQ(h.fx.mg->getMarkReadedFilterAggregate()->title(), "Mark as read");

    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = pf::ui::test::snapshotWidget(window.gobj(), ::testing::TempDir() + "home-list.png");
        return !pixels.isEmpty() && pixels.inkCount({{0, 0}, {double(pixels.width()), double(pixels.height())}}) > 500;
    }, 20));

    // The filter sets are on the home list before the pin.
    ASSERT_TRUE(waitFor([&] { return h.list->dataSourceCount() == 202 && !h.list->inloading(); }, 20));
    auto fourth = h.list->sourceAt(3);
    h.list->_makeTopTableViewIndexPath(3);
    EXPECT_EQ(h.list->sourceAt(0), fourth);
    EXPECT_EQ(screen->shownTitles().front(), fourth->title()) << "the view moved the row at once";
    ASSERT_TRUE(waitFor([&] { return h.list->swipeOption() == 0; }, 20));
    EXPECT_EQ(screen->shownTitles().front(), fourth->title());
    EXPECT_EQ(static_cast<long>(screen->shownTitles().size()), h.list->dataSourceCount());

    // The source search shows its results under the scope bar.
    screen->showSearch("Feed 19");
    ASSERT_TRUE(waitFor([&] { return screen->shownResultCount() == 11; }, 20)) << screen->shownResultCount();

    window.unset_child();
}

TEST(RBMainScreenGui, FeedRowsShowTheIconsTheirRecordsName) {
    auto app = Gtk::Application::create("app.lunvex.homeicons", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    QXImageLoader::shared().clearMemory();
    lunvex::test::LoopbackServer server;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {230, 0, 0, 255});
    const auto png = pf::graphics::Image(16, 16, std::move(rgba)).encode(pf::graphics::ImageFormat::Png).toString();
    server.handle("/icon.png", [&](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "image/png"}};
        r.body = png;
        return r;
    });
    home_list_test::HomeList h("home-icons", 3);
    for (const auto& source : h.list->dataSourceList())
        if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) feed->item()->icon = server.url("/icon.png");
    ShownHome shown(h.list);
    auto& screen = shown.screen;
    auto& window = shown.window;
    ASSERT_TRUE(waitFor([&] { return screen->shownTitles().size() >= 3; }, 20));

    // Each feed row draws the served picture (reddish pixels in the window).
    auto reds = [](const pf::ui::test::Pixels& pixels) { return pureChannelPixels(pixels, 0); };
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = pf::ui::test::snapshotWidget(window.gobj(), ::testing::TempDir() + "home-icons.png");
        return !pixels.isEmpty() && reds(pixels) >= 3 * 32 * 32 / 2;
    }, 20)) << reds(pixels);
    EXPECT_GE(server.hits("/icon.png"), 1);

    window.unset_child();
}

TEST(RBMainScreenGui, FeedRowsWithoutAnIconShowTheirSitesIcon) {
    auto app = Gtk::Application::create("app.lunvex.homesiteicons", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    DUZCenter::shared().resetCachesForTesting();
    clearAllUserSetIcons(DUZCenter::shared());
    resetIconSearchesForTesting();
    lunvex::test::SiteIconsOnline online;
    QXImageLoader::shared().clearMemory();
    lunvex::test::LoopbackServer server;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {0, 230, 0, 255});
    const auto png = pf::graphics::Image(16, 16, std::move(rgba)).encode(pf::graphics::ImageFormat::Png).toString();
    server.handle("/", [&](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<html><head><title>site</title></head></html>";
        return r;
    });
    server.handle("/favicon.ico", [&](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "image/png"}};
        r.body = png;
        return r;
    });
    home_list_test::HomeList h("home-site-icons", 3);
    int n = 0;
    for (const auto& source : h.list->dataSourceList())
        if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
            feed->item()->icon.reset();
            feed->item()->url = server.url("/feed-" + std::to_string(n++) + ".xml");
        }
    ASSERT_EQ(n, 3);
    ShownHome shown(h.list);
    auto& screen = shown.screen;
    auto& window = shown.window;
    ASSERT_TRUE(waitFor([&] { return screen->shownTitles().size() >= 3; }, 20));

    auto greens = [](const pf::ui::test::Pixels& pixels) { return pureChannelPixels(pixels, 1); };
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = pf::ui::test::snapshotWidget(window.gobj(), ::testing::TempDir() + "home-site-icons.png");
        // More than two rows' worth: every row draws its icon.
        return !pixels.isEmpty() && greens(pixels) > 2 * 32 * 32 + 256;
    }, 30)) << greens(pixels);
    EXPECT_GE(server.hits("/favicon.ico"), 1);
    // Each feed keeps the icon as its avatar. The record of the feed whose
    // lookup fetched it names it; the others of that site may be answered
    // from the centre's cache, which leaves their records as they are.
    std::vector<std::shared_ptr<RBSourceItem>> feeds;
    for (const auto& source : h.list->dataSourceList())
        if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) feeds.push_back(feed);
    EXPECT_TRUE(waitFor([&] {
        int named = 0;
        for (const auto& feed : feeds) {
            if (!feed->hImageCache()) return false;
            named += feed->item()->icon == server.url("/favicon.ico");
        }
        return named >= 1;
    }, 20));

    window.unset_child();
    clearAllUserSetIcons(DUZCenter::shared());
}

}  // namespace lunvex::ui
