#include <chrono>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/site/plugins/DUZNetworkState.h"
#include "app/site/plugins/SiteItem.h"
#include "foundation/files/Bundle.h"

namespace lunvex {

namespace {
namespace site_item_icons {

// Tries for one site stay this far apart.
constexpr double kIconRetryPause = 300.0;
constexpr const char* kSiteIconFolder = "siteicons";

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace site_item_icons
}  // namespace

std::optional<pf::graphics::Image> SiteItem::resourceSiteImage(const std::string& fileName) {
    // The name comes from a site address: it stays a plain name inside the icons folder.
    if (fileName.empty() || fileName.front() == '.' || fileName.find('/') != std::string::npos ||
        fileName.find('\\') != std::string::npos || fileName.find('\0') != std::string::npos)
        return std::nullopt;
    auto path = pf::Bundle::main().pathForResource(fileName, "", site_item_icons::kSiteIconFolder);
    if (!path) return std::nullopt;
    auto image = pf::graphics::Image::decodeFile(*path);
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<pf::graphics::Image> SiteItem::iconImage() const {
    std::lock_guard lock(iconMutex_);
    return iconImage_;
}

void SiteItem::setIconImage(const pf::graphics::Image& image) {
    std::lock_guard lock(iconMutex_);
    iconImage_ = image;
}

std::optional<pf::graphics::Image> SiteItem::getSiteImage(bool download) {
    if (auto held = iconImage()) return held;
    {
        std::optional<pf::graphics::Image> found = getSiteIconFromCache(DUZCenter::shared(), sid);
        if (!found)
            if (auto domain = siteDomain()) found = resourceSiteImage(*domain + ".ico");
        // Nothing shipped either: fetch it; the shipped placeholder answers meanwhile.
        if (!found && download) asynCheckIcon();
        if (found) {
            setIconImage(*found);
            return found;
        }
    }
    return resourceSiteImage("siteicon.png");
}

void SiteItem::asynCheckIcon() {
    namespace d = site_item_icons;
    if (iconloading.exchange(true)) return;
    auto& center = DUZCenter::shared();
    if (sid) {
        auto last = center.plugCacheNumber(kDUZIconAttemptTimeKey, *sid);
        if (last && last->isNumber() && d::nowSeconds() - last->doubleValue() < d::kIconRetryPause) {
            iconloading = false;
            return;
        }
    }
    auto siteURL = url_ ? yw::URLWithCommonString(*url_) : std::nullopt;
    auto iconURL = iconUrl && !iconUrl->empty() ? yw::URLWithCommonString(*iconUrl) : std::nullopt;
    auto net = DUZNetworkState::current();
    if ((!siteURL && !iconURL) || (net && net->netChecked() && !net->haveNet())) {
        iconloading = false;
        return;
    }
    std::weak_ptr<SiteItem> weak = std::static_pointer_cast<SiteItem>(shared_from_this());
    std::optional<std::string> referer = siteURL ? std::optional<std::string>(siteURL->absoluteString()) : std::nullopt;
    asynGetIconOfSiteId(center, sid, siteURL, iconURL, {}, referer, false,
                        [weak](const std::optional<pf::URL>&, const std::optional<std::string>&,
                               const std::optional<pf::URL>&, const std::optional<pf::Data>&, const OptIconImage& image,
                               bool, bool, bool) {
                            auto item = weak.lock();
                            if (!item) return;
                            item->iconloading = false;
                            if (!image) return;
                            item->setIconImage(*image);
                            if (item->iconImageReady) item->iconImageReady(item, *image);
                        });
}

}  // namespace lunvex
