// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace table_peer_test_detail {

// Twenty named rows in one section; the first ten can be deleted, all can move.
class Rows : public pf::ui::TableViewDataSource, public pf::ui::ScrollViewDelegate {
public:
    std::vector<std::string> names;
    std::vector<std::string> log;
    int binds = 0;
    Rows() {
        for (int i = 0; i < 20; ++i) names.push_back("Row " + std::to_string(i));
    }
    long numberOfRows(pf::ui::TableView&, long) override { return long(names.size()); }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& t, pf::ui::IndexPath ip) override {
        ++binds;
        auto cell = t.dequeueReusableCell("Row", ip);
        cell->textLabel().setText(names[std::size_t(ip.row)]);
        return cell;
    }
    bool canEditRow(pf::ui::TableView&, pf::ui::IndexPath ip) override { return ip.row < 10; }
    bool canMoveRow(pf::ui::TableView&, pf::ui::IndexPath) override { return true; }
    void commitEditing(pf::ui::TableView& t, pf::ui::TableViewCellEditingStyle, pf::ui::IndexPath ip) override {
        log.push_back("delete " + names[std::size_t(ip.row)]);
        names.erase(names.begin() + ip.row);
        t.deleteRows({ip});
    }
    void moveRow(pf::ui::TableView&, pf::ui::IndexPath from, pf::ui::IndexPath to) override {
        std::string name = names[std::size_t(from.row)];
        log.push_back("move " + name + " to " + std::to_string(to.row));
        names.erase(names.begin() + from.row);
        names.insert(names.begin() + to.row, name);
    }
    void scrollViewWillBeginDragging(pf::ui::ScrollView&) override { log.push_back("drag"); }
    void scrollViewDidEndDragging(pf::ui::ScrollView&, bool decelerate) override {
        log.push_back(decelerate ? "fling" : "release");
    }
    void scrollViewDidEndDecelerating(pf::ui::ScrollView&) override { log.push_back("rest"); }
};

GtkWidget* widgetOf(const pf::ui::ViewPtr& v) { return v && v->peer() ? static_cast<GtkWidget*>(v->peer()->widget()) : nullptr; }

// The named control in the row box that shows the cell.
GtkWidget* controlOf(const pf::ui::ViewPtr& cell, const char* name) {
    GtkWidget* box = gtk_widget_get_parent(widgetOf(cell));
    for (GtkWidget* c = box ? gtk_widget_get_first_child(box) : nullptr; c; c = gtk_widget_get_next_sibling(c)) {
        if (std::string(gtk_widget_get_name(c)) == name) return c;
    }
    return nullptr;
}

}  // namespace table_peer_test_detail
}  // namespace

class GtkTablePeer : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        data = std::make_shared<table_peer_test_detail::Rows>();
        table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 400, 500));
        table->registerClass<pf::ui::TableViewCell>("Row");
        table->setDataSource(data);
        root = std::make_shared<pf::ui::ViewController>();
        root->setView(table);
        window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 500));
        window->setRootViewController(root);
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    void show() {
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        ASSERT_TRUE(lunvex::test::waitFor([&] { return table->cellForRow({0, 3}) != nullptr; }));
    }
    // The centre of a widget in window coordinates.
    pf::Point centre(GtkWidget* w) {
        graphene_rect_t r;
        EXPECT_TRUE(gtk_widget_compute_bounds(w, static_cast<GtkWidget*>(window->nativeWindow()), &r));
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }

    std::shared_ptr<table_peer_test_detail::Rows> data;
    std::shared_ptr<pf::ui::TableView> table;
    std::shared_ptr<pf::ui::ViewController> root;
    pf::ui::WindowPtr window;
};

TEST_F(GtkTablePeer, BackgroundViewShowsBehindTheRows) {
    data->names.clear();
    auto placeholder = std::make_shared<pf::ui::View>();
    placeholder->setBackgroundColor(pf::graphics::Color::rgb(0, 0.2, 0.9));
    table->setBackgroundView(placeholder);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_TRUE(table_peer_test_detail::widgetOf(placeholder));
    auto pixels = pf::ui::test::snapshot(*window);
    pf::Point mid = centre(table_peer_test_detail::widgetOf(table));
    auto c = pixels.colorAt(int(mid.x), int(mid.y));
    EXPECT_GT(c.blue(), 0.8);
    EXPECT_LT(c.red(), 0.1);
    // Rows come over it; it goes when removed.
    data->names = {"Only"};
    table->reloadData();
    table->setBackgroundView(nullptr);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return table->cellForRow({0, 0}) != nullptr; }));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    c = pf::ui::test::snapshot(*window).colorAt(int(mid.x), int(mid.y));
    EXPECT_LT(c.blue() - c.red(), 0.2);
}

TEST_F(GtkTablePeer, EditingControlsDeleteWithARealClickAndInsertsOrDeletesRebindOnlyTheirRows) {
    show();
    auto cell = table->cellForRow({0, 2});
    EXPECT_FALSE(table_peer_test_detail::controlOf(cell, "pf-table-edit-control"));  // made only when editing
    table->setEditing(true);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    GtkWidget* del = table_peer_test_detail::controlOf(cell, "pf-table-edit-control");
    ASSERT_TRUE(del);
    EXPECT_TRUE(gtk_widget_get_visible(del));
    EXPECT_TRUE(gtk_widget_has_css_class(del, "destructive-action"));
    GtkWidget* noDelete = table_peer_test_detail::controlOf(table->cellForRow({0, 12}), "pf-table-edit-control");
    EXPECT_TRUE(!noDelete || !gtk_widget_get_visible(noDelete));
    EXPECT_TRUE(gtk_widget_get_visible(table_peer_test_detail::controlOf(table->cellForRow({0, 12}), "pf-table-reorder-handle")));

    int binds = data->binds;
    ASSERT_TRUE(pf::ui::test::clickPointer(*window, centre(del)));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !data->log.empty(); }));
    EXPECT_EQ(data->log, std::vector<std::string>{"delete Row 2"});
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        auto c = table->cellForRow({0, 2});
        return c && c->textLabel().text() == "Row 3";
    }));
    // Rows above the deleted one kept their binding; GTK moved the ones below.
    EXPECT_LE(data->binds - binds, 3);
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel().text(), "Row 1");

    // An insert above: only the new row is asked for; the others move with their cells.
    auto shifted = table->cellForRow({0, 4});
    binds = data->binds;
    data->names.insert(data->names.begin() + 1, "New");
    table->insertRows({{0, 1}});
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    EXPECT_LE(data->binds - binds, 2);
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel().text(), "New");
    EXPECT_EQ(table->cellForRow({0, 5}), shifted);
    EXPECT_EQ(table->cellForRow({0, 5})->textLabel().text(), "Row 5");

    table->setEditing(false);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    EXPECT_FALSE(gtk_widget_get_visible(table_peer_test_detail::controlOf(table->cellForRow({0, 1}), "pf-table-edit-control")));
}

TEST_F(GtkTablePeer, DraggingTheReorderHandleMovesTheRow) {
    show();
    table->setEditing(true);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    GtkWidget* handle = table_peer_test_detail::controlOf(table->cellForRow({0, 0}), "pf-table-reorder-handle");
    ASSERT_TRUE(handle);
    pf::Point from = centre(handle);
    pf::Point to = centre(table_peer_test_detail::widgetOf(table->cellForRow({0, 3})));
    ASSERT_TRUE(pf::ui::test::dragPointer(*window, from, {from.x, to.y}));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !data->log.empty(); }));
    EXPECT_EQ(data->log, std::vector<std::string>{"move Row 0 to 3"});
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        auto c = table->cellForRow({0, 3});
        return c && c->textLabel().text() == "Row 0";
    }));
    EXPECT_EQ(table->cellForRow({0, 0})->textLabel().text(), "Row 1");
}

TEST_F(GtkTablePeer, TouchpadScrollsReportDragPhasesAndTheRest) {
    table->setDelegate(std::weak_ptr<pf::ui::TableViewDelegate>{});
    table->pf::ui::ScrollView::setDelegate(std::weak_ptr<pf::ui::ScrollViewDelegate>(data));
    show();
    GtkWidget* scroller = gtk_widget_get_ancestor(table_peer_test_detail::widgetOf(table->cellForRow({0, 0})), GTK_TYPE_SCROLLED_WINDOW);
    ASSERT_TRUE(scroller);
    GtkEventController* phases = nullptr;
    GListModel* list = gtk_widget_observe_controllers(scroller);
    for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
        auto* c = static_cast<GtkEventController*>(g_list_model_get_item(list, i));
        if (g_strcmp0(gtk_event_controller_get_name(c), "pf-drag-phases") == 0) phases = c;
        g_object_unref(c);
    }
    g_object_unref(list);
    ASSERT_TRUE(phases);
    g_signal_emit_by_name(phases, "scroll-begin");
    EXPECT_TRUE(table->isDragging());
    g_signal_emit_by_name(phases, "decelerate", 0.0, 300.0);
    g_signal_emit_by_name(phases, "scroll-end");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return data->log.size() >= 3; }));
    EXPECT_EQ(data->log, (std::vector<std::string>{"drag", "fling", "rest"}));
    EXPECT_FALSE(table->isDecelerating());
}
