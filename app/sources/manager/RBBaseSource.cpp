#include "app/sources/manager/RBBaseSource.h"

#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/ui/common/url/URLDomain.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

// ---------------------------------------------------------------- header image

std::optional<std::string> RBBaseHeadImageSource::headerImageUrl() const {
    std::lock_guard lock(fieldsMutex_);
    return headerImageUrl_;
}

void RBBaseHeadImageSource::setHeaderImageUrl(std::optional<std::string> url) {
    std::lock_guard lock(fieldsMutex_);
    headerImageUrl_ = std::move(url);
}

std::optional<pf::graphics::Image> RBBaseHeadImageSource::headerImage() const {
    std::lock_guard lock(fieldsMutex_);
    return headerImage_;
}

std::optional<pf::graphics::Image> RBBaseHeadImageSource::hImageCache() const {
    std::lock_guard lock(fieldsMutex_);
    return hImageCache_;
}

void RBBaseHeadImageSource::setHImageCache(std::optional<pf::graphics::Image> image) {
    std::lock_guard lock(fieldsMutex_);
    hImageCache_ = std::move(image);
}

void RBBaseHeadImageSource::setHeaderImageCache(const std::optional<pf::graphics::Image>& image) {
    if (!image) return;
    std::lock_guard lock(fieldsMutex_);
    headerImage_ = image;
}

void RBBaseHeadImageSource::answerCallbacks(const std::optional<pf::graphics::Image>& image) {
    std::vector<HeaderImageCallback> pending;
    {
        std::lock_guard lock(hImageCallbacksLocker_);
        pending.swap(hImageCallbacks_);
    }
    if (pending.empty()) return;
    auto self = std::dynamic_pointer_cast<RBRssProtocol>(shared_from_this());
    for (const auto& callback : pending)
        if (callback) callback(self, nullptr, image);
}

std::optional<pf::graphics::Image> RBBaseHeadImageSource::callImageBlocks() {
    auto image = hImageCache();
    answerCallbacks(image);
    return image;
}

void RBBaseHeadImageSource::addHeaderImageLoadBlock(HeaderImageCallback callback) {
    auto site = headImageSiteURL();
    if (!site) {
        if (callback) callback(std::dynamic_pointer_cast<RBRssProtocol>(shared_from_this()), nullptr, std::nullopt);
        return;
    }
    if (callback) {
        std::lock_guard lock(hImageCallbacksLocker_);
        hImageCallbacks_.push_back(std::move(callback));
    }
    if (hImageChecking_.exchange(true)) return;
    std::weak_ptr<RBBaseHeadImageSource> weak =
        std::static_pointer_cast<RBBaseHeadImageSource>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([weak, site = *site] {
        auto self = weak.lock();
        if (!self) return;
        std::vector<pf::URL> others;
        if (auto link = self->headImageSiteLink())
            if (auto u = pf::URL::parse(*link)) others.push_back(*u);
        if (auto link = self->headImageLink())
            if (auto u = pf::URL::parse(*link)) others.push_back(*u);
        if (auto base = baseSiteURL(site)) others.push_back(*base);
        // The site address only keys the icon; it is not one of the tries.
        asynGetIconOfMainUrl(DUZCenter::Center(), site, false, others, true,
                             [weak](const std::optional<std::string>&, const std::optional<pf::URL>& iconURL,
                                    const std::optional<pf::Data>& data, const OptIconImage& image, bool, bool) {
                                 if (auto me = weak.lock()) me->headerImageLookupFinished(iconURL, data.has_value(), image);
                             });
    });
}

void RBBaseHeadImageSource::headerImageLookupFinished(const std::optional<pf::URL>& iconURL, bool haveData,
                                                      const std::optional<pf::graphics::Image>& image) {
    hImageChecking_ = false;
    if (image) {
        if (haveData && iconURL && !headImageSiteURL() && !headerImageUrl()) setHeaderImageUrl(iconURL->absoluteString());
        setHeaderImageCache(image);
    }
    answerCallbacks(image);
}

// ---------------------------------------------------------------- subscription and pinning

void RBBaseSubscribeSource::setBsubscribe(bool on) {
    if (bsubscribe_.exchange(on) == on) return;
    setChangedSelectorStr(std::string("bsubscribe"));
}

std::optional<pf::Date> RBBaseSubscribeSource::storedTopDate() const {
    std::lock_guard lock(topDateMutex_);
    return topDate_;
}

void RBBaseSubscribeSource::setTopDate(const std::optional<pf::Date>& date) {
    std::lock_guard lock(topDateMutex_);
    topDate_ = date;
}

void RBBaseSubscribeSource::setTop(bool on) {
    if (topFlag_.exchange(on) == on) return;
    setTopDate(pf::Date::now());
}

// ---------------------------------------------------------------- the rest

std::shared_ptr<RBBaseSource> RBBaseSource::selfPtr() {
    return std::static_pointer_cast<RBBaseSource>(shared_from_this());
}

void RBBaseSource::subscribeHubView(const std::function<void()>&, const std::function<void(const RBRssPtr&)>& addBlock,
                                    const std::function<void(const RBRssPtr&, bool, bool, const OptText&)>& finished) {
    auto self = selfPtr();
    if (addBlock) addBlock(self);
    if (finished) finished(self, false, true, std::nullopt);
}

void RBBaseSource::unSubscribe(const std::function<void(const RBRssPtr&)>& block) {
    if (block) block(selfPtr());
}

void RBBaseSource::queryDBModels(std::uint64_t pageSize, const OptInt& modelNid, std::int64_t currentOrPreOrNext,
                                 bool, const std::optional<pf::Value>&, const std::optional<pf::Dictionary>&,
                                 const PageBlock& resultBlock) {
    ModelList none;
    if (resultBlock) resultBlock(selfPtr(), modelNid, pageSize, currentOrPreOrNext, none, -1, -1, false);
}

void RBBaseSource::queryLastDBModels(std::uint64_t pageSize, bool, bool, const std::optional<pf::Value>&,
                                     const LastPageBlock& resultBlock) {
    ModelList none;
    if (resultBlock) resultBlock(selfPtr(), pageSize, none, -1, -1, false);
}

std::int64_t RBBaseSource::deleteArticle(const pf::Value&, const DeleteBlock& block) {
    if (block) block(0, 0, 0, 0);
    return -1;
}

void RBBaseSource::asynDeleteArticle(const pf::Value&, const DeleteBlock& block) {
    if (block) block(0, 0, 0, 0);
}

void RBBaseSource::createWebFeed(const std::string&, const OptText&, const pf::ObjectPtr& folder,
                                 const FeedFolderBlock& completion) {
    if (completion) completion(nullptr, folder, false, std::nullopt);
}

}  // namespace lunvex
