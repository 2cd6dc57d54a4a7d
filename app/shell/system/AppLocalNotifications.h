#pragma once
// Local notifications for articles a refresh brought while the application
// was not in front, and the icon badge count. Notifications go out through
// GNotification; the desktop shows no icon badge, so the count is kept here
// only. Switches: "kBackgroundFetchNoti" (show) and "kBackgroundFetchNotiBadge"
// (count), NO when absent. Callable from any thread; the request goes to GIO
// on the main queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex::shell {

inline constexpr const char* kAppFetchFeedsLocalNotisNotification = "__QXAPP_APP_FETCH_FEEDS_LOCAL_NOTIS__";

class AppLocalNotifications {
public:
    struct Shown {
        std::string identifier, title, body;
        pf::Dictionary userInfo;
        std::int64_t badge = 0;
    };
    // Where a notification goes (GNotification unless a test puts another).
    using Sender = std::function<void(const Shown& notification)>;

    explicit AppLocalNotifications(Sender sender = {});
    ~AppLocalNotifications();
    AppLocalNotifications(const AppLocalNotifications&) = delete;
    AppLocalNotifications& operator=(const AppLocalNotifications&) = delete;

    // Observes "__QXAPP_APP_FETCH_FEEDS_LOCAL_NOTIS__" ("notis" in its user information).
    void observe();

    void appNotiArticleInfo(const std::optional<pf::Dictionary>& request);
    void appNotiArticleTitle(const std::string& title, const std::optional<std::string>& body,
                             const std::optional<pf::Dictionary>& userInfo, std::int64_t badge, bool enableBadge,
                             bool enableNotification);
    // The user opened a notification (by its identifier); clears the badge when active.
    bool openNotification(const std::string& identifier, bool applicationActive);
    // The background step clears the badge.
    void clearBadge() { badge_ = 0; }

    std::int64_t applicationIconBadgeNumber() const { return badge_; }
    static std::string displayName() { return "Lunvex"; }

private:
    Sender sender_;
    std::atomic<std::int64_t> badge_{0};
    std::uint64_t token_ = 0;
    std::mutex mutex_;
    std::map<std::string, pf::Dictionary> userInfos_;
};

}  // namespace lunvex::shell
