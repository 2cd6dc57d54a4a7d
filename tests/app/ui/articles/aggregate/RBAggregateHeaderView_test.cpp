// ctest-labels: unit
#include "app/ui/articles/aggregate/RBAggregateHeaderView.h"

#include <gtest/gtest.h>

#include "../list/ArticleListTestSupport.h"
#include "app/ui/articles/rows/RBAggregateMemberRemoval.h"

namespace lunvex::ui {

using namespace lunvex::source_manager_test;

namespace aggregate_header_test {

struct CarouselFolder {
    Fixture fx;
    std::vector<RBSourceItemPtr> feeds;
    RBSourceAggregateItemPtr folder;
    explicit CarouselFolder(const std::string& name) : fx(freshHome(name)) {
        std::vector<std::int64_t> rids;
        for (int i = 0; i < 4; ++i) rids.push_back(addFeed(fx.news, "https://carousel.example/" + std::to_string(i)));
        fx.mg->loadDataFromDB(true, false);
        for (auto rid : rids) feeds.push_back(fx.mg->getSourceItemFromRSSRId(rid));
        folder = fx.mg->createNullSourceAggregateName("Carousel");
        for (int i = 0; i < 3; ++i) folder->addSource(feeds[static_cast<std::size_t>(i)]);
    }
    void report(std::int64_t flag, const RBSourceItemPtr& del) {
        pf::Dictionary info;
        info.set("flag", pf::Value(flag));
        info.set("object", pf::Value(pf::ObjectPtr(folder)));
        if (del) info.set("del", pf::Value(pf::ObjectPtr(del)));
        pf::NotificationCenter::defaultCenter().post(kRBAggregateDeleteItemNotification, nullptr, info);
    }
};

}  // namespace aggregate_header_test

using namespace aggregate_header_test;

TEST(RBAggregateHeaderViewCells, MembersThenTheAddCellAndTapsReachTheHost) {
    CarouselFolder f("carousel-cells");
    auto header = RBAggregateHeaderView::make();
    int reloads = 0;
    header->reloadCarousel = [&] { ++reloads; };
    header->setAdpter(f.folder);
    EXPECT_EQ(header->cellCount(), 4);
    EXPECT_EQ(header->items(), f.folder->frequentReadingfeeds());
    EXPECT_FALSE(header->itemAt(3));
    // Off screen the reload waits.
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(header->needReload());
    header->setInWindow(true);
    EXPECT_EQ(reloads, 1);
    header->willDisplay();
    EXPECT_EQ(reloads, 1);

    struct Heard { RBSourceItemPtr item; bool add, longPress; };
    std::vector<Heard> heard;
    header->selectItem = [&](RBAggregateHeaderView&, const RBSourceItemPtr& item, bool add, bool longPress) {
        heard.push_back({item, add, longPress});
    };
    header->cellTapped(1);
    header->cellLongPressed(1);
    header->cellLongPressed(3);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].item, header->items()[1]);
    EXPECT_FALSE(heard[0].add || heard[0].longPress);
    EXPECT_TRUE(heard[1].longPress);
    EXPECT_TRUE(heard[2].add);
    EXPECT_FALSE(heard[2].longPress);

    // Step buttons: (pages, current) -> (left, right).
    struct Case { long pages, current; bool left, right; };
    for (auto c : {Case{1, 0, false, false}, Case{3, 0, false, true}, Case{3, 1, true, true}, Case{3, 2, true, false}}) {
        auto b = RBAggregateHeaderView::updatePosButton(c.pages, c.current);
        EXPECT_EQ(b.left, c.left) << c.pages << "/" << c.current;
        EXPECT_EQ(b.right, c.right) << c.pages << "/" << c.current;
    }
}

TEST(RBAggregateHeaderViewRemoval, AReportedRemovalDropsTheFeedAndTheClosingReportFollowsMembersAgain) {
    CarouselFolder f("carousel-removal");
    auto header = RBAggregateHeaderView::make();
    header->setInWindow(true);
    header->setAdpter(f.folder);
    auto gone = header->items()[0];

    f.report(1, gone);
    ASSERT_TRUE(test::waitFor([&] { return header->optionFlag() == 1; }, 20));
    // While the removal runs, member changes are not followed.
    f.folder->removeSource(gone);
    test::waitFor([] { return false; }, 0.3);
    EXPECT_EQ(header->cellCount(), 4);
    f.report(2, gone);
    ASSERT_TRUE(test::waitFor([&] { return header->cellCount() == 3; }, 20));
    EXPECT_EQ(header->optionFlag(), 2);
    // The closing report (no feed named) ends it: a later member change shows.
    f.report(0, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return header->optionFlag() == 0; }, 20));
    f.folder->addSource(f.feeds[3]);
    ASSERT_TRUE(test::waitFor([&] { return header->cellCount() == 4; }, 20));

    // A failed removal keeps the feed; reports about another folder are not heard.
    f.report(9, header->items()[0]);
    ASSERT_TRUE(test::waitFor([&] { return header->optionFlag() == 9; }, 20));
    EXPECT_EQ(header->cellCount(), 4);
}

}  // namespace lunvex::ui
