// ctest-labels: gui
#include "app/ui/sources/lists/RBSourceListScreen.h"

#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/images/QXImageLoader.h"
#include "app/ui/sources/lists/RBRSViewController.h"
#include "app/ui/sources/lists/RBSourceListViewController.h"
#include "tests/app/ui/sources/lists/FeedsListTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using lunvex::test::waitFor;

namespace source_list_screen_test {

// Answers the message dialog on show, as the user would.
bool answerDialog(const char* response) {
    bool answered = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (!ADW_IS_MESSAGE_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
        adw_message_dialog_response(ADW_MESSAGE_DIALOG(w->data), response);
        gtk_window_close(GTK_WINDOW(w->data));
        answered = true;
        break;
    }
    g_list_free(windows);
    return answered;
}

}  // namespace source_list_screen_test

using namespace source_list_screen_test;

TEST(RBSourceListScreenGui, ShowsTheFeedsOfARealDatabaseAndDeletesTheOnlyFeedOfALetter) {
    auto app = Gtk::Application::create("app.lunvex.feedslist", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    auto& fx = feeds_list_test::keptFixture("feeds-screen");
    int n = 0;
    for (const char* t : {"中国", "北京", "42 news", "apple", "Quartz", "Zebra", "Kiwi"})
        feeds_list_test::addTitledFeed(fx.news, t, ++n);
    fx.mg->loadDataFromDB(true, false);
    RBSourceListViewController::Environment env;
    env.manager = fx.mg;
    env.center = &fx.center;
    auto controller = RBSourceListViewController::make(env);
    auto screen = std::make_shared<RBSourceListScreen>(controller);

    Gtk::Window window;
    window.set_default_size(480, 720);
    window.set_child(screen->widget());
    window.present();
    // 6 letters and the header section: one header item per section and 7 + 3 rows.
    ASSERT_TRUE(waitFor([&] { return screen->shownItemCount() == 17; }, 20)) << screen->shownItemCount();
    EXPECT_EQ(screen->shownLetterCount(), 7);
    EXPECT_EQ(screen->shownFooter(), "7个订阅源");
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = pf::ui::test::snapshotWidget(window.gobj(), ::testing::TempDir() + "feeds-list.png");
        return !pixels.isEmpty() && pixels.inkCount({{0, 0}, {double(pixels.width()), double(pixels.height())}}) > 500;
    }, 20));

    auto quartz = controller->dataSource();
    std::optional<pf::ui::IndexPath> at;
    for (std::size_t s = 0; s < quartz.size(); ++s)
        if (quartz[s].first == "Q") at = pf::ui::IndexPath{static_cast<long>(s), 0};
    ASSERT_TRUE(at);
    controller->swipeDelete(*at, nullptr);
    ASSERT_TRUE(waitFor([] { return answerDialog("confirm"); }, 20)) << "the sheet";
    ASSERT_TRUE(waitFor([] { return answerDialog("confirm"); }, 20)) << "the message";
    ASSERT_TRUE(waitFor([&] { return screen->shownItemCount() == 15 && controller->swipeOption() == 0; }, 20));
    EXPECT_EQ(screen->shownLetterCount(), 6);
    EXPECT_EQ(screen->shownFooter(), "6个订阅源");

    window.unset_child();
}

TEST(RBSourceListScreenGui, TheFeedsTabShowsItsSearchResultsInPlaceOfTheSections) {
    auto app = Gtk::Application::create("app.lunvex.feedstab", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    auto& fx = feeds_list_test::keptFixture("feeds-tab-screen");
    int n = 0;
    for (const char* t : {"apple", "Zebra", "Kiwi"}) feeds_list_test::addTitledFeed(fx.news, t, ++n);
    fx.mg->loadDataFromDB(true, false);
    RBSourceListViewController::Environment env;
    env.manager = fx.mg;
    env.center = &fx.center;
    auto tab = RBRSViewController::make(env);
    auto screen = std::make_shared<RBSourceListScreen>(tab, true);
    EXPECT_EQ(screen->className(), "RBRSViewController");
    Gtk::Window window;
    window.set_default_size(480, 640);
    window.set_child(screen->widget());
    window.present();
    ASSERT_TRUE(waitFor([&] { return screen->shownItemCount() == 10; }, 20)) << screen->shownItemCount();
    tab->updateSearchText("zeb");
    ASSERT_TRUE(waitFor([&] { return screen->shownItemCount() == 2; }, 20)) << "one result under a hidden header";
    tab->updateSearchText("");
    ASSERT_TRUE(waitFor([&] { return screen->shownItemCount() == 10; }, 20));
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = pf::ui::test::snapshotWidget(window.gobj());
        return !pixels.isEmpty() && pixels.inkCount({{0, 0}, {double(pixels.width()), double(pixels.height())}}) > 500;
    }, 20));
    window.unset_child();
}

TEST(RBSourceListScreenGui, FeedRowsShowTheIconsTheirRecordsName) {
    auto app = Gtk::Application::create("app.lunvex.feedsicons", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    QXImageLoader::shared().clearMemory();
    lunvex::test::LoopbackServer server;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {0, 0, 230, 255});
    const auto png = pf::graphics::Image(16, 16, std::move(rgba)).encode(pf::graphics::ImageFormat::Png).toString();
    server.handle("/feed-icon.png", [&](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "image/png"}};
        r.body = png;
        return r;
    });
    auto& fx = feeds_list_test::keptFixture("feeds-icons");
    std::vector<std::int64_t> rids;
    int n = 0;
    for (const char* t : {"Alpha", "Beta"}) rids.push_back(feeds_list_test::addTitledFeed(fx.news, t, ++n));
    fx.mg->loadDataFromDB(true, false);
    for (auto rid : rids) {
        auto feed = std::dynamic_pointer_cast<RBSourceItem>(fx.mg->getSourceItemFromRSSRId(rid));
        ASSERT_TRUE(feed);
        feed->item()->icon = server.url("/feed-icon.png");
    }
    RBSourceListViewController::Environment env;
    env.manager = fx.mg;
    env.center = &fx.center;
    auto controller = RBSourceListViewController::make(env);
    auto screen = std::make_shared<RBSourceListScreen>(controller);
    Gtk::Window window;
    window.set_default_size(480, 720);
    window.set_child(screen->widget());
    window.present();

    // The two feed rows draw the served picture; the header rows keep their icons.
    auto blues = [](const pf::ui::test::Pixels& pixels) {
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const auto c = pixels.colorAt(x, y);
                count += c.blue() > 0.8 && c.red() < 0.2 && c.green() < 0.2;
            }
        return count;
    };
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = pf::ui::test::snapshotWidget(window.gobj(), ::testing::TempDir() + "feeds-icons.png");
        return !pixels.isEmpty() && blues(pixels) >= 2 * 32 * 32 / 2;
    }, 20)) << blues(pixels);

    window.unset_child();
}

}  // namespace lunvex::ui
