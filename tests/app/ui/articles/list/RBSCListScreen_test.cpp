// ctest-labels: gui
#include "app/ui/articles/list/RBSCListScreen.h"

#include "app/ui/articles/cells/NTCell.h"
#include "app/ui/articles/list/RBArticleReadModels.h"
#include "app/ui/articles/list/RBEmptySource.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <gtkmm/init.h>

#include "ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "ui/test/UITest.h"
#include "ui/test/XTestKeys.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;

namespace sc_list_screen_test {

struct ShownList {
    Fixture fx;
    std::int64_t rid = 0;
    std::shared_ptr<RBSCListScreen> screen;
    std::unique_ptr<Gtk::Window> window;

    explicit ShownList(const std::string& name, int articles) : fx(freshHome(name)) {
        gtk_init();
        Gtk::init_gtkmm_internals();
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        rid = addFeed(fx.news, "https://list.example/shown");
        addArticles(fx.news, rid, articles, 10);
        fx.mg->loadDataFromDB(true, false);
        pf::Dictionary p;
        p.set("source", pf::Value(std::static_pointer_cast<pf::Object>(fx.mg->getSourceItemFromRSSRId(rid))));
        p.set("title", pf::Value(std::string("Shown feed")));
        screen = std::make_shared<RBSCListScreen>(p);
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(480, 640);
        window->set_child(screen->widget());
        window->present();
    }
    ~ShownList() {
        window->unset_child();
        window->destroy();
        screen.reset();
    }
    bool loaded() {
        return screen->storeItemCount() > 0 && !screen->list()->isloadingOption() && screen->isVisible() &&
               screen->isSettled();
    }
};

}  // namespace sc_list_screen_test

using namespace sc_list_screen_test;

TEST(RBSCListScreenShown, TheListShowsItsRowsAndPagesWithoutAFullReload) {
    ShownList s("screen-shown", 5000);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    // Two sections of 10 and 5: a header and a footer band each and fifteen rows.
    EXPECT_EQ(s.screen->storeItemCount(), 19);
    pf::ui::test::Pixels pixels;
    // The first frame of the rows may still be on its way.
    ASSERT_TRUE(test::waitFor(
        [&] {
            pixels = pf::ui::test::snapshotWidget(s.window->gobj(), (s.fx.home.dir / "feed_list.png").string());
            return !pixels.isEmpty();
        },
        20));
    EXPECT_GT(pixels.inkCount(pf::Rect{{0, 0}, {static_cast<double>(pixels.width()), static_cast<double>(pixels.height())}}),
              500)
        << "the snapshot is blank";
    // Below the bar and the first group's header: the article rows' titles and summaries.
    EXPECT_GT(pixels.inkCount(pf::makeRect(0, 110, 300, 300)), 300) << "the rows are drawn";

    const long changes = s.screen->storeChangeCount();
    bool done = false;
    s.screen->list()->asyn_loadPreOrNext(false, [&](bool, long, bool) { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done && !s.screen->list()->isloadingOption(); }, 20));
    // Five rows joined the last section, one section of five came after it.
    EXPECT_EQ(s.screen->storeItemCount(), 19 + 5 + 7);
    EXPECT_LE(s.screen->storeChangeCount() - changes, 2);
}

TEST(RBSCListScreenShown, AnEarlierPageKeepsTheTopArticleOnScreen) {
    ShownList s("screen-earlier", 5000);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    s.screen->scrollRowToTop(RBIndexPath::make(4, 0));
    ASSERT_TRUE(test::waitFor([&] { return s.screen->isSettled(); }, 20));
    auto visible = s.screen->visibleRows();
    ASSERT_FALSE(visible.empty());
    auto top = s.screen->list()->_rowDataAtIndexPath(visible.front());
    // Row 4 at the top is near the end of the first page, so the list may
    // also pull its next page; how soon depends on the machine. Count from
    // a quiet list.
    auto quiet = [&] {
        return s.screen->isSettled() && !s.screen->list()->isloadingOption() &&
               !s.screen->list()->isNextMoreRefreshing();
    };
    ASSERT_TRUE(test::waitFor(quiet, 20));
    const long before = s.screen->storeItemCount();
    addArticles(s.fx.news, s.rid, 20, 10, 500);
    bool done = false;
    s.screen->list()->asyn_loadPreOrNext(true, [&](bool, long, bool) { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done && quiet(); }, 20));
    visible = s.screen->visibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(s.screen->list()->_rowDataAtIndexPath(visible.front()), top);
    // The earlier page's 15 rows and their 4 day headers came in above.
    EXPECT_GE(s.screen->storeItemCount() - before, 15 + 4);
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSCListScreenShown, TheToastOffersTheWaitingArticlesAndTheBarButtonTogglesImages) {
    sc_list_screen_test::ShownList s("screen-toast", 500);
    Settings::set()->setListNoImage(false);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    auto list = s.screen->list();

    // More than four pages waiting above: the panel is a toast over the list.
    list->setPreMoreCount(200);
    ASSERT_TRUE(s.screen->topPanelShown());
    EXPECT_NE(s.screen->topPanelText().find("200"), std::string::npos) << s.screen->topPanelText();
    ASSERT_TRUE(test::waitFor([&] { return pf::ui::test::findWidget(s.window->gobj(), "AdwToastWidget") != nullptr; }, 20));
    list->setPreMoreCount(210);
    EXPECT_NE(s.screen->topPanelText().find("210"), std::string::npos) << "the shown panel follows the count";

    // Its close button: gone for the life of the screen.
    s.screen->clickTopPanel(1);
    EXPECT_FALSE(s.screen->topPanelShown());
    EXPECT_TRUE(list->disableTipFlag());
    list->setPreMoreCount(300);
    EXPECT_FALSE(s.screen->topPanelShown());

    // The list-mode button: the rows without images, redrawn later.
    auto* button = static_cast<GtkWidget*>(pf::ui::test::findWidget(s.window->gobj(), "listMode"));
    ASSERT_TRUE(button);
    const long changes = s.screen->storeChangeCount();
    g_signal_emit_by_name(button, "clicked");
    EXPECT_TRUE(Settings::set()->listNoImage());
    EXPECT_TRUE(test::waitFor([&] { return s.screen->storeChangeCount() > changes; }, 20));
    // The bar's buttons were made again with the new image.
    button = static_cast<GtkWidget*>(pf::ui::test::findWidget(s.window->gobj(), "listMode"));
    ASSERT_TRUE(button);
    g_signal_emit_by_name(button, "clicked");
    EXPECT_FALSE(Settings::set()->listNoImage());
}

}  // namespace lunvex::ui

namespace lunvex::ui {

// The sanitizers slow every frame several times over on a loaded 2-core
// runner: there the long scroll is shorter and checks for a freeze only
// (the plain build checks the 100 ms wait).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(RBSCListScreenShown, ScrollingDownAFeedOfTenThousandKeepsTheRowsBoundedAndTheLoopResponsive) {
    Settings::set()->setAutoSizeToFitTableList(true);
    sc_list_screen_test::ShownList s("screen-scroll", 10000);
    Settings::set()->setAutoSizeToFitTableList(true);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    auto list = s.screen->list();
    // The article bodies go: a page that still read them would not load.
    s.fx.news->dataDB()->inDatabase([](pf::sql::Database& db) {
        ASSERT_TRUE(db.execute("DROP TRIGGER IF EXISTS m_c_trigger_niddelete"));
        ASSERT_TRUE(db.execute("DROP TABLE manews_content"));
    });

    // A 10 ms probe on the main loop: the longest wait between its ticks.
    gint64 last = g_get_monotonic_time();
    gint64 longest = 0;
    // Scoped: a failed step leaves the test early, and the probe must not
    // outlive the locals it writes.
    auto probe = Glib::signal_timeout().connect(
        [&]() -> bool {
            const gint64 now = g_get_monotonic_time();
            longest = std::max(longest, now - last);
            last = now;
            return true;
        },
        10);
    struct Disconnect {
        sigc::connection& c;
        ~Disconnect() { c.disconnect(); }
    } probeGuard{probe};

    // 20 pages still outnumber the rows the fitting keeps many times over.
    constexpr int kPages = kSanitized ? 20 : 60;
    long pages = 0, mostRows = 0;
    std::int64_t lastShown = -1;
    for (int step = 0; step < kPages; ++step) {
        const std::int64_t before = list->nextMoreCount();
        s.screen->rows()->scrollToEdge(true, false, false);
        // Each pull-up loads the next page; the fitting after it drops rows from the top.
        // A pull that came while the last page's fitting still moved the rows
        // starts nothing: pull again once the list is idle.
        ASSERT_TRUE(test::waitFor(
            [&] {
                const bool idle = !list->isloadingOption() && !list->isNextMoreRefreshing();
                if (idle && list->nextMoreCount() >= before) s.screen->rows()->scrollToEdge(true, false, false);
                return list->nextMoreCount() < before && idle;
            },
            60))
            << "page " << step << ": loading " << list->currentLoadingOption() << ", header refreshing "
            << list->isPreMoreRefreshing() << ", footer state " << static_cast<int>(list->footer().state)
            << ", footer hidden " << list->footer().hidden << ", next " << list->nextMoreCount() << " (was " << before
            << "), at the bottom " << s.screen->rows()->isScrolledToBottom() << ", offset "
            << s.screen->tableView()->contentOffset().y << " of " << s.screen->tableView()->maximumContentOffset().y;
        ++pages;
        long rows = 0;
        list->_synDataSource([&](RBSections& ds) {
            for (const auto& sec : ds) rows += static_cast<long>(sec->modes.size());
        });
        mostRows = std::max(mostRows, rows);
        auto lastRow = list->_lastRowData();
        ASSERT_TRUE(lastRow);
        EXPECT_NE(articleNid(*lastRow).value_or(-1), lastShown) << "a later page came";
        lastShown = articleNid(*lastRow).value_or(-1);
    }
    probe.disconnect();
    EXPECT_EQ(pages, kPages);
    EXPECT_GT(list->preMoreCount(), 0) << "rows dropped from the top wait above";
    // 60 pages of 10 came; the fitting keeps about four pages and a first page.
    EXPECT_LE(mostRows, 4 * list->loadNextPageSize() + 2 * list->setPageSize()) << "held rows stay bounded";
    EXPECT_EQ(s.screen->storeItemCount(), s.screen->tableView()->numberOfItems());
    constexpr gint64 kLongestWait = kSanitized ? 1000000 : 100000;
    EXPECT_LT(longest, kLongestWait) << "the main loop waited " << longest / 1000 << " ms";
    Settings::set()->setAutoSizeToFitTableList(false);
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSCListScreenShown, TheHoverButtonsStarTheRowUnderThePointer) {
    sc_list_screen_test::ShownList s("screen-hover", 30);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    const auto row = RBIndexPath::make(1, 0);
    const std::int64_t nid = nidAt(*s.screen->list(), row);
    s.screen->showHoverButtons(row);
    auto* star = static_cast<GtkWidget*>(pf::ui::test::findWidget(s.window->gobj(), "favor"));
    ASSERT_TRUE(star);
    EXPECT_TRUE(gtk_widget_get_visible(gtk_widget_get_parent(star)));
    g_signal_emit_by_name(star, "clicked");
    EXPECT_FALSE(s.screen->hoverRow()) << "the buttons go after a click";
    ASSERT_TRUE(test::waitFor(
        [&] {
            std::int64_t liked = -1;
            s.fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
                liked = db.longForQuery("select liked from manews where nid = ?", {pf::Value(nid)}).value_or(-1);
            });
            return liked == 1;
        },
        20));
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSCListScreenShown, AScreenWithoutASourceShowsTheUnavailablePlaceholder) {
    gtk_init();
    Gtk::init_gtkmm_internals();
    auto screen = std::make_shared<RBSCListScreen>(pf::Dictionary{});
    auto window = std::make_unique<Gtk::Window>();
    window->set_default_size(480, 640);
    window->set_child(screen->widget());
    window->present();
    ASSERT_TRUE(screen->emptySource());
    EXPECT_TRUE(screen->emptySource()->shouldDisplay());
    EXPECT_EQ(screen->emptySource()->handleView(), screen->tableView());
    EXPECT_EQ(screen->emptySource()->titleForEmptyTitle(), "订阅源不可用");
    EXPECT_EQ(screen->emptySource()->buttonTitleForState(0), "返回");
    EXPECT_TRUE(pf::ui::test::findWidget(window->gobj(), "emptyBack"));
    EXPECT_FALSE(screen->list()->source());
    window->unset_child();
    window->destroy();
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSCListScreenShown, TheRowMenuStarsItsArticle) {
    sc_list_screen_test::ShownList s("screen-menu", 30);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    const auto row = RBIndexPath::make(2, 0);
    const std::int64_t nid = nidAt(*s.screen->list(), row);
    auto cell = std::dynamic_pointer_cast<NTCell>(s.screen->tableView()->cellForRow(row));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->objectView()->favorMarkImageView()->isHidden());
    ASSERT_TRUE(s.screen->showRowMenu(row, 100, 200));
    auto* star = static_cast<GtkWidget*>(pf::ui::test::findWidget(s.window->gobj(), "menu-favor"));
    ASSERT_TRUE(star);
    g_signal_emit_by_name(star, "clicked");
    ASSERT_TRUE(test::waitFor(
        [&] {
            std::int64_t liked = -1;
            s.fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
                liked = db.longForQuery("select liked from manews where nid = ?", {pf::Value(nid)}).value_or(-1);
            });
            return liked == 1;
        },
        20));
    ASSERT_TRUE(test::waitFor([&] { return !cell->objectView()->favorMarkImageView()->isHidden(); }, 20))
        << "the row is redrawn with its star";
    EXPECT_EQ(s.screen->tableView()->cellForRow(row), cell) << "redrawn, not rebuilt";
}

}  // namespace lunvex::ui

namespace lunvex::ui {

// The keys reach the row actions as the key controller hands them on.
TEST(RBSCListScreenShown, TheKeysMoveTheSelectionStarAndOpenTheArticle) {
    sc_list_screen_test::ShownList s("screen-keys", 30);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    std::vector<std::int64_t> opened;
    setArticleSourceReadModelFactory([&](const RBArticleReadRequest& r) -> shell::RBReadModelPtr {
        if (r.article) opened.push_back(articleNid(*r.article).value_or(-1));
        return nullptr;
    });
    auto* table = s.screen->rows()->tableFor(false);
    ASSERT_TRUE(table);
    ASSERT_TRUE(s.screen->actions()->keyPressed("j", false));
    ASSERT_TRUE(s.screen->actions()->keyPressed("j", false));
    ASSERT_TRUE(s.screen->actions()->keyPressed("k", false));
    auto selected = table->indexPathForSelectedRow();
    ASSERT_TRUE(selected);
    const std::int64_t nid = nidAt(*s.screen->list(), *selected);
    ASSERT_GT(nid, 0);
    EXPECT_TRUE(s.screen->actions()->keyPressed("s", false));
    ASSERT_TRUE(test::waitFor(
        [&] {
            std::int64_t liked = -1;
            s.fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
                liked = db.longForQuery("select liked from manews where nid = ?", {pf::Value(nid)}).value_or(-1);
            });
            return liked == 1;
        },
        20));
    EXPECT_TRUE(s.screen->actions()->keyPressed("Return", false));
    ASSERT_TRUE(test::waitFor([&] { return !opened.empty(); }, 20));
    EXPECT_EQ(opened.front(), nid) << "Return opens the selected row's article";
    EXPECT_FALSE(s.screen->actions()->keyPressed("q", false)) << "other keys are left to the window";
    setArticleSourceReadModelFactory({});
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSCListScreenShown, TheDeleteKeyRemovesTheSelectedRowWithoutAFullReload) {
    sc_list_screen_test::ShownList s("screen-delete", 30);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    auto* table = s.screen->rows()->tableFor(false);
    ASSERT_TRUE(table);
    const long items = s.screen->storeItemCount();
    ASSERT_TRUE(s.screen->actions()->keyPressed("j", false));
    ASSERT_TRUE(s.screen->actions()->keyPressed("j", false));
    auto selected = table->indexPathForSelectedRow();
    ASSERT_TRUE(selected);
    const std::int64_t nid = nidAt(*s.screen->list(), *selected);
    ASSERT_GT(nid, 0);
    const long changes = s.screen->storeChangeCount();
    EXPECT_TRUE(s.screen->actions()->keyPressed("Delete", false));
    ASSERT_TRUE(test::waitFor(
        [&] {
            std::int64_t del = -1;
            s.fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
                del = db.longForQuery("select del from manews where nid = ?", {pf::Value(nid)}).value_or(-1);
            });
            return del == 1 && s.screen->storeItemCount() == items - 1;
        },
        20));
    EXPECT_LE(s.screen->storeChangeCount() - changes, 1) << "one change takes the row out";
    EXPECT_NE(nidAt(*s.screen->list(), *selected), nid);
}

}  // namespace lunvex::ui

namespace lunvex::ui {

namespace sc_list_screen_test {

Gtk::ListView* findListView(Gtk::Widget& w) {
    if (auto* v = dynamic_cast<Gtk::ListView*>(&w)) return v;
    for (auto* child = w.get_first_child(); child; child = child->get_next_sibling())
        if (auto* v = findListView(*child)) return v;
    return nullptr;
}

}  // namespace sc_list_screen_test

// Real key presses: the screen's key controller takes them before the list does.
TEST(RBSCListScreenShown, RealKeyPressesReachTheSelectedRow) {
    sc_list_screen_test::ShownList s("screen-realkeys", 30);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    auto* native = static_cast<void*>(s.window->gobj());
    if (!pf_ui_xtest_available(native)) GTEST_SKIP() << "no XTEST on this display";
    std::vector<std::int64_t> opened;
    setArticleSourceReadModelFactory([&](const RBArticleReadRequest& r) -> shell::RBReadModelPtr {
        if (r.article) opened.push_back(articleNid(*r.article).value_or(-1));
        return nullptr;
    });
    auto* view = sc_list_screen_test::findListView(s.screen->widget());
    ASSERT_TRUE(view);
    pf_ui_xtest_focus(native);
    test::waitFor([&] { return gtk_window_is_active(s.window->gobj()); }, 2);
    view->grab_focus();
    auto press = [&](const char* accel) {
        guint keyval = 0;
        GdkModifierType mods{};
        ASSERT_TRUE(gtk_accelerator_parse(accel, &keyval, &mods));
        ASSERT_TRUE(pf_ui_xtest_press(native, keyval, unsigned(mods)));
        test::waitFor([] { return false; }, 0.15);
    };
    auto* table = s.screen->rows()->tableFor(false);
    press("j");
    press("j");
    ASSERT_TRUE(test::waitFor([&] { return table->indexPathForSelectedRow().has_value(); }, 5));
    const auto selected = *table->indexPathForSelectedRow();
    EXPECT_EQ(selected, RBIndexPath::make(1, 0));
    const std::int64_t nid = nidAt(*s.screen->list(), selected);
    press("s");
    ASSERT_TRUE(test::waitFor(
        [&] {
            std::int64_t liked = -1;
            s.fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
                liked = db.longForQuery("select liked from manews where nid = ?", {pf::Value(nid)}).value_or(-1);
            });
            return liked == 1;
        },
        20));
    press("Return");
    ASSERT_TRUE(test::waitFor([&] { return !opened.empty(); }, 20));
    EXPECT_EQ(opened.front(), nid);
    setArticleSourceReadModelFactory({});
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSCListScreenShown, SearchTextShowsTheMatchingArticlesInPlaceOfTheList) {
    sc_list_screen_test::ShownList s("screen-search", 30);
    ASSERT_TRUE(test::waitFor([&] { return s.loaded(); }, 20));
    ASSERT_TRUE(pf::ui::test::findWidget(s.window->gobj(), "searchEntry"));
    EXPECT_FALSE(s.screen->searchShown());
    // Titles "Article 0.0" .. "Article 2.29": "Article 1." matches ten.
    s.screen->searchTextChanged("Article 1.");
    EXPECT_TRUE(s.screen->searchShown());
    auto search = s.screen->searchTableView();
    ASSERT_TRUE(search);
    ASSERT_TRUE(test::waitFor(
        [&] {
            long rows = 0;
            for (long sec = 0; sec < search->numberOfSections(); ++sec) rows += search->numberOfRows(sec);
            return rows > 0 && rows == static_cast<long>(s.screen->list()->searchResults().size());
        },
        20));
    for (const auto& a : s.screen->list()->searchResults()) EXPECT_NE(a->showTitle().value_or("").find("Article 1."), std::string::npos);
    s.screen->searchTextChanged("  ");
    EXPECT_FALSE(s.screen->searchShown());
    EXPECT_TRUE(s.screen->list()->searchResults().empty());
}

}  // namespace lunvex::ui
