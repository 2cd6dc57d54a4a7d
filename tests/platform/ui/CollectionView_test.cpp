// ctest-labels: unit
#include "ui/CollectionView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/test/UITest.h"

namespace {
namespace collection_view_test_detail {
class Grid : public pf::ui::CollectionViewDataSource {
public:
    long items = 1000;
    long numberOfItems(pf::ui::CollectionView&, long) override { return items; }
    pf::ui::CollectionViewCellPtr cellForItem(pf::ui::CollectionView& c, pf::ui::IndexPath ip) override {
        return c.dequeueReusableCell("Tile", ip);
    }
};
}  // namespace collection_view_test_detail
}  // namespace

TEST(HeadlessCollection, OnlyTheVisibleRectangleHasCellsAndScrolledOutOnesAreReused) {
    pf::ui::test::startHeadless();
    auto layout = std::make_shared<pf::ui::FlowLayout>();
    layout->itemSize = {90, 90};
    layout->minimumInteritemSpacing = 10;
    layout->minimumLineSpacing = 10;
    auto data = std::make_shared<collection_view_test_detail::Grid>();
    auto grid = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 390, 300), layout);
    int made = 0;
    grid->registerCell("Tile", [&] {
        ++made;
        return std::make_shared<pf::ui::CollectionViewCell>("Tile");
    });
    grid->setDataSource(data);
    grid->layoutIfNeeded();
    // 4 per row, rows of 100 points: 3 rows show, a fourth in part.
    EXPECT_EQ(grid->contentSize().height, 250 * 100 - 10);
    auto visible = grid->indexPathsForVisibleItems();
    EXPECT_EQ(visible.size(), 12u);
    EXPECT_EQ(grid->subviews().size(), 12u);
    auto tile = grid->cellForItem({0, 5});
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->frame(), pf::makeRect(100, 100, 90, 90));
    for (double y = 0; y < 20000; y += 137) grid->setContentOffset({0, y});
    EXPECT_LE(made, 20);
    EXPECT_EQ(grid->cellForItem({0, 5}), nullptr);
    grid->scrollToItem({0, 999});
    ASSERT_TRUE(grid->cellForItem({0, 999}));
    EXPECT_EQ(grid->cellForItem({0, 999})->frame().origin.x, 300);
}

TEST(HeadlessCollection, UnknownIdentifierGivesAnEmptyItem) {
    pf::ui::test::startHeadless();
    auto data = std::make_shared<collection_view_test_detail::Grid>();
    data->items = 3;
    auto grid = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 300, 300), nullptr);
    grid->setDataSource(data);
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 3u);
    EXPECT_EQ(grid->cellForItem({0, 0}), nullptr);
    EXPECT_EQ(grid->subviews().size(), 3u);
}

namespace {
namespace collection_view_test_detail {
class CountingGrid : public pf::ui::CollectionViewDataSource {
public:
    long items = 100;
    int asked = 0;
    long numberOfItems(pf::ui::CollectionView&, long) override { return items; }
    pf::ui::CollectionViewCellPtr cellForItem(pf::ui::CollectionView& c, pf::ui::IndexPath ip) override {
        ++asked;
        return c.dequeueReusableCell("Tile", ip);
    }
};
}  // namespace collection_view_test_detail
}  // namespace

TEST(HeadlessCollection, InsertsAndDeletesMoveShownCellsAndAskOnlyForNewItems) {
    pf::ui::test::startHeadless();
    auto layout = std::make_shared<pf::ui::FlowLayout>();
    layout->itemSize = {90, 90};
    auto data = std::make_shared<collection_view_test_detail::CountingGrid>();
    auto grid = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 390, 300), layout);
    int made = 0;
    grid->registerCell("Tile", [&] {
        ++made;
        return std::make_shared<pf::ui::CollectionViewCell>("Tile");
    });
    grid->setDataSource(data);
    grid->layoutIfNeeded();
    ASSERT_EQ(grid->indexPathsForVisibleItems().size(), 12u);
    auto third = grid->cellForItem({0, 2});
    int asked = data->asked, cells = made;
    long changes = grid->storeChangeCount();

    data->items = 99;
    grid->deleteItems({{0, 1}});
    EXPECT_EQ(grid->cellForItem({0, 1}), third);
    EXPECT_EQ(data->asked - asked, 1);  // the item that came into view
    EXPECT_EQ(made, cells);             // with the deleted item's cell
    EXPECT_EQ(grid->storeChangeCount(), changes + 1);
    EXPECT_EQ(third->frame().origin.x, grid->layout().layoutAttributesForItem({0, 1}).frame.origin.x);

    // Two inserts in a batch: one store change, two new items asked for.
    asked = data->asked;
    grid->performBatchUpdates([&] {
        data->items = 101;
        grid->insertItems({{0, 0}, {0, 5}});
    });
    EXPECT_EQ(grid->storeChangeCount(), changes + 2);
    EXPECT_EQ(data->asked - asked, 2);
    EXPECT_EQ(grid->cellForItem({0, 2}), third);  // pushed down by the insert at 0
    EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 12u);

    // Counts that do not follow from the changes: a reload.
    asked = data->asked;
    data->items = 50;
    grid->insertItems({{0, 0}});
    EXPECT_EQ(data->asked - asked, 12);
    EXPECT_EQ(grid->numberOfItems(0), 50);
}

TEST(HeadlessCollection, SectionBackgroundsAreDecorationsBelowTheCells) {
    pf::ui::test::startHeadless();
    auto layout = std::make_shared<pf::ui::FlowLayout>();
    layout->itemSize = {90, 90};
    layout->sectionInset = {20, 20, 20, 20};
    layout->sectionBackgroundKind = "band";
    layout->sectionBackgroundInset = {10, 10, 10, 10};
    int made = 0;
    layout->registerDecoration("band", [&] {
        ++made;
        auto v = std::make_shared<pf::ui::View>();
        v->setTag(7);
        return v;
    });
    EXPECT_FALSE(layout->isUniformGrid());
    auto data = std::make_shared<collection_view_test_detail::CountingGrid>();
    data->items = 6;  // two rows of four and two per section
    auto grid = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 420, 600), layout);
    grid->registerCell("Tile", [] { return std::make_shared<pf::ui::CollectionViewCell>("Tile"); });
    grid->setDataSource(data);
    grid->layoutIfNeeded();
    // One section: 20 + 90 + 10 + 90 + 20 high; the band 10 inside it.
    auto all = layout->layoutAttributesForElements(pf::makeRect(0, 0, 420, 600));
    auto band = std::find_if(all.begin(), all.end(), [](const pf::ui::LayoutAttributes& a) {
        return a.category == pf::ui::ElementCategory::Decoration;
    });
    ASSERT_NE(band, all.end());
    EXPECT_EQ(band->elementKind, "band");
    EXPECT_EQ(band->frame, pf::makeRect(10, 10, 400, 210));
    // Made once, first among the subviews, passing touches to what lies below.
    EXPECT_EQ(made, 1);
    ASSERT_FALSE(grid->subviews().empty());
    EXPECT_EQ(grid->subviews().front()->tag(), 7);
    EXPECT_FALSE(grid->subviews().front()->isUserInteractionEnabled());
    EXPECT_NE(grid->hitTest({15, 15}), grid->subviews().front());
}
