// ctest-labels: unit
#include "app/shell/system/AppFetchResultOutlet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "foundation/defaults/UserDefaults.h"

namespace {
namespace app_fetch_result_outlet_test_detail {

using lunvex::shell::AppFetchResultOutlet;
using lunvex::shell::AppLocalNotifications;

struct FetchResults : ::testing::Test {
    struct Toast {
        std::string text, image, subText;
    };
    std::vector<AppLocalNotifications::Shown> shown;
    std::vector<Toast> toasts;
    AppLocalNotifications notis{[this](const AppLocalNotifications::Shown& n) { shown.push_back(n); }};
    std::atomic<bool> active{true};
    void SetUp() override {
        auto d = pf::UserDefaults::standard();
        d->setBool(true, "kBackgroundFetchNoti");
        d->setBool(true, "kBackgroundFetchNotiBadge");
        lunvex::setFetchResultOutlet(std::make_shared<AppFetchResultOutlet>(
            notis, [this] { return active.load(); },
            [this](const std::string& text, const std::string& image, const std::string& sub) {
                toasts.push_back({text, image, sub});
            }));
    }
    void TearDown() override {
        lunvex::setFetchResultOutlet(nullptr);
        for (const char* k : {"kBackgroundFetchNoti", "kBackgroundFetchNotiBadge"})
            pf::UserDefaults::standard()->removeObjectForKey(k);
    }
    // One result message, waited for until the main queue has shown it.
    void pop(std::int64_t type, std::int64_t updated, std::uint64_t added, std::optional<std::string> title = {}) {
        const auto before = shown.size() + toasts.size();
        lunvex::popFetchResultMessageNotes(title, type, 9, updated, added);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return shown.size() + toasts.size() > before; }));
    }
};

TEST_F(FetchResults, ATimerResultToastsWhileActiveAndEveryOtherCasePostsANotificationThatRaisesTheBadge) {
    pop(1, 1, 1, std::string("Daily"));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(toasts[0].text, "Feed [Daily] update, add an articles");
    EXPECT_EQ(toasts[0].image, "aboutIcon");
    EXPECT_EQ(toasts[0].subText, "Automatic Update");
    EXPECT_EQ(notis.applicationIconBadgeNumber(), 0);

    // A background fetch while active: a notification, not a toast.
    pop(0, 3, 5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(shown[0].title, "Feeds updates");
    EXPECT_EQ(shown[0].body, "A total of 3 feed updates, add 5 articles");
    EXPECT_EQ(shown[0].badge, 5);
    EXPECT_EQ(notis.applicationIconBadgeNumber(), 5);

    // A timer result while no window is in front: type 1's title and action; the badge grows.
    active = false;
    pop(1, 1, 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "Automatic Update");
    EXPECT_EQ(shown[1].userInfo.get("action").asString(), "autoupdate");
    EXPECT_EQ(notis.applicationIconBadgeNumber(), 7);
}

}  // namespace app_fetch_result_outlet_test_detail
}  // namespace
