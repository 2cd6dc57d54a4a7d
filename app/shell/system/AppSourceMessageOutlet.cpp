#include "app/shell/system/AppSourceMessageOutlet.h"

#include "app/ui/framework/feedback/ZToastView.h"
#include "app/ui/framework/theme/ThemeIcons.h"

namespace lunvex::shell {

namespace {
std::optional<pf::graphics::Image> present(pf::graphics::Image image) {
    if (image.isNull()) return std::nullopt;
    return image;
}
}  // namespace

std::optional<pf::graphics::Image> AppSourceMessageOutlet::namedImage(const std::string& name) {
    return present(ui::ThemeIcons::image(name));
}

std::optional<pf::graphics::Image> AppSourceMessageOutlet::defaultMessageIcon() {
    return present(ui::ThemeIcons::theme_pop_qiehuan_icon_tint());
}

void AppSourceMessageOutlet::showToast(const std::string& text, const std::optional<pf::graphics::Image>& image,
                                       const std::string& subText) {
    ui::QXMessagePopup::gText(text, image, subText);
}

}  // namespace lunvex::shell
