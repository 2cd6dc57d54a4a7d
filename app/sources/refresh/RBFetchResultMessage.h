#pragma once
// What the user learns after a refresh that brought new articles: a toast
// while the application is active (timer and manual refreshes), else a desktop
// notification with the badge raised by the new articles. The texts are pure
// functions; the outlet is the application's side (the shell's toasts and
// notifications) and is called on the main queue only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex {

// Message types: 0 background fetch, 1 timer refresh, any other manual refresh.
struct RBFetchResultTexts {
    std::string title;
    std::string body;
    std::string action;
};

// The title and action of the type and the body for updateItems feeds and
// added articles; reportedTitle counts only when it has a character.
RBFetchResultTexts fetchResultTexts(const std::optional<std::string>& reportedTitle, std::int64_t type,
                                    std::int64_t updateItems, std::uint64_t added);

// The notification's user info: "applicationIconBadgeNumber", "title", "body"
// and "userInfo" holding "action".
pf::Dictionary fetchResultNotification(const RBFetchResultTexts& texts, std::int64_t badgeNumber,
                                       std::uint64_t added);

class RBFetchResultOutlet {
public:
    virtual ~RBFetchResultOutlet() = default;
    virtual bool applicationIsActive() const = 0;
    virtual std::int64_t applicationIconBadgeNumber() const = 0;
    // The in-app toast (text, image name, sub-text).
    virtual void showToast(const std::string& text, const std::string& imageName, const std::string& subText) = 0;
    // The local notification and badge, as the user's switches allow.
    virtual void appNotiArticleInfo(const pf::Dictionary& info) = 0;
};

// The outlet the shell installs (none until it does: messages are dropped).
void setFetchResultOutlet(std::shared_ptr<RBFetchResultOutlet> outlet);
std::shared_ptr<RBFetchResultOutlet> fetchResultOutlet();

// Returns at once; the toast or notification follows on the main queue.
// items (sources run) is not shown.
void popFetchResultMessageNotes(const std::optional<std::string>& reportedTitle, std::int64_t type, std::int64_t items,
                                std::int64_t updateItems, std::uint64_t added);

}  // namespace lunvex
