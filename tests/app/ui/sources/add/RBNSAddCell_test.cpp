// ctest-labels: unit
#include "app/ui/sources/add/RBNSAddCell.h"

#include <gtest/gtest.h>

#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "app/ui/images/RBImageView.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "ui/test/UITest.h"

namespace lunvex {
namespace {

using ui::RBNSAddCell;
using ui::RBNSAddKeywordCell;
using ui::RBNSAddMenuCell;

TEST(RBNSAddCells, HeightsStylesAndIndicators) {
    EXPECT_EQ(RBNSAddMenuCell::DefaultHeight(), 74.0);
    EXPECT_EQ(RBNSAddKeywordCell::DefaultHeight(), 70.0);
    EXPECT_EQ(RBNSAddCell::DefaultHeight(), 70.0);
    pf::ui::test::startHeadless();
    EXPECT_EQ(RBNSAddCell().headerImageCas(), "rulavatarimg");
    EXPECT_TRUE(RBNSAddMenuCell().headerImageCas().empty());
    EXPECT_TRUE(RBNSAddKeywordCell().headerImageCas().empty());
    EXPECT_EQ(RBNSAddCell::indicatorImageName(true), "wr_forward_btn_normal_rtl");
    EXPECT_EQ(RBNSAddCell::indicatorImageName(false), "wr_forward_btn_normal_min");
    EXPECT_EQ(RBNSAddMenuCell().reuseIdentifier(), "RBNSAddMenuCell");
}

TEST(RBNSAddCells, TitlePositionsFollowTheTextsOnlyInTheBaseCell) {
    struct Case {
        bool sub, title;
        double titleCenter, subCenter, trailing;
    } cases[] = {{true, true, 12, -12, 20}, {true, false, 12, 0, 20}, {false, true, 0, -12, 40}, {false, false, 0, -12, 40}};
    for (const auto& c : cases) {
        auto p = RBNSAddCell::autoSetTitlePostions(c.sub, c.title);
        EXPECT_EQ(p.titleCenter, c.titleCenter);
        EXPECT_EQ(p.subTitleCenter, c.subCenter);
        EXPECT_EQ(p.titleTrailing, c.trailing);
    }
    pf::ui::test::startHeadless();
    auto withSub = AddOptionFromWebUrl("https://a.example/", "A", "sub");
    RBNSAddCell base;
    base.setAdpter(withSub);
    EXPECT_EQ(base.titlePositions().titleCenter, 12);
    RBNSAddKeywordCell keyword;
    keyword.setAdpter(withSub);
    EXPECT_EQ(keyword.titlePositions().titleCenter, 0);  // where the layout puts it
}

TEST(RBNSAddCells, TheTrailShowsTheAddButtonOnlyForRowsNotYetSubscribed) {
    pf::ui::test::startHeadless();
    auto option = AddOptionFromWebUrl("https://t.example/", "T", "https://t.example/");
    RBNSAddCell cell;
    int added = 0;
    cell.addActionBlock = [&](RBNSAddCell&) { ++added; };
    cell.setAdpter(option);
    EXPECT_FALSE(cell.addButton().isHidden());
    EXPECT_TRUE(cell.indicatorImageView().isHidden());
    cell.addButton().sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(added, 1);
    option->setIsSubscribed(true);
    cell.mainUpRunStyle();
    EXPECT_TRUE(cell.addButton().isHidden());
    EXPECT_TRUE(cell.indicatorImageView().isHidden());
    option->setIsSubscribed(false);
    cell.setEditing(true);
    EXPECT_TRUE(cell.addButton().isHidden());
    cell.setEditing(false);
    EXPECT_FALSE(cell.addButton().isHidden());

    // The keyword cell has an arrow, and its subtitle hides while editing.
    RBNSAddKeywordCell keyword;
    keyword.setAdpter(option);
    EXPECT_TRUE(keyword.addButton().isHidden());
    EXPECT_FALSE(keyword.indicatorImageView().isHidden());
    keyword.setEditing(true);
    EXPECT_TRUE(keyword.subTitleLabel().isHidden());
    keyword.setEditing(false);
    EXPECT_FALSE(keyword.subTitleLabel().isHidden());
    RBNSAddMenuCell menu;
    menu.setAdpter(option);
    menu.setEditing(true);
    EXPECT_FALSE(menu.subTitleLabel().isHidden());
}

TEST(RBNSAddCells, TheCandidateIsThePlainCellsRowReadWhenAsked) {
    pf::ui::test::startHeadless();
    auto option = AddOptionFromWebUrl("https://r.example/feed", "R", "A subtitle");
    option->headerImageUrl = "https://r.example/icon.png";
    RBNSAddCell cell;
    cell.setAdpter(option);
    ui::RBNormalCell& plain = cell;
    ASSERT_TRUE(plain.getAdpter());
    EXPECT_EQ(cell.row(), plain.getAdpter());
    EXPECT_EQ(cell.row()->option(), option);
    EXPECT_EQ(plain.titleLabel().text(), "R");
    EXPECT_EQ(cell.subTitleLabel().text(), "A subtitle");
    EXPECT_EQ(plain.headerImageUrl(), "https://r.example/icon.png");
    EXPECT_EQ(ui::rowStyleClass(plain.headerImageBackView()), "rulavatarimg");
    EXPECT_EQ(ui::rowStyleClass(plain.titleLabel()), "rultitle");
    EXPECT_EQ(ui::rowStyleClass(cell), "ruvcell");

    // The row answers the candidate as it is now; binding it again restyles.
    option->setIsSubscribed(true);
    EXPECT_TRUE(cell.row()->isSubscribed());
    cell.updateCas();
    EXPECT_EQ(ui::rowStyleClass(plain.titleLabel()), "rulDistitle");
    EXPECT_TRUE(cell.addButton().isHidden());

    // No icon address: none; no candidate: no row and empty texts.
    option->headerImageUrl.clear();
    EXPECT_FALSE(cell.row()->headerImageUrl());
    cell.setAdpter(nullptr);
    EXPECT_FALSE(plain.getAdpter());
    EXPECT_TRUE(plain.titleLabel().text().empty());
    EXPECT_TRUE(cell.subTitleLabel().text().empty());
    EXPECT_FALSE(RBNSAddMenuCell().headerImageBackView().hasStyleClass("rulavatarimg"));
}

}  // namespace
}  // namespace lunvex
