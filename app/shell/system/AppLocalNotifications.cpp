#include "app/shell/system/AppLocalNotifications.h"

#include <gio/gio.h>

#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::shell {

namespace app_local_notifications_detail {

void sendOverGio(const AppLocalNotifications::Shown& n) {
    pf::DispatchQueue::main()->async([n] {
        GApplication* app = g_application_get_default();
        if (!app) return;
        GNotification* notification = g_notification_new(n.title.c_str());
        g_notification_set_body(notification, n.body.c_str());
        g_notification_set_default_action_and_target_value(notification, "app.open-notification",
                                                           g_variant_new_string(n.identifier.c_str()));
        g_application_send_notification(app, n.identifier.c_str(), notification);
        g_object_unref(notification);
    });
}

}  // namespace app_local_notifications_detail

AppLocalNotifications::AppLocalNotifications(Sender sender) : sender_(std::move(sender)) {
    if (!sender_) sender_ = app_local_notifications_detail::sendOverGio;
}

AppLocalNotifications::~AppLocalNotifications() {
    if (token_) pf::NotificationCenter::defaultCenter().removeObserver(token_);
}

void AppLocalNotifications::observe() {
    if (token_) return;
    token_ = pf::NotificationCenter::defaultCenter().addObserver(
        kAppFetchFeedsLocalNotisNotification, nullptr, nullptr, [this](const pf::Notification& n) {
            const pf::Value* notis = n.userInfo.find("notis");
            if (notis && notis->isDictionary()) appNotiArticleInfo(notis->asDictionary());
        });
}

void AppLocalNotifications::appNotiArticleInfo(const std::optional<pf::Dictionary>& request) {
    if (!request) return;
    const pf::Value* title = request->find("title");
    const pf::Value* body = request->find("body");
    const pf::Value* info = request->find("userInfo");
    const pf::Value* badge = request->find("applicationIconBadgeNumber");
    const bool hasTitle = title && title->isString();
    const bool hasBody = body && body->isString();
    const bool hasBadge = badge && badge->isNumber();
    if (!hasTitle && !hasBody && !hasBadge) return;
    auto defaults = pf::UserDefaults::standard();
    appNotiArticleTitle(hasTitle ? title->asString() : std::string(),
                        hasBody ? std::optional<std::string>(body->asString()) : std::nullopt,
                        info && info->isDictionary() ? std::optional<pf::Dictionary>(info->asDictionary()) : std::nullopt,
                        hasBadge ? badge->integerValue() : 0, defaults->boolForKey("kBackgroundFetchNotiBadge"),
                        defaults->boolForKey("kBackgroundFetchNoti"));
}

void AppLocalNotifications::appNotiArticleTitle(const std::string& title, const std::optional<std::string>& body,
                                                const std::optional<pf::Dictionary>& userInfo, std::int64_t badge,
                                                bool enableBadge, bool enableNotification) {
    if (enableNotification && body) {
        Shown n;
        gchar* uuid = g_uuid_string_random();
        n.identifier = uuid;
        g_free(uuid);
        n.title = !title.empty() ? title : displayName();
        n.body = *body;
        n.userInfo = userInfo ? *userInfo : pf::Dictionary{{"action", pf::Value("default")}};
        if (badge > 0 && enableBadge) n.badge = badge;
        {
            std::lock_guard g(mutex_);
            userInfos_[n.identifier] = n.userInfo;
        }
        sender_(n);
    }
    if (badge > 0 && enableBadge) badge_ = badge;
}

bool AppLocalNotifications::openNotification(const std::string& identifier, bool applicationActive) {
    {
        std::lock_guard g(mutex_);
        userInfos_.erase(identifier);
    }
    if (applicationActive) badge_ = 0;
    return true;
}

}  // namespace lunvex::shell
