#include "app/update/QXEDownloadHandles.h"

#include <algorithm>

#include "app/site/objects/QXEObject.h"
#include "app/update/QXEObjectDownload.h"

namespace lunvex {

void QXEReleaseQueuedItem(QXEItem& item) {
    if (item.downloadState() != 1) {
        item.decrementInDownloadQueueCount();
        return;
    }
    item.setDownloadState(5);
    item.setDownloadAddResult(0);
    item.decrementInDownloadQueueCount();
    item.setDownloadState(6);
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

std::shared_ptr<QXEObject> QXEDownloadCategoryHandle::topic() const {
    auto current = item();
    return current ? current->object() : nullptr;
}

std::int64_t QXEDownloadCategoryHandle::indexForItem(const QXEItemPtr& wanted) const {
    if (!downloadCategory || !wanted) return -1;
    const auto items = downloadCategory->items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == wanted) return static_cast<std::int64_t>(i);
    return -1;
}

std::size_t QXEDownloadCategoryHandle::itemCount() const {
    return downloadCategory ? downloadCategory->items().size() : 0;
}

std::size_t QXEDownloadCategoryHandle::handleCount() const {
    std::lock_guard lock(lock_);
    return itemHandles_.size();
}

void QXEDownloadCategoryHandle::cancel() {
    if (cancelled_.exchange(true)) return;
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
        if (cancelRunning) {
            // The first running handle of the source.
            QXEDownloadItemHandlePtr running;
            {
                std::lock_guard lock(lock_);
                for (const auto& h : itemHandles_)
                    if (h->downloadItem == source) {
                        running = h;
                        break;
                    }
            }
            if (running) running->cancel();
        }
        QXEReleaseQueuedItem(*source);
    }
    return index_.load();
}

void QXEDownloadCategoryHandle::addItemHandle(const QXEDownloadItemHandlePtr& handle) {
    std::lock_guard lock(lock_);
    itemHandles_.push_back(handle);
}

bool QXEDownloadCategoryHandle::removeItemHandle(const QXEDownloadItemHandle* handle) {
    std::lock_guard lock(lock_);
    const auto before = itemHandles_.size();
    itemHandles_.erase(std::remove_if(itemHandles_.begin(), itemHandles_.end(),
                                      [handle](const auto& h) { return h.get() == handle; }),
                       itemHandles_.end());
    return itemHandles_.size() != before;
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

QXEDownloadItemHandle::~QXEDownloadItemHandle() {
    if (loading_) finished();
}

bool QXEDownloadItemHandle::cancel() {
    const bool newly = !cancelled_.exchange(true);
    if (loading_) {
        if (downloadTopic) QXEObjectCancelDownload(*downloadTopic);
        return true;
    }
    return newly;
}

}  // namespace lunvex
