// ctest-labels: unit
#include "app/ui/articles/rows/RBSCListRowActions.h"

#include <gtest/gtest.h>

#include "RowsTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"

namespace lunvex::ui {

using namespace rows_test;

TEST(RBSCListRowActions, StarFromTheContextMenuStoresLikedAndRedrawsTheRow) {
    ShownFeedList f("rows-star", 30, 3);
    f.open();
    const auto at = RBIndexPath::make(1, 0);
    auto cell = f.cell(at);
    ASSERT_TRUE(cell);
    const std::int64_t nid = f.nid(at);
    EXPECT_TRUE(cell->objectView()->favorMarkImageView()->isHidden());
    EXPECT_EQ(f.actions->leadingActions(false, at).at(0).title, yw::localized("Favorites"));

    auto adapter = f.rows->menuAdapterForRow(*f.table, at);
    ASSERT_TRUE(adapter);
    auto menu = adapter->buildMenu();
    ASSERT_TRUE(menu);
    std::shared_ptr<pf::ui::MenuAction> star;
    for (const auto& element : menu->children)
        if (auto action = std::get_if<std::shared_ptr<pf::ui::MenuAction>>(&element))
            if ((*action)->propertyList.asString() == "favor") star = *action;
    ASSERT_TRUE(star);
    star->perform();
    EXPECT_FALSE(f.rows->userInteractionEnabled()) << "the list waits for the store";
    ASSERT_TRUE(test::waitFor([&] { return f.rows->userInteractionEnabled(); }, 20));
    EXPECT_EQ(f.column("select liked from manews where nid=?", nid), 1);
    EXPECT_TRUE(f.list->_rowDataAtIndexPath(at)->favored());
    EXPECT_EQ(f.cell(at), cell) << "the row is redrawn, not rebuilt";
    EXPECT_FALSE(cell->objectView()->favorMarkImageView()->isHidden()) << "the row shows its star";
    EXPECT_EQ(f.actions->leadingActions(false, at).at(0).title, yw::localized("取消收藏"));

    // Again: unstarred.
    bool done = false;
    f.actions->_marksFavorTableView(false, at, [&](const QXEModelPtr&, RBIndexPath, bool ok) { done = ok; });
    ASSERT_TRUE(test::waitFor([&] { return done && f.rows->userInteractionEnabled(); }, 20));
    EXPECT_EQ(f.column("select liked from manews where nid=?", nid), 0);
    EXPECT_TRUE(cell->objectView()->favorMarkImageView()->isHidden());
}

TEST(RBSCListRowActions, ReadMarksToggleAndTheTrailingActionsFollowTheFlags) {
    ShownFeedList f("rows-read", 30, 3);
    f.open();
    const auto at = RBIndexPath::make(0, 1);
    auto trailing = f.actions->trailingActions(false, at);
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_EQ(trailing[0].identifier, "del");
    EXPECT_TRUE(trailing[0].destructive);
    EXPECT_EQ(trailing[0].title, yw::localized("删除"));
    EXPECT_EQ(trailing[1].title, yw::localized("标记已读"));
    EXPECT_EQ(trailing[1].background, "$contextualActionBg1");

    bool done = false;
    EXPECT_TRUE(f.actions->performRowAction("mark", false, at, [&](bool ok) { done = ok; }));
    ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
    EXPECT_EQ(f.column("select readed from manews where nid=?", f.nid(at)), 1);
    EXPECT_EQ(f.actions->trailingActions(false, at)[1].title, yw::localized("标记未读"));
    // Out of range: no actions at all.
    EXPECT_TRUE(f.actions->leadingActions(false, RBIndexPath::make(9, 0)).empty());
    EXPECT_TRUE(f.actions->trailingActions(false, RBIndexPath::make(0, 99)).empty());
}

TEST(RBSCListRowActions, DeletingTheLastOfThreeRowsGivesTheNewLastRowItsBottomCorners) {
    ShownFeedList f("rows-delete-last", 30, 3);
    f.open();
    ASSERT_EQ(f.list->_sectionDataListCountAtIndexPath(0), 3);
    ASSERT_TRUE(f.cell(RBIndexPath::make(1, 0)));
    EXPECT_EQ(f.cell(RBIndexPath::make(1, 0))->cornerType(), 0);
    EXPECT_EQ(f.cell(RBIndexPath::make(2, 0))->cornerType(), 2);
    const std::int64_t gone = f.nid(RBIndexPath::make(2, 0));
    const long changesBefore = f.table->storeChangeCount();

    bool finished = false, sectionRemoved = true, stored = false;
    f.actions->_removeTableView(
        false, RBIndexPath::make(2, 0), false, [&](const QXEModelPtr&, RBIndexPath, bool, bool ok) { stored = ok; },
        [&](const QXEModelPtr&, RBIndexPath, bool section, bool ok) {
            finished = ok;
            sectionRemoved = section;
        });
    ASSERT_TRUE(test::waitFor([&] { return finished; }, 20));
    EXPECT_TRUE(stored);
    EXPECT_FALSE(sectionRemoved);
    EXPECT_EQ(f.column("select del from manews where nid=?", gone), 1);
    EXPECT_EQ(f.list->_sectionDataListCountAtIndexPath(0), 2);
    EXPECT_EQ(f.table->numberOfRows(0), 2);
    EXPECT_EQ(f.table->storeChangeCount(), changesBefore + 1) << "one splice, no reload";
    auto last = f.cell(RBIndexPath::make(1, 0));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->cornerType(), 2) << "the new last row has its bottom corners";
    EXPECT_EQ(last->cornerView()->roundingCorners(), 4u | 8u);
    EXPECT_TRUE(last->bottomLine()->isHidden());
    EXPECT_TRUE(f.rows->userInteractionEnabled());
}

TEST(RBSCListRowActions, RemovingFirstAndOnlyRowsFixCornersAndSections) {
    ShownFeedList f("rows-delete-rows", 30, 3);
    f.open();
    const long sections = f.list->dataSourceCount();
    // Row 0 of 3, then row 0 of 2: the rest moves up, first and then alone.
    EXPECT_EQ(f.actions->_deleteTableViewRow(RBIndexPath::make(0, 1)), 1);
    EXPECT_EQ(f.cell(RBIndexPath::make(0, 1))->cornerType(), 1);
    EXPECT_EQ(f.actions->_deleteTableViewRow(RBIndexPath::make(0, 1)), 1);
    EXPECT_EQ(f.cell(RBIndexPath::make(0, 1))->cornerType(), 3);
    // The only row takes its section with it.
    EXPECT_EQ(f.actions->_deleteTableViewRow(RBIndexPath::make(0, 1)), 2);
    EXPECT_EQ(f.list->dataSourceCount(), sections - 1);
    EXPECT_EQ(f.table->numberOfSections(), sections - 1);
    EXPECT_EQ(f.actions->_deleteTableViewRow(RBIndexPath::make(7, 0)), 0) << "no such row";
}

TEST(RBSCListRowActions, BurnCheckedRemovalTakesOnlyOpenedUnstarredArticles) {
    ShownFeedList f("rows-burn", 30, 3);
    f.open();
    const auto at = RBIndexPath::make(0, 0);
    bool called = false, done = true;
    f.actions->_removeTableView(false, at, true, nullptr, [&](const QXEModelPtr&, RBIndexPath, bool, bool ok) {
        called = true;
        done = ok;
    });
    EXPECT_TRUE(called) << "an unopened article answers at once";
    EXPECT_FALSE(done);
    EXPECT_EQ(f.list->_sectionDataListCountAtIndexPath(0), 3);
    EXPECT_EQ(f.column("select del from manews where nid=?", f.nid(at)), 0);
}

TEST(RBSCListRowActions, AMenuDeleteLaterFindsItsArticleAgainOrSkipsARowThatWent) {
    ShownFeedList f("rows-menu-delete", 30, 3);
    f.open();
    // The article of row 2 moves to row 1 before the delay ends.
    const std::int64_t target = f.nid(RBIndexPath::make(2, 0));
    EXPECT_TRUE(f.actions->contextMenu("del", RBIndexPath::make(2, 0), false));
    EXPECT_EQ(f.actions->_deleteTableViewRow(RBIndexPath::make(0, 0)), 1);
    const std::int64_t kept = f.nid(RBIndexPath::make(0, 0));
    ASSERT_TRUE(test::waitFor([&] { return f.column("select del from manews where nid=?", target) == 1; }, 20));
    ASSERT_TRUE(test::waitFor([&] { return f.list->_sectionDataListCountAtIndexPath(0) == 1; }, 20));
    EXPECT_EQ(f.nid(RBIndexPath::make(0, 0)), kept) << "the right row went";

    // A row that is gone when the delay ends is left alone.
    const auto first = RBIndexPath::make(0, 1);
    const std::int64_t vanished = f.nid(first);
    EXPECT_TRUE(f.actions->contextMenu("del", first, false));
    EXPECT_EQ(f.actions->_deleteTableViewRow(first), 1);
    bool marker = false;
    f.actions->contextMenu("mark", RBIndexPath::make(0, 2), false);  // a later step to wait on
    pf::DispatchQueue::main()->after(RBSCListRowActions::kMenuDeleteDelay + 0.5, [&] { marker = true; });
    ASSERT_TRUE(test::waitFor([&] { return marker && f.rows->userInteractionEnabled(); }, 20));
    EXPECT_EQ(f.column("select del from manews where nid=?", vanished), 0);
    // Any other identifier does nothing and still answers true.
    EXPECT_TRUE(f.actions->contextMenu("gallery", first, false));
}

TEST(RBSCListRowActions, KeysActOnTheSelectedRowAndStepThroughTheList) {
    ShownFeedList f("rows-keys", 30, 3);
    f.open();
    EXPECT_FALSE(f.actions->keyPressed("s", false)) << "no row selected";
    EXPECT_TRUE(f.actions->keyPressed("j", false));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), RBIndexPath::make(0, 0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.actions->keyPressed("j", false));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), RBIndexPath::make(0, 1)) << "j crosses into the next group";
    EXPECT_TRUE(f.actions->keyPressed("k", false));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), RBIndexPath::make(2, 0));

    const std::int64_t nid = f.nid(RBIndexPath::make(2, 0));
    EXPECT_TRUE(f.actions->keyPressed("s", false));
    ASSERT_TRUE(test::waitFor([&] { return f.column("select liked from manews where nid=?", nid) == 1; }, 20));
    ASSERT_TRUE(test::waitFor([&] { return f.rows->userInteractionEnabled(); }, 20));
    EXPECT_TRUE(f.actions->keyPressed("m", false));
    ASSERT_TRUE(test::waitFor([&] { return f.column("select readed from manews where nid=?", nid) == 1; }, 20));

    QXEModelPtr opened;
    f.rows->openArticle = [&](const QXEModelPtr& a, bool) { opened = a; };
    EXPECT_TRUE(f.actions->keyPressed("Return", false));
    ASSERT_TRUE(opened);
    EXPECT_EQ(articleNid(*opened).value_or(-1), nid);
    EXPECT_FALSE(f.actions->keyPressed("x", false));
}

}  // namespace lunvex::ui
