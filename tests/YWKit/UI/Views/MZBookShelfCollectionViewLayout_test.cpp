// ctest-labels: unit
#include "YWKit/UI/Views/MZBookShelfCollectionViewLayout.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace {
namespace bookshelf_test {

class Books : public pf::ui::CollectionViewDataSource, public yw::MZBookShelfCollectionViewLayoutDelegate {
public:
    std::vector<long> items;
    long numberOfSections(pf::ui::CollectionView&) override { return long(items.size()); }
    long numberOfItems(pf::ui::CollectionView&, long section) override { return items[std::size_t(section)]; }
    pf::ui::CollectionViewCellPtr cellForItem(pf::ui::CollectionView&, pf::ui::IndexPath) override {
        return std::make_shared<pf::ui::CollectionViewCell>();
    }
    pf::Size referenceSizeForDecorationViewForRow(pf::ui::CollectionView&, yw::MZBookShelfCollectionViewLayout&, long,
                                                  long) override {
        return {320, 12};
    }
};

}  // namespace bookshelf_test
}  // namespace

TEST(KitBookshelfLayout, ThreeCoversPerRowAndAShelfUnderEachRow) {
    pf::ui::test::startHeadless();
    auto books = std::make_shared<bookshelf_test::Books>();
    books->items = {7, 0};
    auto layout = std::make_shared<yw::MZBookShelfCollectionViewLayout>();
    layout->itemSize = {90, 120};
    layout->minimumInteritemSpacing = 15;
    layout->minimumLineSpacing = 20;
    layout->sectionInset = pf::EdgeInsets{5, 10, 5, 10};
    layout->headerReferenceSize = {0, 30};
    layout->delegate = books;
    auto owned = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 320, 600), layout);
    auto& collection = *owned;
    collection.setDataSource(books);
    collection.reloadData();
    layout->prepare(collection);

    const auto& shelves = layout->bookShelfRectanges();
    ASSERT_EQ(shelves.size(), 3u);
    // Header 30, inset 5, then each row's covers (120) with 20 between rows.
    EXPECT_EQ(shelves.at(pf::ui::IndexPath{0, 0}), pf::makeRect(0, 155, 320, 12));
    EXPECT_EQ(shelves.at(pf::ui::IndexPath{0, 1}), pf::makeRect(0, 295, 320, 12));
    EXPECT_EQ(shelves.at(pf::ui::IndexPath{0, 2}), pf::makeRect(0, 435, 320, 12));

    int decorations = 0;
    for (const auto& a : layout->layoutAttributesForElements(pf::makeRect(0, 0, 320, 1000)))
        if (a.category == pf::ui::ElementCategory::Decoration) {
            ++decorations;
            EXPECT_EQ(a.zIndex, -1);
            EXPECT_EQ(a.elementKind, "MZBookShelfCollectionViewLayoutDecorationViewKind");
        }
    EXPECT_EQ(decorations, 3);
    const auto missing = layout->layoutAttributesForDecorationViewOfKind(
        yw::MZBookShelfCollectionViewLayoutDecorationViewKind, pf::ui::IndexPath{5, 5});
    EXPECT_EQ(missing.frame, pf::Rect{});
    EXPECT_EQ(missing.zIndex, -1);

    layout->itemSize = {400, 120};  // wider than the content: no shelves
    layout->prepare(collection);
    EXPECT_TRUE(layout->bookShelfRectanges().empty());
}
