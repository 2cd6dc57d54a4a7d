// Avatars of sources: a user's own picture in the news database, other
// chosen icons in the plug-in centre, both under the source's id string.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/sources/manager/RBSourceManager.h"

namespace lunvex {

std::optional<pf::graphics::Image> RBSourceManager::getUserSetAvatarForSource(const RBRssPtr& source) {
    const std::string sid = source ? source->dbIdString() : std::string();
    if (sid.empty()) return std::nullopt;
    if (auto data = env_.news->getAvatarImageFromSid(sid)) {
        std::optional<pf::Error> error;
        auto image = pf::graphics::Image::decode(*data, 1.0, &error);
        if (!error && !image.isNull()) return image;
    }
    return getUserSetIconFromKey(DUZCenter::Center(), sid);
}

void RBSourceManager::storeUserSetAvatarImage(const std::optional<pf::graphics::Image>& image,
                                              const RBRssPtr& source, bool userSet) {
    const std::string sid = source ? source->dbIdString() : std::string();
    if (sid.empty()) return;
    if (userSet) {
        std::optional<pf::Data> png;
        if (image && !image->isNull()) png = image->encode(pf::graphics::ImageFormat::Png);
        env_.news->saveAvatarImage(png, sid);
        return;
    }
    if (image && !image->isNull()) saveUserSetIcon(DUZCenter::Center(), *image, sid);
}

}  // namespace lunvex
