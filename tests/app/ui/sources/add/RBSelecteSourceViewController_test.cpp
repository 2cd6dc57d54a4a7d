// ctest-labels: gui
#include "app/ui/sources/add/RBSelecteSourceViewController.h"

#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "../../../shell/WindowSnapshotTestSupport.h"
#include "AddTestSupport.h"
#include "app/ui/sources/add/RBAddListView.h"
#include "app/ui/sources/add/RBAddScreenPresenter.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {
namespace {

using namespace add_test;
using namespace source_manager_test;
using Kind = ui::RBAddListRow::Kind;

TEST(RBSourceOptionScreenGtk, ListsTheRecommendedFeedsBySectionAndSubscribesTheSelection) {
    gtk_init();
    adw_init();
    Gtk::init_gtkmm_internals();
    Fixture fx(freshHome("select-gtk"));
    addFeed(fx.news, "https://news.example.org/rss");
    fx.mg->loadDataFromDB(true, false);
    auto db = openSiteDB(fx.home.dir / "site");
    // The first-use batch mode is spent already.
    pf::UserDefaults::standard()->setInteger(1, RBSelecteSourceController::kFirstUseDefaultsKey);
    auto screen = std::make_shared<ui::RBSourceOptionViewController>(
        RBSelecteSourceController::Environment{fx.mg, db.get(), "file:///icons", {}}, "网友推荐", 1);
    auto window = std::make_unique<Gtk::Window>();
    window->set_default_size(480, 640);
    window->set_child(screen->widget());
    window->present();
    auto* list = screen->listView();
    ASSERT_TRUE(list);
    // Two channels: News (Example Daily, Morning News), Tech (Example Blog, Exact).
    ASSERT_TRUE(lunvex::test::waitFor([&] { return list->rows().size() == 6 && list->widgetsMade(Kind::Add) > 0; }, 20));
    EXPECT_EQ(list->rows()[0].kind, Kind::Header);
    EXPECT_EQ(list->rows()[0].header, "News");
    EXPECT_EQ(list->rows()[3].header, "Tech");
    lunvex::test::waitFor([] { return false; }, 0.2);
    const auto png = (lunvex::test::homeDir() / "source-option-screen.png").string();
    EXPECT_GT(lunvex::shell_test::distinctColours(screen->widget(), png), 8u) << png;

    // Batch mode: three rows (one already subscribed), "订阅选中".
    auto& c = screen->controller();
    c.rightNavButtonAction();
    for (long position : {1, 2, 4}) list->activated(list->rows()[std::size_t(position)]);
    ASSERT_EQ(c.selectedList().size(), 3u);
    screen->rightNavButtonOptionAction();
    auto* presenter = screen->presenter();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return presenter->currentDialog() != nullptr; }, 20));
    // Cancel, 创建兴趣夹, 加入兴趣夹, 订阅选中, ...
    auto* dialog = presenter->currentDialog();
    adw_message_dialog_response(ADW_MESSAGE_DIALOG(dialog), "r3");
    gtk_window_destroy(GTK_WINDOW(dialog));
    auto toasted = [&](const std::string& text) {
        const auto& shown = presenter->shownToasts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    };
    ASSERT_TRUE(lunvex::test::waitFor([&] { return toasted("Add 2 Feeds"); }, 20));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return c.selectedList().empty(); }, 20));
    EXPECT_TRUE(fx.mg->isSubscribeForUrl("https://example.com/feed.xml"));
    EXPECT_TRUE(fx.mg->isSubscribeForUrl("https://blog.example.com/atom"));

    window->unset_child();
    window->destroy();
    window.reset();
    screen.reset();
    lunvex::test::waitFor([] { return false; }, 0.05);
}

}  // namespace
}  // namespace lunvex
