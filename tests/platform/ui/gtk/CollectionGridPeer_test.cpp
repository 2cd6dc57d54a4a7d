// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/CollectionView.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace collection_grid_test_detail {
class Tiles : public pf::ui::CollectionViewDataSource, public pf::ui::CollectionViewDelegate {
public:
    long numberOfSections(pf::ui::CollectionView&) override { return 2; }
    long numberOfItems(pf::ui::CollectionView&, long section) override { return section == 0 ? 5 : 2000; }
    pf::ui::CollectionViewCellPtr cellForItem(pf::ui::CollectionView& c, pf::ui::IndexPath ip) override {
        auto cell = c.dequeueReusableCell("Tile", ip);
        if (cell) cell->setBackgroundColor(pf::graphics::Color::hex(ip.section == 0 ? 0xcc3333 : 0x3333cc));
        return cell;
    }
    void didSelectItem(pf::ui::CollectionView&, pf::ui::IndexPath ip) override { selected.push_back(ip); }
    std::vector<pf::ui::IndexPath> selected;
};
}  // namespace collection_grid_test_detail
}  // namespace

TEST(GtkCollectionGrid, UniformCollectionsShowOnAGridViewAndActivateItems) {
    pf::ui::test::startGtk();
    auto layout = std::make_shared<pf::ui::FlowLayout>();
    layout->itemSize = {80, 80};
    auto data = std::make_shared<collection_grid_test_detail::Tiles>();
    auto grid = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 600, 400), layout);
    int made = 0;
    grid->registerCell("Tile", [&] {
        ++made;
        return std::make_shared<pf::ui::CollectionViewCell>("Tile");
    });
    grid->setDataSource(data);
    grid->setDelegate(data);
    auto controller = std::make_shared<pf::ui::ViewController>();
    controller->setView(grid);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 600, 400));
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return grid->cellForItem({1, 0}) != nullptr; }));
    EXPECT_EQ(grid->flatItemCount(), 2005);
    EXPECT_LT(made, 300);  // a window's worth and GTK's margin, not 2,005

    auto cell = grid->cellForItem({0, 1});
    ASSERT_TRUE(cell && cell->peer());
    auto* widget = static_cast<GtkWidget*>(cell->peer()->widget());
    GtkWidget* view = gtk_widget_get_ancestor(widget, GTK_TYPE_GRID_VIEW);
    ASSERT_TRUE(view);
    gtk_widget_activate_action(view, "list.activate-item", "u", guint(6));
    ASSERT_EQ(data->selected.size(), 1u);
    EXPECT_EQ(data->selected[0], (pf::ui::IndexPath{1, 1}));

    auto pixels = pf::ui::test::snapshot(*window);
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(widget, static_cast<GtkWidget*>(window->nativeWindow()), &r));
    auto color = pixels.colorAt(int(r.origin.x + r.size.width / 2), int(r.origin.y + r.size.height / 2));
    EXPECT_GT(color.red(), 0.7);
    EXPECT_LT(color.blue(), 0.3);
    pf::ui::Application::shared().resetForTesting();
}
