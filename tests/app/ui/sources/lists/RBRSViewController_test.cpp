// ctest-labels: unit
#include "app/ui/sources/lists/RBRSViewController.h"

#include <gtest/gtest.h>

#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/sources/cells/RBSourceCell.h"
#include "tests/app/ui/sources/lists/FeedsListTestSupport.h"

namespace lunvex::ui {

using namespace feeds_list_test;
using lunvex::test::waitFor;

namespace feeds_tab_test {

struct RecordingTab : RBRSViewController {
    std::vector<std::string> routes;
    static std::shared_ptr<RecordingTab> make(Environment env) {
        return std::shared_ptr<RecordingTab>(new RecordingTab(std::move(env)));
    }
    void gotoAccountListController() override { routes.push_back("accounts"); }
    using RBRSViewController::RBRSViewController;
};

}  // namespace feeds_tab_test

using namespace feeds_tab_test;

TEST(RBRSViewController, TabIdentityAccountRowAndNoActionsOnHeaderRows) {
    // The list goes with the fixture, before the manager's centre.
    FeedsList f("feeds-tab-rows", {"apple"}, [](RBSourceListEnvironment env) { return RecordingTab::make(env); });
    auto* tab = static_cast<RecordingTab*>(f.list.get());
    EXPECT_EQ(tab->tabBarTitle(), "Feeds");
    EXPECT_EQ(tab->tabBarImage(), "rtabbar_feeds");
    EXPECT_EQ(tab->tabBarSelectedImage(), "rtabbar_feedsHL");
    tab->didSelectRow({0, 2});
    EXPECT_EQ(tab->routes, std::vector<std::string>{"accounts"});
    for (long r = 0; r < 3; ++r) {
        EXPECT_FALSE(tab->canAddToSession({0, r}));
        EXPECT_FALSE(tab->canViewAndDelete({0, r}));
    }
    EXPECT_TRUE(tab->canAddToSession({1, 0}));
    EXPECT_TRUE(tab->canViewAndDelete({1, 0}));
}

TEST(RBRSViewController, TheMenuDeleteEntryAsksTwiceAndDeletesTheFeed) {
    FeedsList f("feeds-tab-delete", {"apple", "Zebra"},
                [](RBSourceListEnvironment env) { return RecordingTab::make(env); });
    auto* tab = static_cast<RecordingTab*>(f.list.get());
    auto& peer = *f.peer;
    auto zebra = f.rowTitled("Zebra");
    ASSERT_TRUE(zebra);
    auto cell = std::make_shared<RBSourceCell>();
    cell->setAdpter(zebra);
    auto adapter = cell->itemAdapter();
    tab->installMenuHandler(*adapter, *tab->indexPathOf(zebra));
    EXPECT_TRUE(adapter->chooseItem("del"));
    ASSERT_EQ(peer.questions, std::vector<std::string>{"Are you sure you want to delete it?"});
    peer.answer(true);
    ASSERT_TRUE(waitFor([&] { return peer.questions.size() == 2; }, 20)) << "the message follows shortly";
    EXPECT_EQ(peer.questions[1], "Delete and unsubscribe from this feed?");
    peer.answer(true);
    ASSERT_TRUE(waitFor([&] { return tab->swipeOption() == 0 && !tab->indexPathOf(zebra); }, 20));
    EXPECT_EQ(tab->rightLetters(), (std::vector<std::string>{kUITableViewIndexSearch, "A"}));
    EXPECT_EQ(tab->itemTotoal(), 1);
}

}  // namespace lunvex::ui
