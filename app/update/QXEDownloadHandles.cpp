#include "app/update/QXEDownloadHandles.h"

#include <algorithm>

#include "app/site/objects/QXEObject.h"
#include "app/update/QXEObjectDownload.h"

namespace lunvex {

void QXEReleaseQueuedItem(QXEItem& item) {
    item.decrementInDownloadQueueCount();
    if (item.downloadState() == 1) {
        item.setDownloadState(5);
        item.setDownloadAddResult(std::nullopt);
        item.setDownloadState(6);
    }
}

std::shared_ptr<QXEDownloadCategoryHandle> QXEDownloadCategoryHandle::make(const std::shared_ptr<QXECategory>& category,
                                                                          std::int64_t cateIndex) {
    auto h = std::make_shared<QXEDownloadCategoryHandle>();
    h->downloadCategory = category;
    h->cateIndex = cateIndex;
    h->downloadCategoryInfo = std::make_shared<QXEDownloadCateInfo>();
    if (category) {
        h->downloadCategoryInfo->cateid = category->cateid;
        h->downloadCategoryInfo->name = category->name;
        h->downloadCategoryInfo->cateval = category->cateval;
    }
    return h;
}

QXEItemPtr QXEDownloadCategoryHandle::item() const {
    if (!downloadCategory) return nullptr;
    auto items = downloadCategory->items();
    const auto i = index_.load();
    if (i < 0 || static_cast<std::size_t>(i) >= items.size()) return nullptr;
    return std::dynamic_pointer_cast<QXEItem>(items[static_cast<std::size_t>(i)]);
}

std::size_t QXEDownloadCategoryHandle::itemCount() const {
    return downloadCategory ? downloadCategory->items().size() : 0;
}

std::size_t QXEDownloadCategoryHandle::handleCount() const {
    std::lock_guard lock(lock_);
    return itemHandles_.size();
}

void QXEDownloadCategoryHandle::cancel() {
    cancelled_ = true;
    std::vector<QXEDownloadItemHandlePtr> running;
    {
        std::lock_guard lock(lock_);
        running = itemHandles_;
    }
    for (const auto& h : running) h->cancel();
}

bool QXEDownloadCategoryHandle::cancelItem(const QXEItemPtr& item) {
    std::vector<QXEDownloadItemHandlePtr> running;
    {
        std::lock_guard lock(lock_);
        running = itemHandles_;
    }
    bool found = false;
    for (const auto& h : running)
        if (h->downloadItem == item) found = h->cancel() || found;
    return found;
}

bool QXEDownloadCategoryHandle::isHandleFinished() const {
    return handleCount() == 0 && static_cast<std::size_t>(index_.load() + 1) >= itemCount();
}

std::int64_t QXEDownloadCategoryHandle::autoCancelInQueueItemToEnd(bool cancelRunning) {
    const auto items = downloadCategory ? downloadCategory->items() : QXECategory::ItemList{};
    if (items.empty()) return index_.load();
    for (auto i = static_cast<std::size_t>(std::max<std::int64_t>(0, index_.load())); i < items.size(); ++i) {
        auto source = std::dynamic_pointer_cast<QXEItem>(items[i]);
        index_ = static_cast<std::int64_t>(i);
        if (!source) continue;
        if (cancelRunning) cancelItem(source);
        QXEReleaseQueuedItem(*source);
    }
    return index_.load();
}

void QXEDownloadCategoryHandle::addItemHandle(const QXEDownloadItemHandlePtr& handle) {
    std::lock_guard lock(lock_);
    itemHandles_.push_back(handle);
}

void QXEDownloadCategoryHandle::removeItemHandle(const QXEDownloadItemHandle* handle) {
    std::lock_guard lock(lock_);
    itemHandles_.erase(std::remove_if(itemHandles_.begin(), itemHandles_.end(),
                                      [handle](const auto& h) { return h.get() == handle; }),
                       itemHandles_.end());
}

QXEDownloadItemHandlePtr QXEDownloadItemHandle::make(const QXEItemPtr& item, std::int64_t index,
                                                     const QXEDownloadCategoryHandlePtr& category,
                                                     bool backgroundTask) {
    auto h = std::make_shared<QXEDownloadItemHandle>();
    h->downloadItem = item;
    h->index = index;
    h->categoryHandle = category;
    h->backgroundTask = backgroundTask;
    h->downloadItemInfo = std::make_shared<QXEDownloadItemInfo>();
    if (item) h->downloadItemInfo->rid = item->rid;
    if (category) {
        category->addItemHandle(h);
        category->downloadCategoryInfo->addItemInfo(h->downloadItemInfo);
    }
    return h;
}

void QXEDownloadItemHandle::begin(const std::function<void(QXEDownloadItemHandle&, bool, bool)>& block) {
    if (loading_.exchange(true)) return;
    auto self = shared_from_this();
    if (!downloadItem) {
        block(*this, false, false);
        return;
    }
    downloadItem->checkPatch([self, block](QXEItem& item, bool loading, bool success) {
        if (!loading && success && self->loading_ && !self->cancelled_ && !self->downloadTopic) {
            if (auto object = item.object()) {
                self->downloadTopic = object->copyObject();
                if (self->downloadTopic) self->downloadTopic->configDownloadRequest = object->configDownloadRequest;
            }
        }
        block(*self, loading, success);
    });
}

bool QXEDownloadItemHandle::finished() {
    bool was = loading_.exchange(false);
    if (was)
        if (auto c = categoryHandle.lock()) c->removeItemHandle(this);
    downloadTopic.reset();
    return was;
}

bool QXEDownloadItemHandle::cancel() {
    cancelled_ = true;
    if (loading_ && downloadTopic) QXEObjectCancelDownload(*downloadTopic);
    return true;
}

}  // namespace lunvex
