// ctest-labels: gui
#include "app/ui/articles/aggregate/RBSAggregateListScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <gtkmm.h>
#include <gtkmm/init.h>

#include "AggregateScreenTestSupport.h"
#include "app/settings/Settings.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using namespace aggregate_screen_test_support;

namespace aggregate_screen_test {

Gtk::ScrolledWindow* findScroller(Gtk::Widget& w) {
    if (auto* s = dynamic_cast<Gtk::ScrolledWindow*>(&w)) return s;
    for (auto* child = w.get_first_child(); child; child = child->get_next_sibling())
        if (auto* s = findScroller(*child)) return s;
    return nullptr;
}

}  // namespace aggregate_screen_test

TEST(RBSAggregateListScreenShown, BlocksShowAndEmptyOnesFillAsTheyComeIntoView) {
    Fixture fx(freshHome("aggregate-screen"));
    prepareScreen();
    std::vector<std::int64_t> rids;
    auto folder = makeFolder(fx, "Shown folder", "https://agg.example/shown", 20, 6, rids);
    auto screen = screenOf(folder);
    auto window = std::make_unique<Gtk::Window>();
    window->set_default_size(480, 640);
    window->set_child(screen->widget());
    window->present();

    Gtk::ScrolledWindow* scroller = aggregate_screen_test::findScroller(screen->widget());
    ASSERT_TRUE(scroller);
    // 14 blocks of header, 3 articles and more row; 6 of header and more row.
    ASSERT_TRUE(test::waitFor(
        [&] {
            return screen->storeItemCount() == 14 * 5 + 6 * 2 && screen->isVisible() &&
                   scroller->get_vadjustment()->get_page_size() > 0;
        },
        20));
    // The carousel: 20 members and the add cell.
    ASSERT_TRUE(screen->headerStrip());
    EXPECT_EQ(screen->headerStrip()->shownCells(), 21);
    // Under load the first frame can come after the rows: wait for it.
    const std::string png =
        std::getenv("LUNVEX_SNAPSHOT_DIR") ? std::string(std::getenv("LUNVEX_SNAPSHOT_DIR")) + "/aggregate.png" : std::string();
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(test::waitFor(
        [&] {
            pixels = pf::ui::test::snapshotWidget(window->gobj(), png);
            return !pixels.isEmpty();
        },
        20));
    EXPECT_GT(pixels.inkCount(pf::Rect{{0, 0}, {static_cast<double>(pixels.width()), static_cast<double>(pixels.height())}}),
              500)
        << "the snapshot is blank";

    // Scrolled to the end, the empty blocks' headers ask for their first pages,
    // which come in as inserted rows.
    const long changes = screen->storeChangeCount();
    ASSERT_TRUE(test::waitFor(
        [&] {
            auto adj = scroller->get_vadjustment();
            adj->set_value(adj->get_upper() - adj->get_page_size());
            return screen->storeItemCount() == 20 * 5 && screen->list()->runningSectionLoads() == 0;
        },
        20));
    EXPECT_GT(screen->storeChangeCount() - changes, 0);
    EXPECT_LE(screen->list()->runningSectionLoads(), 5);

    window->unset_child();
    window->destroy();
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSAggregateListScreenShown, AFilterSetsWaitingArticlesShowAsAToastUntilItIsClosed) {
    Fixture fx(freshHome("aggregate-panel"));
    prepareScreen();
    const auto rid = addFeed(fx.news, "https://agg.example/panel");
    addArticles(fx.news, rid, 30, 30);
    fx.mg->loadDataFromDB(true, false);
    auto filters = fx.mg->createNullFilterSourceAggregateName("Panel filters");
    filters->addSource(fx.mg->getSourceItemFromRSSRId(rid));
    filters->removeAllSources();
    auto screen = screenOf(filters);
    auto window = std::make_unique<Gtk::Window>();
    window->set_default_size(480, 640);
    window->set_child(screen->widget());
    window->present();
    ASSERT_TRUE(test::waitFor(
        [&] { return screen->list()->globalFilterModel() && screen->storeItemCount() > 0 && !screen->list()->isloadingOption(); },
        20));
    EXPECT_FALSE(screen->topPanelShown());

    // More waiting than four pages: the panel comes as a toast.
    screen->list()->setPreMoreCount(5 * screen->list()->loadPrePageSize() + 1);
    ASSERT_TRUE(test::waitFor([&] { return screen->topPanelShown(); }, 20));
    EXPECT_EQ(screen->topPanelText(), screen->list()->defaultTopFVPopViewMessage());

    // Its close button: gone, and it stays away for this list.
    screen->clickTopPanel(1);
    EXPECT_FALSE(screen->topPanelShown());
    screen->list()->setPreMoreCount(6 * screen->list()->loadPrePageSize());
    test::waitFor([] { return false; }, 0.3);
    EXPECT_FALSE(screen->topPanelShown());

    window->unset_child();
    window->destroy();
}

}  // namespace lunvex::ui
