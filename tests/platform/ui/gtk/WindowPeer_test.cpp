// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"
#include "ui/TableView.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace window_peer_test_detail {

class DetailController : public pf::ui::ViewController {
public:
    void viewDidLoad() override { setTitle("Detail"); }
};

// Ten sections of a thousand rows; choosing a row pushes a detail page.
class ListController : public pf::ui::ViewController,
                       public pf::ui::TableViewDataSource,
                       public pf::ui::TableViewDelegate {
public:
    void loadView() override {
        table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 600, 700));
        table->registerClass<pf::ui::TableViewCell>("Row");
        setView(table);
    }
    void viewDidLoad() override {
        setTitle("Articles");
        auto self = std::static_pointer_cast<ListController>(shared_from_this());
        table->setDataSource(self);
        table->setDelegate(self);
    }
    long numberOfSections(pf::ui::TableView&) override { return 10; }
    long numberOfRows(pf::ui::TableView&, long) override { return 1000; }
    std::string titleForHeader(pf::ui::TableView&, long section) override {
        return "Section " + std::to_string(section);
    }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& t, pf::ui::IndexPath ip) override {
        auto cell = t.dequeueReusableCell("Row", ip);
        cell->textLabel().setText("Row " + std::to_string(ip.section) + "." + std::to_string(ip.row) + " WWWWWWWW");
        return cell;
    }
    void didSelectRow(pf::ui::TableView&, pf::ui::IndexPath) override {
        navigationController()->push(std::make_shared<DetailController>(), true);
    }
    std::shared_ptr<pf::ui::TableView> table;
};

GtkWidget* widgetOf(const pf::ui::ViewPtr& view) {
    return view && view->peer() ? static_cast<GtkWidget*>(view->peer()->widget()) : nullptr;
}

// A widget's rectangle in its window's coordinates.
pf::Rect boundsIn(GtkWidget* widget, GtkWidget* window) {
    graphene_rect_t r;
    if (!gtk_widget_compute_bounds(widget, window, &r)) return {};
    return pf::makeRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

}  // namespace window_peer_test_detail
}  // namespace

class GtkWindowPeers : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        list = std::make_shared<window_peer_test_detail::ListController>();
        nav = std::make_shared<pf::ui::NavigationController>(list);
        auto sidebar = std::make_shared<pf::ui::ViewController>();
        sidebar->view()->addSubview(std::make_shared<pf::ui::Label>(pf::makeRect(12, 12, 200, 24), "Feeds"));
        split = std::make_shared<pf::ui::SplitViewController>();
        split->setPreferredPrimaryColumnWidth(260);
        split->setViewControllers({sidebar, nav});
        window = pf::ui::Window::create(pf::makeRect(0, 0, 1000, 700));
        window->setRootViewController(split);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        ASSERT_TRUE(lunvex::test::waitFor([&] { return list->table->indexPathsForVisibleRows().size() > 5; }));
        native = static_cast<GtkWidget*>(pf::ui::test::nativeWidget(*window));
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }

    std::shared_ptr<window_peer_test_detail::ListController> list;
    std::shared_ptr<pf::ui::NavigationController> nav;
    std::shared_ptr<pf::ui::SplitViewController> split;
    std::shared_ptr<pf::ui::Window> window;
    GtkWidget* native = nullptr;
};

TEST_F(GtkWindowPeers, SnapshotShowsSectionBandsAndRowText) {
    namespace d = window_peer_test_detail;
    EXPECT_EQ(list->table->numberOfItems(), 10 + 10000);
    auto path = (lunvex::test::homeDir() / "split-list.png").string();
    auto pixels = pf::ui::test::snapshot(*window, path);
    ASSERT_FALSE(pixels.isEmpty());
    EXPECT_TRUE(std::filesystem::exists(path));

    GtkWidget* band = d::widgetOf(list->table->headerView(0));
    ASSERT_TRUE(band);
    pf::Rect b = d::boundsIn(band, native);
    ASSERT_GT(b.size.height, 10);
    ASSERT_GT(b.origin.x, 200);  // right of the sidebar
    // The band's own colour, away from its title.
    auto color = pixels.colorAt(int(b.origin.x + b.size.width - 8), int(b.origin.y + b.size.height / 2));
    auto expected = *pf::graphics::Color::parse("#c9d3e3");
    EXPECT_NEAR(color.red(), expected.red(), 0.05);
    EXPECT_NEAR(color.blue(), expected.blue(), 0.05);
    EXPECT_GT(pixels.inkCount(b), 20);  // its title

    GtkWidget* row = d::widgetOf(list->table->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    pf::Rect r = d::boundsIn(row, native);
    EXPECT_NEAR(r.size.height, 44, 1);
    EXPECT_GT(pixels.inkCount(r), 40);  // "Row 0.0 WWWWWWWW"
    EXPECT_GT(r.origin.y, b.origin.y);
}

TEST_F(GtkWindowPeers, ActivatingARowPushesAPageAndBackPopsIt) {
    namespace d = window_peer_test_detail;
    GtkWidget* row = d::widgetOf(list->table->cellForRow({0, 2}));
    ASSERT_TRUE(row);
    GtkWidget* listView = gtk_widget_get_ancestor(row, GTK_TYPE_LIST_VIEW);
    ASSERT_TRUE(listView);
    gtk_widget_activate_action(listView, "list.activate-item", "u", guint(list->table->position({0, 2})));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return nav->viewControllers().size() == 2 && !nav->isInTransition(); }));
    EXPECT_EQ(list->table->indexPathForSelectedRow(), (pf::ui::IndexPath{0, 2}));

    auto* back = static_cast<GtkWidget*>(pf::ui::test::findWidget(native, "pf-back-button"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return gtk_widget_get_mapped(back); }));
    EXPECT_EQ(nav->topViewController()->appearanceState(), pf::ui::AppearanceState::Appeared);
    EXPECT_EQ(list->appearanceState(), pf::ui::AppearanceState::Disappeared);

    gtk_widget_activate(back);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    EXPECT_EQ(list->appearanceState(), pf::ui::AppearanceState::Appeared);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !gtk_widget_get_visible(back); }));
}

TEST_F(GtkWindowPeers, ScrollingTheListMovesTheModelOffsetAndRebindsRows) {
    namespace d = window_peer_test_detail;
    GtkWidget* row = d::widgetOf(list->table->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    auto* scroller = GTK_SCROLLED_WINDOW(gtk_widget_get_ancestor(row, GTK_TYPE_SCROLLED_WINDOW));
    ASSERT_TRUE(scroller);
    GtkAdjustment* adj = gtk_scrolled_window_get_vadjustment(scroller);
    gtk_adjustment_set_value(adj, 20000);
    EXPECT_DOUBLE_EQ(list->table->contentOffset().y, gtk_adjustment_get_value(adj));
    // Rows far down get bound, with their own text.
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        auto rows = list->table->indexPathsForVisibleRows();
        return !rows.empty() && rows.back().row > 300;
    }));
    auto rows = list->table->indexPathsForVisibleRows();
    auto cell = list->table->cellForRow(rows.back());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel().text().rfind("Row " + std::to_string(rows.back().section) + "." +
                                                 std::to_string(rows.back().row) + " ",
                                             0),
              0u);
}
