// ctest-labels: unit asan
// The cursor of one category in a download run and the handles of the sources
// it downloads: cancels, winding down the queue, and the handle's life.
#include "app/update/QXEDownloadHandles.h"

#include <gtest/gtest.h>

#include "app/feeds/model/QXECategory.h"
#include "app/update/QXEItem.h"

using lunvex::QXECategory;
using lunvex::QXEDownloadCategoryHandle;
using lunvex::QXEDownloadItemHandle;
using lunvex::QXEItem;
using lunvex::QXEItemPtr;

namespace {
namespace qxe_download_handles_test_detail {

struct DhCategory {
    std::shared_ptr<QXECategory> category = std::make_shared<QXECategory>();
    std::vector<QXEItemPtr> items;
    explicit DhCategory(int n) {
        QXECategory::ItemList list;
        for (int i = 0; i < n; ++i) {
            auto item = QXEItem::RSSItemWithUrlString("https://feeds.example/" + std::to_string(i));
            item->rid = 100 + i;
            items.push_back(item);
            list.push_back(item);
        }
        category->buildItems(list);
    }
};

}  // namespace qxe_download_handles_test_detail
}  // namespace

using namespace qxe_download_handles_test_detail;

TEST(QXEDownloadHandles, CursorWithoutCategoryIsFinishedOnceNoHandleRuns) {
    auto cursor = QXEDownloadCategoryHandle::make(nullptr, 3);
    EXPECT_EQ(cursor->cateIndex, 3);
    EXPECT_TRUE(cursor->first);
    EXPECT_FALSE(cursor->item());
    EXPECT_FALSE(cursor->topic());
    EXPECT_FALSE(cursor->haveNextItem());
    EXPECT_TRUE(cursor->isHandleFinished());
    auto handle = QXEDownloadItemHandle::make(nullptr, 0, cursor, false);
    EXPECT_FALSE(cursor->isHandleFinished());
    handle->begin([](QXEDownloadItemHandle&, bool, bool) {});
    handle->finished();
    EXPECT_TRUE(cursor->isHandleFinished());
}

TEST(QXEDownloadHandles, CursorFindsItsSourcesAndWalksToTheLast) {
    DhCategory c(3);
    auto stranger = QXEItem::RSSItemWithUrlString("https://elsewhere.example/");
    auto cursor = QXEDownloadCategoryHandle::make(c.category, 0);
    struct Row {
        QXEItemPtr item;
        std::int64_t index;
    } rows[] = {{c.items[0], 0}, {c.items[2], 2}, {stranger, -1}, {nullptr, -1}};
    for (const auto& row : rows) {
        EXPECT_EQ(cursor->indexForItem(row.item), row.index);
        EXPECT_EQ(cursor->containItem(row.item), row.index >= 0);
    }
    EXPECT_EQ(cursor->item(), c.items[0]);
    EXPECT_TRUE(cursor->haveNextItem());
    cursor->nextItem();
    cursor->nextItem();
    EXPECT_EQ(cursor->item(), c.items[2]);
    EXPECT_FALSE(cursor->haveNextItem());
    EXPECT_TRUE(cursor->isHandleFinished());
    cursor->nextItem();
    EXPECT_FALSE(cursor->item());
}

TEST(QXEDownloadHandles, WindingDownReleasesWaitingSourcesAndCancelsTheRunningOne) {
    DhCategory c(3);
    // The first and last wait in the queue; the middle one is downloading.
    const std::int64_t states[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        c.items[i]->setDownloadState(states[i]);
        c.items[i]->setInDownloadQueueCount(1);
        c.items[i]->setDownloadAddResult(7);
    }
    auto cursor = QXEDownloadCategoryHandle::make(c.category, 0);
    auto running = QXEDownloadItemHandle::make(c.items[1], 1, cursor, false);
    EXPECT_EQ(cursor->autoCancelInQueueItemToEnd(true), 2);
    EXPECT_EQ(cursor->index(), 2);
    EXPECT_TRUE(running->isCancelled());
    const std::int64_t finalStates[] = {6, 2, 6};
    const std::optional<std::int64_t> results[] = {0, 7, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.items[i]->inDownloadQueueCount(), 0) << i;
        EXPECT_EQ(c.items[i]->downloadState(), finalStates[i]) << i;
        EXPECT_EQ(c.items[i]->downloadAddResult(), results[i]) << i;
    }
}

TEST(QXEDownloadHandles, CategoryCancelReachesItsHandlesOnce) {
    DhCategory c(2);
    auto cursor = QXEDownloadCategoryHandle::make(c.category, 0);
    auto first = QXEDownloadItemHandle::make(c.items[0], 0, cursor, false);
    EXPECT_EQ(cursor->handleCount(), 1u);
    // No handle for the second source: nothing to cancel, nothing changes.
    EXPECT_FALSE(cursor->cancelItem(c.items[1]));
    EXPECT_FALSE(first->isCancelled());

    cursor->cancel();
    EXPECT_TRUE(cursor->isCancelled());
    EXPECT_TRUE(first->isCancelled());
    first->resetCancel();
    cursor->cancel();
    EXPECT_FALSE(first->isCancelled());
    cursor->resetCancel();
    EXPECT_FALSE(cursor->isCancelled());
    EXPECT_TRUE(cursor->cancelItem(c.items[0]));
    EXPECT_TRUE(first->isCancelled());
}

TEST(QXEDownloadHandles, ItemHandleBeginsOnceAndAnswersItsCancels) {
    DhCategory c(1);
    auto cursor = QXEDownloadCategoryHandle::make(c.category, 0);
    auto handle = QXEDownloadItemHandle::make(c.items[0], 0, cursor, true);
    EXPECT_TRUE(handle->backgroundTask);
    EXPECT_EQ(handle->downloadItemInfo->rid, c.items[0]->rid);
    ASSERT_EQ(cursor->downloadCategoryInfo->infoList().size(), 1u);

    // Idle: YES the first time, NO the second.
    EXPECT_TRUE(handle->cancel());
    EXPECT_FALSE(handle->cancel());
    handle->resetCancel();

    // A handle that never began: finishing leaves the cursor's handles alone.
    auto idle = QXEDownloadItemHandle::make(c.items[0], 0, cursor, false);
    EXPECT_EQ(cursor->handleCount(), 2u);
    EXPECT_FALSE(idle->finished());
    EXPECT_EQ(cursor->handleCount(), 2u);

    int calls = 0;
    bool ok = false;
    handle->begin([&](QXEDownloadItemHandle& h, bool busy, bool success) {
        ++calls;
        ok = !busy && success;
        EXPECT_TRUE(h.downloadTopic);
    });
    handle->begin([&](QXEDownloadItemHandle&, bool, bool) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(handle->isLoading());
    // Loading: YES every time.
    EXPECT_TRUE(handle->cancel());
    EXPECT_TRUE(handle->cancel());
    EXPECT_TRUE(handle->finished());
    EXPECT_FALSE(handle->downloadTopic);
    EXPECT_EQ(cursor->handleCount(), 1u);
}
