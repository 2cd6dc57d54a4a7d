// ctest-labels: gui
// ctest-asan-options: fast_unwind_on_malloc=0
#include <gtest/gtest.h>

#include <cstdlib>
#include <gtkmm.h>
#include <gtkmm/init.h>

#include "AggregateRowsTestSupport.h"
#include "app/ui/articles/aggregate/RBSAggregateListScreen.h"
#include "ui/test/UITest.h"
#include "ui/test/XTestKeys.h"

namespace lunvex::ui {

using namespace aggregate_rows_test;

namespace aggregate_screen_rows_test {

// A folder of three feeds of six articles each, shown in a window.
struct ShownFolder {
    Fixture fx;
    std::shared_ptr<RBSAggregateListScreen> screen;
    std::unique_ptr<Gtk::Window> window;

    explicit ShownFolder(const std::string& name) : fx(freshHome(name)) {
        gtk_init();
        Gtk::init_gtkmm_internals();
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        std::string ids;
        for (int i = 0; i < 3; ++i) {
            const auto rid = addFeed(fx.news, "https://agg-screen.example/feed" + std::to_string(i));
            addArticles(fx.news, rid, 6, 6);
            ids += (ids.empty() ? "" : ",") + sid(rid);
        }
        const auto folderId = addFolder(fx.news, "Shown rows", ids);
        fx.mg->loadDataFromDB(true, false);
        auto folder = fx.mg->getSourceItemFromRSSId(aid(folderId));
        pf::Dictionary p;
        p.set("source", pf::Value(std::static_pointer_cast<pf::Object>(folder)));
        screen = std::make_shared<RBSAggregateListScreen>(p);
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(480, 700);
        window->set_child(screen->widget());
        window->present();
    }
    ~ShownFolder() {
        window->unset_child();
        window->destroy();
    }
    std::int64_t column(const char* sql, std::int64_t nid) { return storedColumn(fx, sql, nid); }
    std::int64_t nid(RBIndexPath p) { return nidAt(*screen->list(), p); }
    std::shared_ptr<RBListSectionMiddle> cell(RBIndexPath p) {
        return std::dynamic_pointer_cast<RBListSectionMiddle>(screen->tableView()->cellForRow(p));
    }
    // Every card's first page is in and the first card's articles are bound.
    bool shown() {
        return test::waitFor(
            [&] {
                return screen->storeItemCount() == 3 * 5 && screen->isSettled() && !screen->list()->isloadingOption() &&
                       cell(RBIndexPath::make(1, 0)) && cell(RBIndexPath::make(2, 0));
            },
            20);
    }
    std::optional<RBIndexPath> selected() { return screen->tableView()->indexPathForSelectedRow(); }
    bool press(const char* name) {
        return pf_ui_xtest_press(window->gobj(), gdk_keyval_from_name(name), 0) != 0;
    }
    // The window drew something over most of its rows.
    bool drawn(int minimumInk) {
        pf::ui::test::Pixels pixels;
        const std::string png = std::getenv("LUNVEX_HOME") ? std::string(std::getenv("LUNVEX_HOME")) + "/rows.png" : "";
        if (!test::waitFor(
                [&] {
                    pixels = pf::ui::test::snapshotWidget(window->gobj(), png);
                    return !pixels.isEmpty();
                },
                20))
            return false;
        const pf::Rect all{{0, 0}, {static_cast<double>(pixels.width()), static_cast<double>(pixels.height())}};
        return pixels.inkCount(all) > minimumInk;
    }
};

}  // namespace aggregate_screen_rows_test

using namespace aggregate_screen_rows_test;

TEST(RBSAggregateListScreenRows, RealKeysStarMarkAndDeleteTheSelectedRowOfAShownFolder) {
    ShownFolder f("aggregate-screen-rows");
    auto& screen = *f.screen;
    ASSERT_TRUE(f.shown());
    // The rows are the articles' own cells, showing their titles.
    EXPECT_EQ(f.cell(RBIndexPath::make(1, 0))->objectView()->topTitle()->text(),
              screen.list()->articleAt(RBIndexPath::make(1, 0))->showTitle().value_or(""));
    EXPECT_TRUE(f.drawn(3000)) << "the snapshot is blank";

    if (!pf_ui_xtest_available(f.window->gobj())) GTEST_SKIP() << "no XTEST: real key presses are left out";
    pf_ui_xtest_focus(f.window->gobj());
    ASSERT_TRUE(test::waitFor([&] { return f.window->is_active(); }, 5));
    auto* host = static_cast<GtkWidget*>(pf::ui::test::findWidget(f.window->gobj(), "articleRows"));
    ASSERT_TRUE(host);
    gtk_widget_grab_focus(host);

    // j twice: the first card's header row, then its first article.
    ASSERT_TRUE(f.press("j"));
    ASSERT_TRUE(test::waitFor([&] { return f.selected() == RBIndexPath::make(0, 0); }, 20));
    ASSERT_TRUE(f.press("j"));
    ASSERT_TRUE(test::waitFor([&] { return f.selected() == RBIndexPath::make(1, 0); }, 20));
    const std::int64_t nid = f.nid(RBIndexPath::make(1, 0));

    ASSERT_TRUE(f.press("s"));
    ASSERT_TRUE(test::waitFor([&] { return f.column("select liked from manews where nid=?", nid) == 1; }, 20));
    ASSERT_TRUE(test::waitFor(
        [&] { return !f.cell(RBIndexPath::make(1, 0))->objectView()->favorMarkImageView()->isHidden(); }, 20))
        << "the row shows its star";
    ASSERT_TRUE(f.press("m"));
    ASSERT_TRUE(test::waitFor([&] { return f.column("select readed from manews where nid=?", nid) == 1; }, 20));

    // Delete: the row goes from the store in one splice.
    ASSERT_TRUE(test::waitFor([&] { return screen.rows()->userInteractionEnabled(); }, 20));
    const long changes = screen.storeChangeCount();
    ASSERT_TRUE(f.press("Delete"));
    ASSERT_TRUE(test::waitFor([&] { return f.column("select del from manews where nid=?", nid) == 1; }, 20));
    ASSERT_TRUE(test::waitFor([&] { return screen.storeItemCount() == 3 * 5 - 1; }, 20));
    EXPECT_EQ(screen.storeChangeCount(), changes + 1) << "one splice, no reload";
    EXPECT_NE(f.nid(RBIndexPath::make(1, 0)), nid);

    // k goes back up to the header row.
    f.screen->tableView()->selectRow(RBIndexPath::make(1, 0), false);
    ASSERT_TRUE(f.press("k"));
    ASSERT_TRUE(test::waitFor([&] { return f.selected() == RBIndexPath::make(0, 0); }, 20));
    EXPECT_TRUE(f.drawn(3000)) << "the snapshot is blank after the changes";
}

TEST(RBSAggregateListScreenRows, TheHoverButtonsAndTheRowMenuActOnTheirRow) {
    ShownFolder f("aggregate-screen-hover");
    auto& screen = *f.screen;
    ASSERT_TRUE(f.shown());

    // The hover buttons over the second article: its star.
    const auto hovered = RBIndexPath::make(2, 0);
    const std::int64_t starred = f.nid(hovered);
    screen.showHoverButtons(hovered);
    EXPECT_EQ(screen.hoverRow(), hovered);
    auto* star = static_cast<GtkWidget*>(pf::ui::test::findWidget(f.window->gobj(), "favor"));
    ASSERT_TRUE(star);
    ASSERT_TRUE(gtk_widget_get_visible(star));
    gtk_widget_activate(star);
    ASSERT_TRUE(test::waitFor([&] { return f.column("select liked from manews where nid=?", starred) == 1; }, 20));
    EXPECT_FALSE(screen.hoverRow()) << "the buttons hide once used";

    // The row menu of a shown article: mark it read.
    const auto menued = RBIndexPath::make(1, 0);
    const std::int64_t marked = f.nid(menued);
    ASSERT_TRUE(test::waitFor([&] { return screen.rows()->userInteractionEnabled(); }, 20));
    ASSERT_TRUE(screen.showRowMenu(menued, 40, 80));
    auto* mark = static_cast<GtkWidget*>(pf::ui::test::findWidget(f.window->gobj(), "menu-mark"));
    if (!mark) {
        // The popover is a native of its own.
        for (auto* w = gtk_widget_get_first_child(GTK_WIDGET(f.window->gobj())); w && !mark;
             w = gtk_widget_get_next_sibling(w))
            mark = static_cast<GtkWidget*>(pf::ui::test::findWidget(w, "menu-mark"));
    }
    ASSERT_TRUE(mark);
    gtk_widget_activate(mark);
    ASSERT_TRUE(test::waitFor([&] { return f.column("select readed from manews where nid=?", marked) == 1; }, 20));
    // A header row has no menu of an article.
    EXPECT_FALSE(screen.showRowMenu(RBIndexPath::make(0, 0), 40, 20));
}

}  // namespace lunvex::ui
