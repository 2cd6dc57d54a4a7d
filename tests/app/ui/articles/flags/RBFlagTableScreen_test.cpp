// ctest-labels: gui
#include "app/ui/articles/flags/RBFlagTableScreen.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <gtkmm/init.h>

#include "FlagListTestSupport.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/articles/ArticleScreens.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using namespace flag_list_test;

namespace {

struct ShownFlags {
    FlagList f;
    std::shared_ptr<RBFlagTableScreen> screen;
    std::unique_ptr<Gtk::Window> window;

    ShownFlags(const std::string& name, int articles)
        : f(name, 2, [articles](FlagList& l) { addMarked(l.fx.news, l.rid, articles, {0, 0, 1}); }) {
        gtk_init();
        Gtk::init_gtkmm_internals();
        f.list->setTable(nullptr);
        screen = std::make_shared<RBFlagTableScreen>(pf::Dictionary{}, f.list);
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(480, 640);
        window->set_child(screen->widget());
        window->present();
    }
    ~ShownFlags() {
        window->unset_child();
        window->destroy();
        screen.reset();
    }
};

}  // namespace

TEST(RBFlagTableScreenShown, TheHistoryShowsItsRowsAndAnOlderPageSplicesIn) {
    ShownFlags s("flags-screen", 40);
    ASSERT_TRUE(test::waitFor([&] { return s.screen->storeItemCount() == 10 && s.screen->isVisible(); }, 20));
    EXPECT_EQ(s.screen->className(), "RBFlagTableViewController");
    EXPECT_EQ(s.screen->title(), "浏览记录");
    // The rows are drawn once the list has laid out.
    long ink = 0;
    test::waitFor(
        [&] {
            auto pixels = pf::ui::test::snapshotWidget(s.window->gobj());
            if (pixels.isEmpty()) return false;
            ink = pixels.inkCount(
                pf::Rect{{0, 0}, {static_cast<double>(pixels.width()), static_cast<double>(pixels.height())}});
            return ink > 500;
        },
        20);
    EXPECT_GT(ink, 500) << "the snapshot is blank";

    ASSERT_TRUE(s.f.page(3));
    EXPECT_EQ(s.screen->storeItemCount(), 30);
    // Removing a row removes its item only.
    s.f.list->_deleteTableViewRow(0);
    EXPECT_EQ(s.screen->storeItemCount(), 29);
}

TEST(RBFlagTableScreenShown, TheRouterMakesTheFlagListUnderItsClassName) {
    registerArticleScreens();
    pf::Dictionary p;
    p.set("flagType", pf::Value(std::int64_t{1}));
    auto screen = shell::RBRouter::NewViewController("RBFlagTableViewController", p);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->className(), "RBFlagTableViewController");
    EXPECT_EQ(screen->title(), "已删除");
}

}  // namespace lunvex::ui
