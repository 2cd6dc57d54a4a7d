// ctest-labels: unit
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <vector>

#include "TestSupport.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/ListMenu.h"
#include "foundation/notification/NotificationCenter.h"

namespace {
namespace fn_rss_manager_test_detail {

using lunvex::shell::FnRSSManager;

struct Posted {
    std::string name;
    pf::Dictionary info;
    std::chrono::steady_clock::time_point at;
};

class ListCommands : public ::testing::Test {
protected:
    void SetUp() override {
        auto& centre = pf::NotificationCenter::defaultCenter();
        for (const char* name : {lunvex::shell::kListRefreshMainNotification,
                                 lunvex::shell::kListRefreshSourceNotification, lunvex::shell::kListGotoNotification})
            tokens_.push_back(centre.addObserver(name, nullptr, nullptr, [this](const pf::Notification& n) {
                posted.push_back({n.name, n.userInfo, std::chrono::steady_clock::now()});
            }));
    }
    void TearDown() override {
        for (auto t : tokens_) pf::NotificationCenter::defaultCenter().removeObserver(t);
    }
    static std::int64_t value(const Posted& p, const std::string& key) {
        const pf::Value* v = p.info.find(key);
        return v ? v->integerValue() : -1;
    }
    std::vector<Posted> posted;

private:
    std::vector<pf::NotificationCenter::Token> tokens_;
};

TEST_F(ListCommands, EachCommandPostsItsNotification) {
    FnRSSManager fn;
    EXPECT_TRUE(fn.reMenuActionHandle(pf::Value(std::string("menu_refreshAction"))));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, lunvex::shell::kListRefreshSourceNotification);
    EXPECT_TRUE(posted[0].info.empty());
    const std::vector<std::pair<std::string, std::string>> gotos = {{"menu_list_goto_top_action", "top"},
                                                                     {"menu_list_goto_bottom_action", "bottom"},
                                                                     {"menu_list_goto_begin_action", "begin"},
                                                                     {"menu_list_goto_end_action", "end"}};
    for (const auto& [command, key] : gotos) {
        posted.clear();
        EXPECT_TRUE(fn.reMenuActionHandle(pf::Value(command)));
        ASSERT_EQ(posted.size(), 1u) << command;
        EXPECT_EQ(posted[0].name, lunvex::shell::kListGotoNotification);
        EXPECT_EQ(posted[0].info.size(), 1u);
        EXPECT_EQ(value(posted[0], key), 1) << command;
    }
    // Another function's command, or no string at all: offered on.
    posted.clear();
    EXPECT_FALSE(fn.reMenuActionHandle(pf::Value(std::string("menu_other_action"))));
    EXPECT_FALSE(fn.reMenuActionHandle(pf::Value(std::int64_t(3))));
    EXPECT_FALSE(fn.reMenuActionHandle(pf::Value()));
    EXPECT_TRUE(posted.empty());
}

TEST_F(ListCommands, HomeRefreshStartedPostsOneThenZero) {
    FnRSSManager fn;
    std::function<void()> done;
    fn.setHomeRefresh([&](std::function<void()> d) {
        done = std::move(d);
        return true;
    });
    EXPECT_TRUE(fn.reMenuActionHandle(pf::Value(std::string("menu_refreshHomeAction"))));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(value(posted[0], "state"), 1);
    ASSERT_TRUE(done);
    done();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(value(posted[1], "state"), 0);
}

TEST_F(ListCommands, RefusedHomeRefreshPostsOnlyZeroTwoSecondsLater) {
    FnRSSManager fn;  // no source manager yet: every home refresh is refused
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(fn.reMenuActionHandle(pf::Value(std::string("menu_refreshHomeAction"))));
    EXPECT_TRUE(posted.empty());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !posted.empty(); }, 5));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(value(posted[0], "state"), 0);
    EXPECT_GE(posted[0].at - start, std::chrono::milliseconds(1900));
}

TEST_F(ListCommands, BeforeTheSourceManagerIsMadeItsHooksRefuseWithoutMakingIt) {
    FnRSSManager fn;
    fn.useSourceManager();
    ASSERT_TRUE(fn.backgroundHooks().backgroundFetchFeedsBlock);
    ASSERT_TRUE(fn.backgroundHooks().cancelBackgroundFetch);
    std::vector<std::pair<bool, bool>> ends;
    fn.performFetch([] { return false; }, [&](bool noData, bool finished) { ends.emplace_back(noData, finished); });
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(true, false)) << "no source manager: nothing refreshed, not finished";
    fn.backgroundHooks().cancelBackgroundFetch();
    fn.backgroundHooks().forceCleanBackgroundFetch();
    fn.APP_TO_BACKGROUND();
    fn.APP_TO_TERMINATE();
    EXPECT_FALSE(fn.sourceManagerReady());

    // The home refresh is refused as before: the end is heard 2 s later.
    EXPECT_TRUE(fn.reMenuActionHandle(pf::Value(std::string("menu_refreshHomeAction"))));
    EXPECT_TRUE(posted.empty());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !posted.empty(); }, 5));
    EXPECT_EQ(value(posted[0], "state"), 0);
}

TEST(ListMenuTable, EveryCommandHasAnAcceleratorAndListCommandsTheirTarget) {
    int listCommands = 0;
    for (const auto& c : lunvex::shell::menuCommandTable()) {
        EXPECT_FALSE(c.accelerator.empty()) << c.title;
        if (c.action == "app.list-command") {
            ++listCommands;
            EXPECT_FALSE(c.propertyList.empty()) << c.title;
        }
    }
    EXPECT_EQ(listCommands, 11);
    for (const char* key : {"previous", "next", "menu", "favourite", "delete"}) {
        const auto& table = lunvex::shell::menuCommandTable();
        EXPECT_EQ(std::count_if(table.begin(), table.end(),
                                [&](const auto& c) { return lunvex::shell::readerKeyForPropertyList(c.propertyList) == key; }),
                  1)
            << key;
    }
    EXPECT_EQ(lunvex::shell::readerKeyForPropertyList("menu_list_goto_top_action"), "");
}

}  // namespace fn_rss_manager_test_detail
}  // namespace
