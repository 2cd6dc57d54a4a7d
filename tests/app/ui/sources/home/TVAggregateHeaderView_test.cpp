// ctest-labels: unit
#include "app/ui/sources/home/TVAggregateHeaderView.h"

#include <gtest/gtest.h>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/home/CVCAHCell.h"
#include "tests/app/ui/sources/home/HomeListTestSupport.h"

namespace lunvex::ui {

using lunvex::test::waitFor;

TEST(TVAggregateHeaderView, TilesFollowTheMemberListAndTheSameFolderAgainChangesNothing) {
    home_list_test::HomeList h("home-strip", 4);
    std::vector<RBSourceItemPtr> feeds;
    for (const auto& s : h.list->dataSourceList()) feeds.push_back(std::dynamic_pointer_cast<RBSourceItem>(s));
    std::atomic<bool> made{false};
    RBSourceAggregateItemPtr folder;
    h.fx.mg->createSourceAggregateName("Strip", {feeds[0], feeds[1]}, [&](const RBSourceAggregateItemPtr& a, bool, bool) {
        folder = a;
        made = true;
    });
    ASSERT_TRUE(waitFor([&] { return made.load(); }, 20));
    ASSERT_TRUE(folder);

    auto strip = TVAggregateHeaderView::make();
    bool shown = true;
    strip->inWindow = [&] { return shown; };
    RBSourceItemPtr chosen;
    int choices = 0;
    strip->setSelectItem([&](TVAggregateHeaderView&, const RBSourceItemPtr& feed) {
        chosen = feed;
        ++choices;
    });
    strip->setAdpter(folder);
    EXPECT_EQ(strip->getAdpter(), folder);
    ASSERT_EQ(strip->numberOfItems(), 2);
    ASSERT_TRUE(waitFor([&] { return strip->reloadCount() == 1; }, 20));
    strip->setAdpter(folder);
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(strip->reloadCount(), 1) << "the same folder again";

    auto tile = strip->cellForItem(0);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(waitFor([&] { return tile->uiUpdates() > 0; }, 20));
    EXPECT_EQ(tile->title(), strip->items()[0]->title());
    EXPECT_FALSE(tile->badge()) << "no new articles";
    strip->didSelectItem(0);
    EXPECT_EQ(chosen, strip->items()[0]);
    strip->didSelectItem(1);
    EXPECT_EQ(choices, 1) << "a tile never shown reports nothing";

    // A new member rebuilds the tiles and reloads the strip.
    std::atomic<bool> added{false};
    h.fx.mg->addSourceItems({feeds[2]}, folder, [&](std::int64_t, std::int64_t, std::int64_t, bool) { added = true; });
    ASSERT_TRUE(waitFor([&] { return added.load() && strip->numberOfItems() == 3; }, 20));
    ASSERT_TRUE(waitFor([&] { return strip->reloadCount() == 2; }, 20));

    // Unbound: no tiles; out of a window, no reload is scheduled.
    shown = false;
    strip->setAdpter(nullptr);
    EXPECT_EQ(strip->numberOfItems(), 0);
    EXPECT_FALSE(strip->getAdpter());
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(strip->reloadCount(), 2);
}

}  // namespace lunvex::ui
