// ctest-labels: unit
#include "app/ui/articles/cells/RBListSectionTop.h"

#include <gtest/gtest.h>

#include "../../../sources/manager/SourceManagerTestSupport.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/cells/RBRssSourceAdapter.h"

namespace lunvex::ui {

using namespace lunvex::source_manager_test;

namespace section_top_test {

struct Block {
    Fixture fx{freshHome("section-top")};
    RBSourceItemPtr feed;
    RBListModelPtr model = RBListModel::make();
    Block() {
        const auto rid = addFeed(fx.news, "https://top.example/feed");
        fx.mg->loadDataFromDB(true, false);
        feed = fx.mg->getSourceItemFromRSSRId(rid);
        model->setSource(feed);
    }
};

}  // namespace section_top_test

using namespace section_top_test;

TEST(RBListSectionTop, BindingShowsTheFeedOnATopRoundedCardKeptAtEightPoints) {
    Block b;
    ASSERT_TRUE(b.feed);
    auto cell = std::make_shared<RBListSectionTop>();
    EXPECT_EQ(RBListSectionTop::DefaultHeight(), 56);
    EXPECT_EQ(cell->reuseIdentifier(), "RBListSectionTop");
    for (int i = 0; i < 3; ++i) cell->setAdpter(b.model);
    EXPECT_EQ(cell->refreshCount(), 1) << "the block shown already is not rebuilt";
    EXPECT_EQ(cell->titleLabel().text(), b.feed->title());
    EXPECT_EQ(cell->backgroundCornerView()->roundingCorners(), 1u | 2u);
    EXPECT_EQ(cell->backgroundCornerViewLeadingConstraint(), 8);
    EXPECT_EQ(cell->backgroundCornerViewTrailingConstraint(), 8);
    EXPECT_EQ(cell->avatarName(), b.feed->headerImageUrl().value_or("def_avater"));
    ASSERT_TRUE(cell->innerAdpter());
    EXPECT_EQ(cell->innerAdpter()->source(), RBRssPtr(b.feed));

    cell->setFrame(pf::makeRect(0, 0, 400, 56));
    cell->layoutSubviews();
    EXPECT_EQ(cell->backgroundCornerView()->frame(), pf::makeRect(8, 0, 384, 56));

    // Another block: the same adapter follows the other feed.
    auto adapter = cell->innerAdpter();
    auto other = RBListModel::make();
    cell->setAdpter(other);
    EXPECT_EQ(cell->innerAdpter(), adapter);
    EXPECT_EQ(cell->refreshCount(), 2);
}

TEST(RBListSectionTop, ANewlyMadeRowFollowsItsFeedsTitleAtOnce) {
    Block b;
    auto cell = std::make_shared<RBListSectionTop>();
    cell->setAdpter(b.model);
    const std::string before = cell->titleLabel().text();
    b.feed->item()->setRemarks(std::string("Renamed feed"));
    b.feed->setChangedSelectorStr(std::string("remarks"));
    ASSERT_NE(b.feed->title(), before);
    ASSERT_TRUE(test::waitFor([&] { return cell->titleLabel().text() == b.feed->title(); }, 20));
}

}  // namespace lunvex::ui
