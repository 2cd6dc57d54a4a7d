// An account feed's avatar, its toast icon and the sync that ends in a toast.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/manager/RBSourceMessageOutlet.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace common_item_images_detail {
bool sameAccountImage(const std::optional<pf::graphics::Image>& a, const pf::graphics::Image& b) {
    return a && a->pixelWidth() == b.pixelWidth() && a->pixelHeight() == b.pixelHeight() && a->rgba() == b.rgba();
}
}  // namespace common_item_images_detail

void RBSourceCommonItem::setSourceManager(std::weak_ptr<RBSourceManager> manager) {
    std::lock_guard lock(managerMutex_);
    manager_ = std::move(manager);
}

std::shared_ptr<RBSourceManager> RBSourceCommonItem::sourceManager() const {
    std::lock_guard lock(managerMutex_);
    return manager_.lock();
}

std::optional<pf::graphics::Image> RBSourceCommonItem::getUserSetAvatar() {
    auto mg = sourceManager();
    if (!mg) return std::nullopt;
    return mg->getUserSetAvatarForSource(std::static_pointer_cast<RBSourceCommonItem>(shared_from_this()));
}

void RBSourceCommonItem::setUserSetAvatar(const std::optional<pf::graphics::Image>& image, bool userSet) {
    if (auto mg = sourceManager())
        mg->storeUserSetAvatarImage(image, std::static_pointer_cast<RBSourceCommonItem>(shared_from_this()), userSet);
    setHImageCache(image);
    setChangedSelectorStr(std::string("getUserSetAvatar"));
}

std::optional<pf::graphics::Image> RBSourceCommonItem::headerImage() {
    if (auto cached = hImageCache()) return cached;
    auto image = getUserSetAvatar();
    if (!image)
        if (auto account = acc()) image = account->accountTypeIcon();
    if (!image) return std::nullopt;
    if (!common_item_images_detail::sameAccountImage(hImageCache(), *image)) {
        setHImageCache(image);
        postImageChanged(image);
    }
    return image;
}

void RBSourceCommonItem::postImageChanged(const std::optional<pf::graphics::Image>& image) {
    pf::NotificationCenter* center = center_.load();
    if (!center) center = &pf::NotificationCenter::defaultCenter();
    auto self = shared_from_this();
    center->post(kImageChangedNotification, self,
                 pf::Dictionary{{"self", pf::Value(self)},
                                {"img", image ? pf::Value(pf::ObjectPtr(std::make_shared<RBImageBox>(*image)))
                                              : pf::Value::null()}});
}

void RBSourceCommonItem::setHeaderImageCache(const std::optional<pf::graphics::Image>& image) {
    if (!image || common_item_images_detail::sameAccountImage(hImageCache(), *image)) return;
    setHImageCache(image);
    setUserSetAvatar(image, false);
    setChangedSelectorStr(std::string("hImageCache"));
    callImageBlocks();
}

std::optional<pf::graphics::Image> RBSourceCommonItem::callImageBlocks() {
    auto image = RBBaseHeadImageSource::callImageBlocks();
    postImageChanged(image);
    return image;
}

std::optional<pf::graphics::Image> RBSourceCommonItem::messageIcon() {
    if (auto image = headerImage()) return image;
    auto outlet = sourceMessageOutlet();
    if (!outlet) return std::nullopt;
    if (auto named = outlet->namedImage(headerImageDefault()); named && !named->isNull()) return named;
    return outlet->defaultMessageIcon();
}

bool RBSourceCommonItem::autoDownloadDataAlertMsg(bool force, bool manual, std::function<bool()> pop) {
    std::weak_ptr<RBSourceCommonItem> weak = std::static_pointer_cast<RBSourceCommonItem>(shared_from_this());
    return autoDownloadData(
        force, manual, [] { return false; },
        [weak, pop = std::move(pop)](const RBRssPtr&, bool, std::int64_t, std::int64_t added,
                                     const OptText& message) {
            if (!pop) return;
            // Toasts, images and the pop block belong to the main queue.
            corvik::QXDispatch::ASYN_Main([weak, pop, added, message] {
                auto self = weak.lock();
                if (!self || !pop()) return;
                auto outlet = sourceMessageOutlet();
                if (!outlet) return;
                if (added > 0) {
                    if (!self->isRemind() && self->doNotDisturb()) return;
                    // The one place is the added count (the first count of an
                    // account is always 0).
                    std::string text = yw::localized("%@ articles added");
                    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(added));
                    outlet->showToast(text, self->messageIcon(), self->title());
                } else if (message) {
                    outlet->showToast(*message, self->messageIcon(), self->title());
                }
            });
        });
}

void RBSourceCommonItem::ttlChangedShouldAutoDownload() {
    if (downloading() || !shouldBackgroundDownload(1, false)) return;
    autoDownloadDataAlertMsg(false, false, nullptr);
}

}  // namespace lunvex
