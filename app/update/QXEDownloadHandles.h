#pragma once
// The cursors of a download run: one category cursor per category being
// walked (QXEDownloadCategoryHandle) and one item handle per source being
// downloaded (QXEDownloadItemHandle). A category cursor holds its run weakly
// and its running item handles strongly; an item handle holds its category
// cursor weakly. Each cursor guards its own lists; the lock order is the
// run's lists, then a category cursor's lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/feeds/model/QXECategory.h"
#include "app/update/QXEDownloadRecords.h"
#include "app/update/QXEItem.h"

namespace lunvex {

class QXDownloadQueueHandle;
class QXEDownloadItemHandle;
class QXEObject;
using QXEDownloadItemHandlePtr = std::shared_ptr<QXEDownloadItemHandle>;

// Releases a source from a run that will not fetch it: a queued source goes
// 1 -> 5 with its added result 0, its queue count drops by one, then -> 6
// (observers see both states); any other source only loses one queue count.
void QXEReleaseQueuedItem(QXEItem& item);

class QXEDownloadCategoryHandle : public std::enable_shared_from_this<QXEDownloadCategoryHandle> {
public:
    static std::shared_ptr<QXEDownloadCategoryHandle> make(const std::shared_ptr<QXECategory>& category,
                                                           std::int64_t cateIndex);

    std::weak_ptr<QXDownloadQueueHandle> handle;
    std::shared_ptr<QXECategory> downloadCategory;
    QXEDownloadCateInfoPtr downloadCategoryInfo;
    std::int64_t cateIndex = 0;
    std::atomic<bool> first{true};
    std::atomic<bool> loading{false};
    // categoryEnd runs once, whichever queue ends the last source.
    std::atomic<bool> ended{false};

    std::int64_t index() const { return index_.load(); }
    // The source at index (null past the end or when it is not an engine source).
    QXEItemPtr item() const;
    // The engine object of the current source.
    std::shared_ptr<QXEObject> topic() const;
    bool haveNextItem() const { return static_cast<std::size_t>(index_.load() + 1) < itemCount(); }
    void nextItem() { ++index_; }
    // The source's position in the category, or -1.
    std::int64_t indexForItem(const QXEItemPtr& item) const;
    bool containItem(const QXEItemPtr& item) const { return item && indexForItem(item) >= 0; }
    std::size_t itemCount() const;
    std::size_t handleCount() const;
    bool isCancelled() const { return cancelled_.load(); }
    // Also cancels the running item handles; a second cancel does nothing.
    void cancel();
    void resetCancel() { cancelled_ = false; }
    bool cancelItem(const QXEItemPtr& item);
    bool isHandleFinished() const;
    // From the current source to the last: cancels running handles (when asked)
    // and releases the sources from the run; leaves the cursor on the last.
    std::int64_t autoCancelInQueueItemToEnd(bool cancelRunning);

    void addItemHandle(const QXEDownloadItemHandlePtr& handle);
    // Whether the handle was there.
    bool removeItemHandle(const QXEDownloadItemHandle* handle);

private:
    std::atomic<std::int64_t> index_{0};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex lock_;
    std::vector<QXEDownloadItemHandlePtr> itemHandles_;
};
using QXEDownloadCategoryHandlePtr = std::shared_ptr<QXEDownloadCategoryHandle>;

class QXEDownloadItemHandle : public std::enable_shared_from_this<QXEDownloadItemHandle> {
public:
    // Registered in the cursor and in its category record.
    static QXEDownloadItemHandlePtr make(const QXEItemPtr& item, std::int64_t index,
                                         const QXEDownloadCategoryHandlePtr& category, bool backgroundTask);

    // Runs the patch check; a ready check gives the handle a copy of the
    // source's engine object. Then the block gets (loading, success).
    void begin(const std::function<void(QXEDownloadItemHandle& handle, bool loading, bool success)>& block);
    ~QXEDownloadItemHandle();
    bool finished();
    // YES when newly cancelled, and every time while loading (the topic's
    // request is cancelled each time).
    bool cancel();
    void updateCancelled() { cancelled_ = true; }
    void resetCancel() { cancelled_ = false; }
    bool isCancelled() const { return cancelled_.load(); }
    bool isLoading() const { return loading_.load(); }

    QXEItemPtr downloadItem;
    std::shared_ptr<QXEObject> downloadTopic;
    QXEDownloadItemInfoPtr downloadItemInfo;
    std::weak_ptr<QXEDownloadCategoryHandle> categoryHandle;
    std::optional<pf::Dictionary> userInfo;
    QXEDownloadBlockPtr db;
    bool backgroundTask = false;
    std::int64_t index = 0;

    // Captured when the request is issued, for the response handling.
    std::int64_t contentType = 3;
    std::int64_t subType = 0;
    bool fillExist = false;
    bool netUpAtIssue = false;
    bool sentValidators = false;
    bool issued = false;
    std::shared_ptr<QXWebURL> response;

private:
    std::atomic<bool> loading_{false};
    std::atomic<bool> cancelled_{false};
};

}  // namespace lunvex
