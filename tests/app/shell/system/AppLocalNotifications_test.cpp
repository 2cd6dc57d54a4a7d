// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/shell/system/AppLocalNotifications.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"

namespace {
namespace app_local_notifications_test_detail {

using lunvex::shell::AppLocalNotifications;

struct Notifications : ::testing::Test {
    std::vector<AppLocalNotifications::Shown> shown;
    AppLocalNotifications notis{[this](const AppLocalNotifications::Shown& n) { shown.push_back(n); }};
    void switches(bool show, bool badge) {
        auto d = pf::UserDefaults::standard();
        d->setBool(show, "kBackgroundFetchNoti");
        d->setBool(badge, "kBackgroundFetchNotiBadge");
    }
    void TearDown() override {
        for (const char* k : {"kBackgroundFetchNoti", "kBackgroundFetchNotiBadge"})
            pf::UserDefaults::standard()->removeObjectForKey(k);
    }
    static pf::Dictionary request(std::optional<std::string> title, std::optional<std::string> body, std::int64_t badge) {
        pf::Dictionary r;
        if (title) r.set("title", pf::Value(*title));
        if (body) r.set("body", pf::Value(*body));
        r.set("applicationIconBadgeNumber", pf::Value(badge));
        return r;
    }
};

TEST_F(Notifications, SwitchesDecideWhatIsShownAndCounted) {
    struct Case {
        bool show, badge;
        std::int64_t count;
        std::size_t shown;
        std::int64_t kept;
    } cases[] = {{false, true, 3, 0, 3}, {true, false, 3, 1, 0}, {true, true, 0, 1, 0}, {true, true, 4, 1, 4}};
    for (const auto& c : cases) {
        shown.clear();
        notis.clearBadge();
        switches(c.show, c.badge);
        notis.appNotiArticleInfo(request("New", "3 articles", c.count));
        EXPECT_EQ(shown.size(), c.shown) << c.show << c.badge << c.count;
        EXPECT_EQ(notis.applicationIconBadgeNumber(), c.kept) << c.show << c.badge << c.count;
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].badge, c.badge ? c.count : 0);
        }
    }
}

TEST_F(Notifications, EmptyTitleUsesTheNameAndNoBodyShowsNothing) {
    switches(true, true);
    notis.appNotiArticleInfo(request("", "body", 0));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, AppLocalNotifications::displayName());
    ASSERT_NE(shown[0].userInfo.find("action"), nullptr);
    EXPECT_EQ(shown[0].userInfo.find("action")->asString(), "default");
    notis.appNotiArticleInfo(request("t", std::nullopt, 2));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(notis.applicationIconBadgeNumber(), 2);
    // Opened from the background the badge stays; in front it clears.
    notis.openNotification(shown[0].identifier, false);
    EXPECT_EQ(notis.applicationIconBadgeNumber(), 2);
    notis.openNotification(shown[0].identifier, true);
    EXPECT_EQ(notis.applicationIconBadgeNumber(), 0);
}

TEST_F(Notifications, TheRefreshNotificationCarriesTheRequest) {
    switches(true, false);
    notis.observe();
    pf::Dictionary info;
    info.set("notis", pf::Value(request("From refresh", "b", 0)));
    pf::NotificationCenter::defaultCenter().post(lunvex::shell::kAppFetchFeedsLocalNotisNotification, nullptr, info);
    pf::Dictionary wrong;
    wrong.set("notis", pf::Value(std::string("not a dictionary")));
    pf::NotificationCenter::defaultCenter().post(lunvex::shell::kAppFetchFeedsLocalNotisNotification, nullptr, wrong);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "From refresh");
}

}  // namespace app_local_notifications_test_detail
}  // namespace
