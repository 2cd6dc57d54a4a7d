#pragma once
// An icon for any object (an account tree's node): an image address of the
// application's own forms or a remote one, else the icon of the site whose
// page is given, looked up by the plug-in centre. One lookup runs per
// object; callers asking meanwhile are answered with it. Main thread.
#include <functional>
#include <optional>
#include <string>

#include "foundation/object/Object.h"
#include "graphics/Image.h"

namespace lunvex::ui {

using RBObjectIconBlock = std::function<void(const std::optional<pf::graphics::Image>& image)>;

// siteIcon YES: htmlUrl is the site itself (its favicon is wanted, the page
// is not read). The block runs on the main queue, also with no image.
void loadImage(const pf::ObjectPtr& receiver, const std::optional<std::string>& imageURL,
               const std::optional<std::string>& htmlUrl, bool siteIcon, RBObjectIconBlock imageLoadBlock);

// Lookups still running (tests).
std::size_t runningObjectIconLoads();

}  // namespace lunvex::ui
