#include "app/update/QXDownloadQueueHandle.h"

#include "app/site/center/QXSite.h"
#include "corvik/QXDispatch.h"
#include "foundation/value/UUID.h"

namespace lunvex {

pf::DispatchQueuePtr QXDownloadQueueForEnvironment(std::int64_t rev) {
    if (rev == 9)
        return pf::DispatchQueue::create("com.yw.item.downloadserialqueue_" + pf::uuidString(),
                                         pf::DispatchQueue::Attr::Serial, pf::QoS::Background);
    return corvik::QXDispatch::QUERYDOWNLOAD_ENV(static_cast<long>(rev));
}

namespace {

pf::DispatchQueuePtr walkQueueFor(std::int64_t rev, const pf::DispatchQueuePtr& downloadQueue) {
    if (rev == 9) return downloadQueue;
    // Environment 3 names the main queue; feeds are still never parsed there.
    pf::QoS qos = pf::QoS::Default;
    if (rev == 3) qos = pf::QoS::UserInteractive;
    else if (rev == 1) qos = pf::QoS::UserInitiated;
    else if (rev == 2) qos = pf::QoS::Utility;
    else if (rev == 8) qos = pf::QoS::Background;
    return pf::DispatchQueue::create("com.lunvex.update.run_" + pf::uuidString(), pf::DispatchQueue::Attr::Serial, qos);
}

}  // namespace

QXDownloadQueueHandle::QXDownloadQueueHandle(std::int64_t r)
    : rev(r), downloadQueue(QXDownloadQueueForEnvironment(r)), walkQueue(walkQueueFor(r, downloadQueue)) {}

std::shared_ptr<QXDownloadQueueHandle> QXDownloadQueueHandle::initWithREV(std::int64_t r) {
    return std::make_shared<QXDownloadQueueHandle>(r);
}

std::shared_ptr<QXDownloadQueueHandle> QXDownloadQueueHandle::RssNewsDownloadNewsHandleItem(std::int64_t r) {
    auto run = initWithREV(r);
    run->db = std::make_shared<QXEDownloadBlock>();
    return run;
}

std::shared_ptr<QXDownloadQueueHandle> QXDownloadQueueHandle::InnerNewsDownloadNewsHandleItem() {
    auto run = initWithREV(8);
    run->isInner = true;
    run->db = std::make_shared<QXEDownloadBlock>();
    return run;
}

void QXDownloadQueueHandle::build(const std::vector<std::shared_ptr<QXECategory>>& list) {
    std::lock_guard lock(listLock_);
    index_ = 0;
    catesLoadInfo_ = std::make_shared<QXEDownloadListInfo>();
    for (const auto& category : list) {
        if (!category) continue;
        for (const auto& record : category->items()) {
            auto item = std::dynamic_pointer_cast<QXEItem>(record);
            if (!item) continue;
            const auto state = item->downloadState();
            if (state == 0 || state == 5 || state == 6) {
                item->setDownloadAddResult(std::nullopt);
                item->setDownloadState(1);
            }
            item->incrementInDownloadQueueCount();
        }
        dList_.push_back(category);
    }
}

std::vector<std::shared_ptr<QXECategory>> QXDownloadQueueHandle::categories() const {
    std::lock_guard lock(listLock_);
    return dList_;
}

std::size_t QXDownloadQueueHandle::categoryCount() const {
    std::lock_guard lock(listLock_);
    return dList_.size();
}

QXEDownloadListInfoPtr QXDownloadQueueHandle::catesLoadInfo() const {
    std::lock_guard lock(listLock_);
    return catesLoadInfo_;
}

std::shared_ptr<QXECategory> QXDownloadQueueHandle::category() const {
    std::lock_guard lock(listLock_);
    const auto i = index_.load();
    if (i < 0 || static_cast<std::size_t>(i) >= dList_.size()) return nullptr;
    return dList_[static_cast<std::size_t>(i)];
}

bool QXDownloadQueueHandle::haveNextCategory() const {
    std::lock_guard lock(listLock_);
    return static_cast<std::size_t>(index_.load() + 1) < dList_.size();
}

void QXDownloadQueueHandle::addHandle(const QXEDownloadCategoryHandlePtr& h) {
    std::lock_guard lock(handleLock_);
    if (std::find(handleList_.begin(), handleList_.end(), h) == handleList_.end()) handleList_.push_back(h);
}

bool QXDownloadQueueHandle::removeHandle(const QXEDownloadCategoryHandlePtr& h) {
    std::lock_guard lock(handleLock_);
    auto found = std::find(handleList_.begin(), handleList_.end(), h);
    if (found == handleList_.end()) return false;
    handleList_.erase(found);
    return true;
}

bool QXDownloadQueueHandle::containHandle(const QXEDownloadCategoryHandlePtr& h) const {
    std::lock_guard lock(handleLock_);
    return std::find(handleList_.begin(), handleList_.end(), h) != handleList_.end();
}

bool QXDownloadQueueHandle::isHandleFinished() const {
    {
        std::lock_guard lock(handleLock_);
        if (!handleList_.empty()) return false;
    }
    std::lock_guard lock(listLock_);
    return static_cast<std::size_t>(index_.load() + 1) >= dList_.size();
}

float QXDownloadQueueHandle::progress() const {
    double total = 0, done = 0, running = 0;
    {
        std::lock_guard lock(listLock_);
        for (std::size_t i = 0; i < dList_.size(); ++i) {
            const double n = static_cast<double>(dList_[i]->items().size());
            total += n;
            if (static_cast<std::int64_t>(i) < index_) done += n;
            else if (static_cast<std::int64_t>(i) == index_) done += static_cast<double>(itemIndex_ + 1);
        }
    }
    {
        std::lock_guard lock(handleLock_);
        for (const auto& h : handleList_) running += static_cast<double>(h->handleCount());
    }
    done = std::max(0.0, done - running);
    if (total == 0) return 1.0f;
    if (done == 0) return 0.0f;
    return static_cast<float>(std::min(1.0, done / total));
}

float QXDownloadQueueHandle::subProgress() const {
    double running = 0;
    {
        std::lock_guard lock(handleLock_);
        for (const auto& h : handleList_)
            if (h->cateIndex == index_) running = static_cast<double>(h->handleCount());
    }
    double done = std::max(0.0, static_cast<double>(itemIndex_ + 1) - running);
    auto current = category();
    const double total = current ? static_cast<double>(current->items().size()) : 0;
    if (total == 0) return 1.0f;
    if (done == 0) return 0.0f;
    return static_cast<float>(done / total);
}

bool QXDownloadQueueHandle::containObject(const pf::ObjectPtr& object) const {
    std::lock_guard lock(listLock_);
    auto asCategory = std::dynamic_pointer_cast<QXECategory>(object);
    auto asItem = std::dynamic_pointer_cast<QXEItem>(object);
    for (const auto& category : dList_) {
        if (asCategory) {
            if (category == asCategory) return true;
            continue;
        }
        if (asItem && category->containItems(asItem)) return true;
    }
    return false;
}

bool QXDownloadQueueHandle::containItem(const pf::ObjectPtr& object) const {
    return std::dynamic_pointer_cast<QXEItem>(object) && containObject(object);
}

bool QXDownloadQueueHandle::containCategory(const pf::ObjectPtr& object) const {
    return std::dynamic_pointer_cast<QXECategory>(object) && containObject(object);
}

bool QXDownloadQueueHandle::cancelItem(const QXEItemPtr& item) {
    if (!containItem(item)) return false;
    std::vector<QXEDownloadCategoryHandlePtr> copy;
    {
        std::lock_guard lock(handleLock_);
        copy = handleList_;
    }
    bool answer = false;
    for (const auto& h : copy) answer = h->cancelItem(item);
    return answer;
}

void QXDownloadQueueHandle::cancel() {
    {
        std::lock_guard lock(cancelLock_);
        if (cancelled_) return;
        cancelled_ = true;
    }
    std::vector<QXEDownloadCategoryHandlePtr> copy;
    {
        std::lock_guard lock(handleLock_);
        copy = handleList_;
    }
    for (const auto& h : copy) h->cancel();
}

void QXDownloadQueueHandle::forceClean() {
    {
        std::lock_guard lock(cancelLock_);
        cancelled_ = true;
    }
    std::vector<QXEDownloadCategoryHandlePtr> copy;
    {
        std::lock_guard lock(handleLock_);
        copy.swap(handleList_);
    }
    for (const auto& h : copy) h->cancel();
    {
        std::lock_guard lock(listLock_);
        unsafe_setCancelState(dList_);
        index_ = static_cast<std::int64_t>(dList_.size()) + 1;
        dList_.clear();
    }
    isForceClean = true;
}

void QXDownloadQueueHandle::resetCancel() {
    std::lock_guard lock(cancelLock_);
    cancelled_ = false;
}

bool QXDownloadQueueHandle::isCancelled() const {
    std::lock_guard lock(cancelLock_);
    return cancelled_;
}

void QXDownloadQueueHandle::setCancelState() {
    std::lock_guard lock(listLock_);
    unsafe_setCancelState(dList_);
}

void QXDownloadQueueHandle::unsafe_setCancelState(const std::vector<std::shared_ptr<QXECategory>>& list) {
    for (const auto& category : list)
        for (const auto& record : category->items()) {
            auto item = std::dynamic_pointer_cast<QXEItem>(record);
            if (!item || item->downloadState() != 1) continue;
            item->setDownloadState(5);
            item->setDownloadAddResult(std::nullopt);
            item->decrementInDownloadQueueCount();
            item->setDownloadState(6);
        }
}

bool QXDownloadQueueHandle::flag(const char* key) const {
    const pf::Value& v = userInfo_.get(key);
    return v.isNumber() && v.boolValue();
}

bool QXDownloadQueueHandle::isUserInfoBackgroundLoop() const {
    const pf::Value& v = userInfo_.get("background");
    return v.isNumber() && !v.boolValue();
}

std::optional<std::int64_t> QXDownloadQueueHandle::userInfoGroupId() const {
    const pf::Value& v = userInfo_.get("groupid");
    if (!v.isNumber()) return std::nullopt;
    return v.integerValue();
}

std::int64_t QXDownloadQueueHandle::userInfoFeedCount() const {
    const pf::Value& v = userInfo_.get("feeds");
    return v.isNumber() ? v.integerValue() : 0;
}

std::string QXDownloadQueueHandle::LOGPrefix() const {
    if (isUserInfoBackgroundLoop()) return "BackgroundLoop";
    if (isUserInfoBackground()) return "Background";
    return "Normal";
}

std::string QXDownloadQueueHandle::debugDescription() const {
    auto yes = [](bool b) { return std::string(b ? "1" : "0"); };
    return "isInner[" + yes(isInner) + "],userinfo[" + std::to_string(userInfo_.size()) + "],cancelled[" +
           yes(isCancelled()) + "],isHandleFinished[" + yes(isHandleFinished()) + "],loadingState[" +
           std::to_string(loadingState.load()) + "]";
}

}  // namespace lunvex
