// ctest-labels: unit
#include "app/ui/sources/cells/RBSSCell.h"

#include <gtest/gtest.h>

#include "app/ui/sources/cells/RBCellStyle.h"
#include "app/ui/views/RBbadgeView.h"
#include "tests/app/ui/sources/cells/SourceCellsTestSupport.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

using namespace lunvex::test;

TEST(RBSSCellContent, BindingShowsTheSourceAndALoneTitleIsCentred) {
    auto feed = std::make_shared<FakeFeed>();
    feed->date = "3 minutes ago", feed->badge = 4, feed->quiet = true;
    auto cell = std::make_shared<RBSSCell>();
    cell->setAdpter(feed);
    EXPECT_EQ(cell->titleLabel().text(), "Feed");
    EXPECT_EQ(cell->dateLabel().text(), "3 minutes ago");
    EXPECT_EQ(cell->badgeView().badgeValue(), 4);
    EXPECT_FALSE(cell->doNotDisturbImageView().isHidden());
    EXPECT_EQ(cell->titleCenterY(), 0) << "no subtitle";
    feed->sub = "second line";
    cell->updateSubTile();
    EXPECT_EQ(cell->titleCenterY(), RBSSCell::kTitleCenterYOffset);
}

TEST(RBSSCellStyle, APinnedSourceUsesTheTopStyleUnlessTheListIgnoresPins) {
    auto feed = std::make_shared<FakeFeed>();
    feed->top = true;
    auto home = std::make_shared<RBSSCell>();
    home->setAdpter(feed);
    EXPECT_EQ(rowStyleClass(*home), "ruvtopcell");
    auto folder = std::make_shared<RBSSCell>();
    folder->setIgnorlTopFlag(true);
    folder->setAdpter(feed);
    EXPECT_EQ(rowStyleClass(*folder), "ruvcell");
}

TEST(RBSSCellLive, MemberListChangesRefreshTitleSubtitleAndBadge) {
    auto folder = std::make_shared<FakeFeed>();
    auto cell = std::make_shared<RBSSCell>();
    cell->setAdpter(folder);
    folder->titleText = "Now empty";
    folder->sub = "0 feeds";
    folder->badge = 0;
    folder->signal("removeAllSources");
    drainMain();
    EXPECT_EQ(cell->titleLabel().text(), "Now empty");
    EXPECT_EQ(cell->subTitleLabel().text(), "0 feeds");
    // "flastRead" refreshes the date; "bsession" changes nothing here.
    folder->date = "just now";
    folder->titleText = "Ignored";
    folder->signal("flastRead");
    folder->signal("bsession");
    drainMain();
    EXPECT_EQ(cell->dateLabel().text(), "just now");
    EXPECT_EQ(cell->titleLabel().text(), "Now empty");
    // The icon waits for a later turn of the loop.
    const int images = cell->headerImageUpdates();
    folder->signal("hImageCache");
    drainMain();
    drainMain();
    EXPECT_EQ(cell->headerImageUpdates(), images + 1);
}

TEST(RBSSCellEditActions, CopyPutsTheAddressAndDeleteAsksTheScreen) {
    auto feed = std::make_shared<FakeFeed>();
    auto cell = std::make_shared<RBSSCell>();
    cell->setAdpter(feed);
    cell->copy();
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), feed->url);
    std::optional<pf::ui::IndexPath> asked;
    cell->deleteRowAction = [&](RBSSCell&, pf::ui::IndexPath p) { asked = p; };
    cell->deleteRow();
    EXPECT_FALSE(asked) << "no row yet";
    cell->willDisplayCell({2, 5});
    cell->deleteRow();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->section, 2);
    EXPECT_EQ(asked->row, 5);
    const auto menus = RBSSCell::IOS12ControllerSourceMenus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].second, "cell_s_setting:");
    EXPECT_EQ(menus[1].second, "cell_s_refresh:");
}

}  // namespace lunvex::ui
