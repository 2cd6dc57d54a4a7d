#include "app/shell/system/AppFetchResultOutlet.h"

#include "app/ui/framework/feedback/ZToastView.h"
#include "app/ui/framework/theme/ThemeIcons.h"

namespace lunvex::shell {

AppFetchResultOutlet::AppFetchResultOutlet(AppLocalNotifications& notifications, std::function<bool()> isActive,
                                           Toast toast)
    : notifications_(notifications), isActive_(std::move(isActive)), toast_(std::move(toast)) {}

void AppFetchResultOutlet::showToast(const std::string& text, const std::string& imageName,
                                     const std::string& subText) {
    if (toast_) return toast_(text, imageName, subText);
    // The icon is optional: a toast without it still says what came.
    auto image = ui::ThemeIcons::image(imageName);
    ui::QXMessagePopup::gText(text, image.isNull() ? std::nullopt : std::optional<pf::graphics::Image>(image), subText);
}

}  // namespace lunvex::shell
