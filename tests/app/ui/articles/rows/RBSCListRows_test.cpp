// ctest-labels: unit
#include "app/ui/articles/rows/RBSCListRows.h"

#include <gtest/gtest.h>

#include "RowsTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/articles/rows/RBArticleRowGeometry.h"
#include "app/ui/tables/RBHeaderFooterView.h"

namespace lunvex::ui {

using namespace rows_test;

TEST(RBSCListRows, GroupsAreSectionsWithTextBandsAndCardCorners) {
    ShownFeedList f("rows-sections", 40, 4);
    f.open();
    // 15 newest: groups of 4, 4, 4 and 3.
    ASSERT_EQ(f.table->numberOfSections(), 4);
    EXPECT_EQ(f.table->numberOfRows(0), 4);
    EXPECT_EQ(f.table->numberOfRows(3), 3);
    std::vector<long> types;
    for (long r = 0; r < 4; ++r) types.push_back(f.cell(RBIndexPath::make(r, 0))->cornerType());
    EXPECT_EQ(types, (std::vector<long>{1, 0, 0, 2}));
    EXPECT_EQ(f.cell(RBIndexPath::make(0, 0))->item(), f.list->_rowDataAtIndexPath(RBIndexPath::make(0, 0)));

    auto header = std::dynamic_pointer_cast<pf::ui::TableViewHeaderFooterView>(f.rows->viewForHeader(*f.table, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->reuseIdentifier(), RBListSectionHeaderView::kClassName);
    EXPECT_EQ(header->textLabel().text(), f.list->_sectionDataAtIndexPath(0)->desc);
    EXPECT_EQ(f.rows->heightForHeader(*f.table, 0), RBListSectionHeaderView::kDefaultHeight);
    EXPECT_EQ(f.rows->heightForFooter(*f.table, 0), RBSCListRows::kFooterHeight);

    // A group with an empty text gets the plain band.
    f.list->_sectionDataAtIndexPath(1)->desc.clear();
    auto plain = std::dynamic_pointer_cast<pf::ui::TableViewHeaderFooterView>(f.rows->viewForHeader(*f.table, 1));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->reuseIdentifier(), "_null_theader");
    EXPECT_EQ(plain->frame().size.height, RBSCListRows::kPlainHeaderHeight);
}

TEST(RBSCListRows, RowHeightsComeFromTheRowGeometryAndFollowTheListOptions) {
    ShownFeedList f("rows-heights", 30, 3);
    f.open();
    const auto at = RBIndexPath::make(0, 0);
    auto article = f.list->_rowDataAtIndexPath(at);
    const double h = f.rows->heightForRow(*f.table, at);
    EXPECT_EQ(h, std::ceil(float(RBListSectionMiddle::CellHeightFor(article, false, false, false, 420))));
    EXPECT_EQ(h, std::floor(h)) << "whole points";
    // The laid-out card ends where the height says.
    auto cell = f.cell(at);
    ASSERT_TRUE(cell);
    cell->setFrame(pf::makeRect(0, 0, 420, h));
    cell->layoutSubviews();
    EXPECT_LE(cell->objectView()->frame().size.height, h);

    Settings::set()->setListNoDesc(true);
    const double shorter = f.rows->heightForRow(*f.table, at);
    Settings::set()->setListNoDesc(false);
    EXPECT_LT(shorter, h) << "no description: a shorter row, without a reload";
    EXPECT_EQ(f.rows->heightForRow(*f.table, RBIndexPath::make(5, 0)), kRBAutomaticDimension) << "no such row";
}

TEST(RBSCListRows, ChoosingARowRecordsItForBurnAndOpensItsArticle) {
    ShownFeedList f("rows-select", 30, 3);
    f.open();
    QXEModelPtr opened;
    bool fromSearch = true;
    f.rows->openArticle = [&](const QXEModelPtr& a, bool search) {
        opened = a;
        fromSearch = search;
    };
    f.table->activateItem(f.table->position(RBIndexPath::make(1, 1)));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened, f.list->_rowDataAtIndexPath(RBIndexPath::make(1, 1)));
    EXPECT_FALSE(fromSearch);
    EXPECT_EQ(f.list->shouldCheckBurnAfterReadingIndexPath(), RBIndexPath::make(1, 1));
}

TEST(RBSCListRows, ALaterPageIsOneBatchAndTheJumpToEndBandComesWithALongTail) {
    ShownFeedList f("rows-later", 200, 5);
    f.open();
    const long last = f.table->numberOfSections() - 1;
    EXPECT_TRUE(f.rows->showsJumpToEnd(last)) << "185 more after the list";
    EXPECT_EQ(f.rows->heightForFooter(*f.table, last), RBSCListRows::kJumpToEndHeight);
    auto band = std::dynamic_pointer_cast<pf::ui::TableViewHeaderFooterView>(f.rows->viewForFooter(*f.table, last));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->textLabel().text(), yw::localized("Jump to end"));
    EXPECT_FALSE(f.rows->showsJumpToEnd(0));

    const long changes = f.table->storeChangeCount();
    bool paged = false;
    f.list->asyn_loadPreOrNext(false, [&](bool, long, bool) { paged = true; });
    ASSERT_TRUE(test::waitFor([&] { return paged && !f.list->isloadingOption(); }, 20));
    long rows = 0;
    for (long s = 0; s < f.table->numberOfSections(); ++s) rows += f.table->numberOfRows(s);
    EXPECT_EQ(rows, 15 + f.list->loadNextPageSize());
    EXPECT_EQ(f.table->storeChangeCount(), changes + 1) << "the page went in as one splice";

    // Jumping to the end loads the last page: the oldest article is listed.
    f.rows->jumpToEnd();
    ASSERT_TRUE(test::waitFor([&] { return !f.list->isloadingOption() && f.nid(RBIndexPath::make(0, 0)) != 200; }, 20));
    auto lastRow = f.list->_lastRowData();
    ASSERT_TRUE(lastRow);
    EXPECT_EQ(articleNid(*lastRow).value_or(-1), 1);
    EXPECT_FALSE(f.rows->showsJumpToEnd(f.table->numberOfSections() - 1));
}

}  // namespace lunvex::ui
