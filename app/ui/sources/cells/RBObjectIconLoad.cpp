#include "app/ui/sources/cells/RBObjectIconLoad.h"

#include <map>
#include <mutex>
#include <vector>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/ui/common/url/URLDomain.h"
#include "app/ui/images/QXImageLoader.h"
#include "app/ui/images/UIImageViewWebImage.h"
#include "app/ui/sources/cells/RBSourceRowPicture.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace object_icon_load_detail {

struct Pending {
    std::vector<RBObjectIconBlock> blocks;
};

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

// Keyed by the object's address; the entry goes when its answer is given.
std::map<const pf::Object*, Pending>& pending() {
    static std::map<const pf::Object*, Pending> p;
    return p;
}

void answer(const pf::Object* key, const std::optional<pf::graphics::Image>& image) {
    std::vector<RBObjectIconBlock> blocks;
    {
        std::lock_guard lock(mutex());
        auto it = pending().find(key);
        if (it == pending().end()) return;
        blocks.swap(it->second.blocks);
        pending().erase(it);
    }
    for (const auto& b : blocks)
        if (b) b(image);
}

bool isRemote(const pf::URL& url) {
    const auto scheme = url.scheme().value_or("");
    return scheme == "http" || scheme == "https";
}

void siteLookup(const pf::Object* key, const std::optional<std::string>& imageURL,
                const std::optional<std::string>& htmlUrl, bool siteIcon) {
    auto page = htmlUrl ? yw::URLWithCommonString(*htmlUrl) : std::nullopt;
    if (!page || !isRemote(*page)) {
        answer(key, std::nullopt);
        return;
    }
    std::vector<pf::URL> others;
    if (auto icon = imageURL ? yw::URLWithCommonString(*imageURL) : std::nullopt; icon && isRemote(*icon))
        others.push_back(*icon);
    if (auto base = baseSiteURL(*page)) others.push_back(*base);
    asynGetIconOfMainUrl(DUZCenter::Center(), *page, !siteIcon, others, true,
                         [key](const std::optional<std::string>&, const std::optional<pf::URL>&,
                               const std::optional<pf::Data>&, const OptIconImage& image, bool, bool) {
                             answer(key, image && !image->isNull() ? image : std::nullopt);
                         });
}

}  // namespace object_icon_load_detail

using namespace object_icon_load_detail;

void loadImage(const pf::ObjectPtr& receiver, const std::optional<std::string>& imageURL,
               const std::optional<std::string>& htmlUrl, bool siteIcon, RBObjectIconBlock imageLoadBlock) {
    if (!receiver) {
        if (imageLoadBlock) imageLoadBlock(std::nullopt);
        return;
    }
    const pf::Object* key = receiver.get();
    {
        std::lock_guard lock(mutex());
        auto [it, fresh] = pending().try_emplace(key);
        it->second.blocks.push_back(std::move(imageLoadBlock));
        if (!fresh) return;
    }
    const std::string url = imageURL.value_or("");
    // The application's own forms first; outside files only from its folders.
    std::string local;
    if (auto resource = RBSourceRowPicture::resourceOf(url)) {
        if (resource->icon) {
            auto image = QXAssetImage(url.substr(url.find("//") + 2));
            corvik::QXDispatch::ASYN_MainForce([key, image] {
                answer(key, image.isNull() ? std::nullopt : std::optional<pf::graphics::Image>(image));
            });
            return;
        }
        local = pf::URL::fileURLWithPath(resource->value).absoluteString();
    } else if (auto parsed = pf::URL::parse(url); parsed && parsed->isFileURL() && RBSourceRowPicture::loadable(url)) {
        local = url;
    }
    if (local.empty()) {
        siteLookup(key, imageURL, htmlUrl, siteIcon);
        return;
    }
    QXImageLoader::shared().load(local, kQXImageScaledOptions, {}, nullptr,
                                 [key, imageURL, htmlUrl, siteIcon](const QXImageLoadResult& result) {
                                     if (!result.error && !result.image.isNull())
                                         answer(key, result.image);
                                     else
                                         siteLookup(key, imageURL, htmlUrl, siteIcon);
                                 });
}

std::size_t runningObjectIconLoads() {
    std::lock_guard lock(mutex());
    return pending().size();
}

}  // namespace lunvex::ui
