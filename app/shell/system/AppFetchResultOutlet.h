#pragma once
// Where the source manager's refresh results reach the user: a toast while
// a window is in front, else the local notification and the kept badge.
// Called on the main queue only.
#include <functional>
#include <string>

#include "app/shell/system/AppLocalNotifications.h"
#include "app/sources/refresh/RBFetchResultMessage.h"

namespace lunvex::shell {

class AppFetchResultOutlet : public RBFetchResultOutlet {
public:
    using Toast = std::function<void(const std::string& text, const std::string& imageName, const std::string& subText)>;
    // notifications must outlive the outlet; the toast is the screen
    // framework's unless one is given.
    AppFetchResultOutlet(AppLocalNotifications& notifications, std::function<bool()> isActive, Toast toast = {});

    bool applicationIsActive() const override { return isActive_ && isActive_(); }
    std::int64_t applicationIconBadgeNumber() const override { return notifications_.applicationIconBadgeNumber(); }
    void showToast(const std::string& text, const std::string& imageName, const std::string& subText) override;
    void appNotiArticleInfo(const pf::Dictionary& info) override { notifications_.appNotiArticleInfo(info); }

private:
    AppLocalNotifications& notifications_;
    std::function<bool()> isActive_;
    Toast toast_;
};

}  // namespace lunvex::shell
