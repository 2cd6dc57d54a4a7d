// A feed's header image: the record's icon addresses, the cached image and
// the stored avatar, and the site icon looked up when the record names none.
#include <algorithm>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/common/url/URLDomain.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace source_item_images_detail {

bool sameFeedImage(const std::optional<pf::graphics::Image>& a, const pf::graphics::Image& b) {
    return a && a->pixelWidth() == b.pixelWidth() && a->pixelHeight() == b.pixelHeight() && a->rgba() == b.rgba();
}

// The record's other icon address (kept with its others by the engine's form).
OptText othersIconUrlOf(const BTDBItem& record) {
    if (auto* engine = dynamic_cast<const QXEItem*>(&record)) return engine->othersIconUrl();
    if (record.others)
        if (const pf::Value& v = record.others->get("other_icon"); v.isString()) return v.asString();
    return std::nullopt;
}

void addOnce(std::vector<pf::URL>& urls, const std::optional<pf::URL>& url) {
    if (!url) return;
    const auto text = url->absoluteString();
    for (const auto& u : urls)
        if (u.absoluteString() == text) return;
    urls.push_back(*url);
}

}  // namespace source_item_images_detail

using namespace source_item_images_detail;

std::optional<std::string> RBSourceItem::headerImageUrl() const {
    auto r = item();
    if (!r) return std::nullopt;
    std::lock_guard lock(invalidURLsMutex_);
    auto usable = [this](const OptText& text) -> OptText {
        auto url = text ? yw::URLWithCommonString(*text) : std::nullopt;
        if (!url) return std::nullopt;
        auto s = url->absoluteString();
        if (std::find(inValidURLbacks_.begin(), inValidURLbacks_.end(), s) != inValidURLbacks_.end())
            return std::nullopt;
        return s;
    };
    if (auto icon = usable(r->icon)) return icon;
    return usable(othersIconUrlOf(*r));
}

bool RBSourceItem::setHeaderInvalidImageURL(const std::string& url) {
    auto current = headerImageUrl();
    if (!current || *current != url) return false;
    std::lock_guard lock(invalidURLsMutex_);
    if (std::find(inValidURLbacks_.begin(), inValidURLbacks_.end(), url) != inValidURLbacks_.end()) return false;
    inValidURLbacks_.push_back(url);
    return true;
}

std::optional<pf::graphics::Image> RBSourceItem::hImageCache() const { return hImageCache_.get(); }

void RBSourceItem::cleanCache() { hImageCache_.set(std::nullopt); }

std::optional<pf::graphics::Image> RBSourceItem::getUserSetAvatar() {
    auto mg = sourceManager();
    if (!mg) return std::nullopt;
    return mg->getUserSetAvatarForSource(std::static_pointer_cast<RBSourceItem>(shared_from_this()));
}

void RBSourceItem::setUserSetAvatar(const std::optional<pf::graphics::Image>& image, bool userSet) {
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    hImageCache_.set(image);
    std::weak_ptr<RBSourceItem> weak = self;
    // Encoded and written off the caller's thread (the main one, for a found icon).
    if (auto mg = sourceManager())
        corvik::QXDispatch::ASYN_Task([mg, weak, image, userSet] {
            if (auto s = weak.lock()) mg->storeUserSetAvatarImage(image, s, userSet);
        });
    corvik::QXDispatch::ASYN_MainForce([weak] {
        if (auto s = weak.lock()) s->setChangedSelectorStr(std::string("getUserSetAvatar"));
    });
}

std::optional<pf::graphics::Image> RBSourceItem::headerImage() {
    if (auto cached = hImageCache()) return cached;
    auto avatar = getUserSetAvatar();
    if (!avatar || avatar->isNull()) return std::nullopt;
    if (!sameFeedImage(hImageCache(), *avatar)) {
        hImageCache_.set(avatar);
        auto self = shared_from_this();
        pf::NotificationCenter::defaultCenter().post(
            kRBSourceItemImageChangedNotification, self,
            pf::Dictionary{{"self", pf::Value(self)},
                           {"img", pf::Value(pf::ObjectPtr(std::make_shared<RBImageBox>(*avatar)))}});
    }
    return avatar;
}

void RBSourceItem::setHeaderImageCache(const std::optional<pf::graphics::Image>& image) {
    if (!image || image->isNull() || sameFeedImage(hImageCache(), *image)) return;
    hImageCache_.set(image);
    // Kept as the feed's avatar, so the next start finds it without a lookup.
    setUserSetAvatar(image, false);
    setChangedSelectorStr(std::string("hImageCache"));
    callImageBlocks();
}

void RBSourceItem::callImageBlocks() {
    auto image = hImageCache();
    std::vector<HeaderImageCallback> pending;
    {
        std::lock_guard lock(imageCallbacksMutex_);
        pending.swap(imageCallbacks_);
    }
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    for (const auto& callback : pending)
        if (callback) callback(self, nullptr, image);
    pf::Dictionary info{{"self", pf::Value(pf::ObjectPtr(self))}};
    info["img"] = image ? pf::Value(pf::ObjectPtr(std::make_shared<RBImageBox>(*image))) : pf::Value::null();
    pf::NotificationCenter::defaultCenter().post(kRBSourceItemImageChangedNotification, self, info);
}

void RBSourceItem::addHeaderImageLoadBlock(HeaderImageCallback callback) {
    auto record = item();
    auto main = record && record->url ? yw::URLWithCommonString(*record->url) : std::nullopt;
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    if (!main || !main->host() || main->host()->empty()) {
        if (callback) callback(self, nullptr, std::nullopt);
        return;
    }
    if (callback) {
        std::lock_guard lock(imageCallbacksMutex_);
        imageCallbacks_.push_back(std::move(callback));
    }
    if (imageChecking_.exchange(true)) return;
    std::vector<pf::URL> others;
    if (auto other = othersIconUrlOf(*record)) addOnce(others, yw::URLWithCommonString(*other));
    addOnce(others, baseSiteURL(*main));
    auto link = record->link ? yw::URLWithCommonString(*record->link) : std::nullopt;
    if (link && link->host() && !link->host()->empty()) {
        addOnce(others, link);
        addOnce(others, baseSiteURL(*link));
        addOnce(others, baseRootSiteURL(*link));
    } else {
        addOnce(others, baseRootSiteURL(*main));
    }
    std::weak_ptr<RBSourceItem> weak = self;
    // The feed's address keys the icon; it is no page to read.
    asynGetIconOfMainUrl(DUZCenter::Center(), *main, false, others, true,
                         [weak](const std::optional<std::string>&, const std::optional<pf::URL>& iconURL,
                                const std::optional<pf::Data>&, const OptIconImage& image, bool, bool cached) {
                             if (auto s = weak.lock()) s->headerImageLookupFinished(iconURL, image, cached);
                         });
}

void RBSourceItem::headerImageLookupFinished(const std::optional<pf::URL>& iconURL,
                                             const std::optional<pf::graphics::Image>& image, bool cached) {
    imageChecking_ = false;
    if (!image || image->isNull()) {
        callImageBlocks();
        return;
    }
    // A new image answers the queue as it is stored; the same one again does not.
    if (sameFeedImage(hImageCache(), *image))
        callImageBlocks();
    else
        setHeaderImageCache(image);
    if (!iconURL || cached) return;
    auto record = item();
    if (!record) return;
    const auto address = iconURL->absoluteString();
    if (!record->icon || record->icon->empty()) record->icon = address;
    auto engine = std::dynamic_pointer_cast<QXEItem>(record);
    if (!engine || engine->othersIconUrl() == address) return;
    engine->setOthersIconUrl(address);
    auto mg = sourceManager();
    if (!mg || !mg->news() || !record->bSubscribe || !record->rid) return;
    corvik::QXDispatch::ASYN_UIBg([engine, news = mg->news()] { engine->saveOthersToDb(*news); });
}

}  // namespace lunvex
