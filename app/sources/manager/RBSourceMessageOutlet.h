#pragma once
// What sources need of the screens: images of the application's resources by
// name, the toasts' fallback icon and the toast itself. The shell installs
// the outlet (the source manager links no GTK); until it does, no image is
// found and toasts are dropped. Called on the main queue only.
#include <memory>
#include <optional>
#include <string>

#include "graphics/Image.h"

namespace lunvex {

class RBSourceMessageOutlet {
public:
    virtual ~RBSourceMessageOutlet() = default;
    virtual std::optional<pf::graphics::Image> namedImage(const std::string& name) = 0;
    // The theme's tinted switch icon.
    virtual std::optional<pf::graphics::Image> defaultMessageIcon() = 0;
    virtual void showToast(const std::string& text, const std::optional<pf::graphics::Image>& image,
                           const std::string& subText) = 0;
};

void setSourceMessageOutlet(std::shared_ptr<RBSourceMessageOutlet> outlet);
std::shared_ptr<RBSourceMessageOutlet> sourceMessageOutlet();

}  // namespace lunvex
