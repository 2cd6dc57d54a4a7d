// ctest-labels: unit
#include "app/ui/articles/list/RBBaseRefreshTVController.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

namespace base_refresh_test {

struct CountingList : RBBaseRefreshTVController {
    int pre = 0, next = 0, skip = 0;
    void _loadPreMoreAction() override { ++pre; }
    void _loadNextMoreAction() override { ++next; }
    void _loadSkipToEndAction() override {
        ++skip;
        RBBaseRefreshTVController::_loadSkipToEndAction();
    }
};

std::shared_ptr<CountingList> loaded() {
    auto list = std::make_shared<CountingList>();
    list->viewDidLoad();
    return list;
}

std::string filled(const char* key, int n) {
    std::string text = yw::localized(key);
    text.replace(text.find("%@"), 2, std::to_string(n));
    return text;
}

}  // namespace base_refresh_test

using namespace base_refresh_test;

TEST(RBBaseRefreshTexts, CountsAboveZeroReplaceTheStoredTexts) {
    auto list = loaded();
    list->setPreMoreDesc("stored");
    EXPECT_EQ(list->preMoreDesc(), "stored");
    EXPECT_EQ(list->header().subText, "stored");
    list->setPreMoreCount(12);
    EXPECT_EQ(list->preMoreDesc(), filled("%@ more in front", 12));
    EXPECT_EQ(list->header().subText, filled("%@ more in front", 12));
    list->setNextMoreCount(7);
    EXPECT_EQ(list->nextMoreDesc(), filled("%@ more", 7));
}

TEST(RBBaseRefreshPageSizes, KindsOneAndTwoTakeTheFirstPageSize) {
    auto list = loaded();
    struct Case {
        long kind, size;
    };
    for (auto c : {Case{1, list->setPageSize()}, Case{2, list->setPageSize()}, Case{0, list->loadNextPageSize()},
                   Case{3, list->loadNextPageSize()}})
        EXPECT_EQ(list->loadSizeOf(c.kind), c.size) << c.kind;
    EXPECT_EQ(list->loadNextPageSize(), 10);
}

TEST(RBBaseRefreshFooter, ALongPullSkipsToTheEndOnlyWithMoreThanAPageLeft) {
    for (auto [count, skips] : {std::pair<std::int64_t, int>{25, 1}, {10, 0}}) {
        auto list = loaded();
        list->setNextMoreCount(count);
        list->footerPulled(true);
        EXPECT_EQ(list->skip, skips) << count;
        EXPECT_EQ(list->next, 1 - skips) << count;
    }
}

TEST(RBBaseRefreshFooter, EnablingFollowsTheCountAndTheStateItFinds) {
    auto list = loaded();
    ASSERT_TRUE(list->footer().installed);
    // No more data after a refresh with a count of 0.
    list->_beginNextMoreRefresh();
    list->setNextMoreCount(0);
    list->enableNextMoreRefresh(false);
    EXPECT_EQ(list->footer().state, RBRefreshControl::State::NoMoreData);
    // An idle footer stays idle.
    auto idle = loaded();
    idle->enableNextMoreRefresh(false);
    EXPECT_EQ(idle->footer().state, RBRefreshControl::State::Idle);
    // A count above 0 resets the no-more-data footer.
    list->setNextMoreCount(5);
    list->enableNextMoreRefresh(true);
    EXPECT_EQ(list->footer().state, RBRefreshControl::State::Idle);
    EXPECT_TRUE(list->footer().hidden);
    EXPECT_TRUE(test::waitFor([&] { return !list->footer().hidden; }, 20));
}

TEST(RBBaseRefreshHeader, PullsAreCountedAndASecondInstallOnlyEndsTheRefresh) {
    auto list = loaded();
    list->headerPulled();
    EXPECT_EQ(list->headerRefreshCount(), 1);
    EXPECT_TRUE(list->isPreMoreRefreshing());
    list->headerPulled();  // ignored while refreshing
    EXPECT_EQ(list->pre, 1);
    list->_endPreMoreRefresh();
    list->headerPulled();
    EXPECT_EQ(list->headerRefreshCount(), 2);
    list->_enablePreMoreRefresh(true);
    EXPECT_EQ(list->headerRefreshCount(), 2);
    EXPECT_FALSE(list->isPreMoreRefreshing());
}

TEST(RBBaseRefreshEdges, TheTopEdgeWaitsForAnIdleFooterAndTheBottomForAnIdleHeader) {
    auto list = loaded();
    EXPECT_TRUE(list->isNextMoreIdle());
    EXPECT_FALSE(list->isNextMoreRefreshing());
    list->_beginNextMoreRefresh();
    EXPECT_TRUE(list->isNextMoreRefreshing());
    EXPECT_FALSE(list->isNextMoreIdle());
    list->scrolledToTopEdge();
    EXPECT_EQ(list->pre, 0);
    list->_endNextMoreRefresh();
    list->scrolledToTopEdge();
    EXPECT_EQ(list->pre, 1);
    list->scrolledToBottomEdge();  // the header refreshes
    EXPECT_EQ(list->next, 1);
    list->_endPreMoreRefresh();
    list->scrolledToBottomEdge();
    EXPECT_EQ(list->next, 2);
}

}  // namespace lunvex::ui
