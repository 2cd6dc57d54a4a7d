// An aggregate's avatar, its toast icon and the download that ends in a toast.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/manager/RBSourceMessageOutlet.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace aggregate_images_detail {
bool sameImage(const std::optional<pf::graphics::Image>& a, const pf::graphics::Image& b) {
    return a && a->pixelWidth() == b.pixelWidth() && a->pixelHeight() == b.pixelHeight() && a->rgba() == b.rgba();
}

// Fills the "%@" places of a localised text in order.
std::string fill(std::string text, const std::vector<std::string>& values) {
    std::size_t from = 0;
    for (const auto& v : values) {
        auto at = text.find("%@", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}
}  // namespace aggregate_images_detail

using namespace aggregate_images_detail;

std::optional<pf::graphics::Image> RBSourceAggregateItem::getUserSetAvatar() {
    auto mg = sourceManager();
    if (!mg) return std::nullopt;
    return mg->getUserSetAvatarForSource(std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this()));
}

void RBSourceAggregateItem::setUserSetAvatar(const std::optional<pf::graphics::Image>& image, bool userSet) {
    if (auto mg = sourceManager()) mg->storeUserSetAvatarImage(image, std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this()), userSet);
    hImageCache_.set(image);
    setChangedSelectorStr(std::string("getUserSetAvatar"));
}

std::optional<pf::graphics::Image> RBSourceAggregateItem::headerImage() {
    if (auto cached = hImageCache()) return cached;
    auto image = getUserSetAvatar();
    if (!image) {
        auto a = item();
        if (a && a->iconData && !a->iconData->empty()) {
            std::optional<pf::Error> error;
            auto decoded = pf::graphics::Image::decode(*a->iconData, 1.0, &error);
            if (!error && !decoded.isNull()) image = decoded;
        }
    }
    if (!image) return std::nullopt;
    if (!sameImage(hImageCache(), *image)) hImageCache_.set(image);
    return image;
}

std::optional<pf::graphics::Image> RBSourceAggregateItem::messageIcon() {
    if (auto image = headerImage()) return image;
    auto outlet = sourceMessageOutlet();
    if (!outlet) return std::nullopt;
    if (auto named = outlet->namedImage(headerImageDefault()); named && !named->isNull()) return named;
    return outlet->defaultMessageIcon();
}

bool RBSourceAggregateItem::autoDownloadDataAlertMsg(bool force, bool manual, std::function<bool()> pop) {
    std::weak_ptr<RBSourceAggregateItem> weak = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    return autoDownloadData(
        force, manual, [](const RBRssPtr&) { return false; },
        [weak, pop = std::move(pop)](const RBRssPtr& source, bool, std::int64_t feeds, std::int64_t added,
                                     const OptText&) {
            if (!pop || added <= 0) return;
            // Toasts, images and the pop block belong to the main queue.
            corvik::QXDispatch::ASYN_Main([weak, pop, source, feeds, added] {
                auto self = weak.lock();
                if (!self || !source || !pop()) return;
                auto shown = std::dynamic_pointer_cast<RBSourceAggregateItem>(source);
                if (!shown) shown = self;
                if (!shown->isRemind() && shown->doNotDisturb()) return;
                auto outlet = sourceMessageOutlet();
                if (!outlet) return;
                outlet->showToast(fill(yw::localized("总共%@个源，更新了%@条记录"),
                                       {std::to_string(feeds), std::to_string(added)}),
                                  shown->messageIcon(), shown->title());
            });
        });
}

}  // namespace lunvex
