// ctest-labels: unit
#include "app/ui/sources/cells/RBSourceCell.h"

#include <gtest/gtest.h>

#include "app/sources/manager/RBRSSheaderItem.h"
#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/sources/cells/RBSourceSelectCell.h"
#include "app/ui/views/RBbadgeView.h"
#include "tests/app/ui/sources/cells/SourceCellsTestSupport.h"

namespace lunvex::ui {

using namespace lunvex::test;

TEST(RBSourceCellBadge, HomeFeedsShowArrowOrBadgeOthersNeither) {
    struct Case {
        const char* name;
        bool session;
        std::int64_t badge;
        bool arrow, button;
        std::int64_t shown;
        double trailing;
    };
    const Case cases[] = {
        {"home feed, nothing new", true, 0, true, true, 0, 48},
        {"home feed, 5 new", true, 5, false, true, 5, 48},
        {"feed off the home list", false, 5, false, false, 5, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto feed = std::make_shared<FakeFeed>();
        feed->session = c.session, feed->badge = c.badge;
        auto cell = std::make_shared<RBSourceCell>();
        cell->setShowBadge(true);
        cell->setAdpter(feed);
        EXPECT_EQ(!cell->indicatorImageView().isHidden(), c.arrow);
        EXPECT_EQ(!cell->badgeViewTopButton().isHidden(), c.button);
        EXPECT_EQ(cell->badgeView().badgeValue(), c.shown);
        EXPECT_EQ(cell->titleTrailing(), c.trailing);
    }
    // A folder never shows a badge or an arrow, whatever showBadge says.
    auto folder = std::make_shared<FakeFolder>();
    auto cell = std::make_shared<RBSourceCell>();
    cell->setShowBadge(true);
    cell->setAdpter(folder);
    EXPECT_EQ(cell->badgeView().badgeValue(), 0);
    EXPECT_TRUE(cell->indicatorImageView().isHidden());
    // Hidden right views hide everything.
    auto feed = std::make_shared<FakeFeed>();
    feed->session = true;
    auto hidden = std::make_shared<RBSourceCell>();
    hidden->setAdpter(feed);
    hidden->setRightViewsVisiable(false);
    EXPECT_TRUE(hidden->indicatorImageView().isHidden());
    EXPECT_TRUE(hidden->badgeViewTopButton().isHidden());
}

TEST(RBSourceCellLive, ChangesUpdateWhatTheirKeyNamesAndOnlyForTheShownSource) {
    auto first = std::make_shared<FakeFeed>();
    auto second = std::make_shared<FakeFeed>();
    second->titleText = "Second";
    auto cell = std::make_shared<RBSourceCell>();
    cell->setShowBadge(true);
    cell->setAdpter(first);
    first->titleText = "Renamed";
    first->badge = 7;
    first->signal("title");
    first->signal("nextCount");
    drainMain();
    EXPECT_EQ(cell->titleLabel().text(), "Renamed");
    EXPECT_EQ(cell->badgeView().badgeValue(), 7);
    const int images = cell->headerImageUpdates();
    first->signal("icon");
    drainMain();
    EXPECT_EQ(cell->headerImageUpdates(), images + 1);

    // Reused for another source: the old one's changes do nothing.
    cell->setAdpter(second);
    first->titleText = "Stale";
    first->signal("title");
    drainMain();
    EXPECT_EQ(cell->titleLabel().text(), "Second");
    EXPECT_FALSE(first->hasObservers("changedSelectorStr"));
}

TEST(RBSourceCellRows, HeaderRowsShowWithoutObservationAndTheLastRowLineIsFullWidth) {
    auto header = RBRSSheaderItem::RSSSourceHeaderItems().front();
    auto cell = std::make_shared<RBSourceCell>();
    cell->setAdpter(header);
    EXPECT_EQ(cell->titleLabel().text(), header->title());
    EXPECT_EQ(cell->getRssSource(), nullptr);
    EXPECT_EQ(cell->headerImageUrl(), std::optional<std::string>("assets://cellheader_add_source"));
    cell->updateEndCell(true);
    EXPECT_EQ(cell->lineInset(), 0);
    cell->updateEndCell(false);
    EXPECT_EQ(cell->lineInset(), RBSourceCell::kDefaultLineInset) << "a reuse in the middle restores the inset";
}

TEST(RBSourceCellMenu, TheAdapterIsMadeOnceAndDroppedWhenItsMenuGoes) {
    auto feed = std::make_shared<FakeFeed>();
    auto cell = std::make_shared<RBSourceCell>();
    cell->setAdpter(feed);
    auto adapter = cell->itemAdapter();
    EXPECT_EQ(cell->itemAdapter(), adapter);
    EXPECT_EQ(adapter->getCellData(), feed);
    EXPECT_EQ(adapter->getCell(), cell);
    adapter->dismissed();
    EXPECT_FALSE(cell->hasItemAdapter());
    EXPECT_NE(cell->itemAdapter(), adapter);
}

TEST(RBSourceCellBadgeTap, TheBlockHearsTheCell) {
    auto cell = std::make_shared<RBSourceCell>();
    RBSourceCell* tapped = nullptr;
    cell->setTapBadgeBlock([&](RBSourceCell& c) { tapped = &c; });
    cell->hitBadgeButtonAction();
    EXPECT_EQ(tapped, cell.get());
}

TEST(RBSourceSelectCell, CheckBoxFollowsSelectionAndNeverShowsBadge) {
    auto feed = std::make_shared<FakeFeed>();
    feed->session = true, feed->badge = 3;
    auto cell = std::make_shared<RBSourceSelectCell>();
    cell->setShowBadge(true);
    cell->setAdpter(feed);
    EXPECT_EQ(cell->reuseIdentifier(), "RBSourceSelectCell");
    EXPECT_EQ(cell->badgeView().badgeValue(), 0);
    EXPECT_EQ(cell->selectIconName(), "checkbox_cell_icon");
    cell->setCellSelected(true);
    EXPECT_TRUE(cell->dataSelected());
    EXPECT_EQ(cell->selectIconName(), "checkbox_cell_icon_HL");
    cell->updateSelectUI(false);
    EXPECT_EQ(cell->selectIconName(), "checkbox_cell_icon");
}

}  // namespace lunvex::ui
