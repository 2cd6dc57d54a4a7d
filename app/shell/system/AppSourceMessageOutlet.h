#pragma once
// The sources' toasts and named images: the screen framework's toast and the
// theme's icons. Main queue only.
#include "app/sources/manager/RBSourceMessageOutlet.h"

namespace lunvex::shell {

class AppSourceMessageOutlet : public RBSourceMessageOutlet {
public:
    std::optional<pf::graphics::Image> namedImage(const std::string& name) override;
    std::optional<pf::graphics::Image> defaultMessageIcon() override;
    void showToast(const std::string& text, const std::optional<pf::graphics::Image>& image,
                   const std::string& subText) override;
};

}  // namespace lunvex::shell
