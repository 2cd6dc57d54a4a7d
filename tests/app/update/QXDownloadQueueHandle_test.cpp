// ctest-labels: unit
#include "app/update/QXDownloadQueueHandle.h"

#include <gtest/gtest.h>

namespace lunvex {
namespace {
namespace queue_handle_test {

std::shared_ptr<QXECategory> categoryOf(int n, std::vector<QXEItemPtr>* out = nullptr) {
    auto c = std::make_shared<QXECategory>();
    QXECategory::ItemList items;
    for (int i = 0; i < n; ++i) {
        auto item = QXEItem::RSSItemWithUrlString("https://q.example/" + std::to_string(i));
        item->rid = 6000 + i;
        items.push_back(item);
        if (out) out->push_back(item);
    }
    c->buildItems(items);
    return c;
}

}  // namespace queue_handle_test
}  // namespace

using namespace queue_handle_test;

TEST(QXDownloadQueueHandle, EnvironmentNineGetsAPrivateSerialQueue) {
    auto a = QXDownloadQueueHandle::initWithREV(9);
    auto b = QXDownloadQueueHandle::initWithREV(9);
    EXPECT_NE(a->downloadQueue, b->downloadQueue);
    EXPECT_EQ(a->downloadQueue->label().rfind("com.yw.item.downloadserialqueue_", 0), 0u);
    EXPECT_TRUE(a->isBackgroundTask());
    auto c = QXDownloadQueueHandle::initWithREV(8);
    auto d = QXDownloadQueueHandle::initWithREV(0);
    EXPECT_EQ(c->downloadQueue, QXDownloadQueueHandle::initWithREV(8)->downloadQueue);
    EXPECT_EQ(d->downloadQueue, QXDownloadQueueHandle::initWithREV(0)->downloadQueue);
    EXPECT_FALSE(c->isBackgroundTask());
}

TEST(QXDownloadQueueHandle, ProgressCountsDoneFeedsLessRunningOnes) {
    auto run = QXDownloadQueueHandle::initWithREV(2);
    EXPECT_FLOAT_EQ(run->progress(), 1.0f);
    EXPECT_FLOAT_EQ(run->subProgress(), 1.0f);
    run->build({categoryOf(4), categoryOf(6)});
    run->nextCategory();
    run->updateCurrentCategoryHandleIndex(2);
    auto cursor = QXEDownloadCategoryHandle::make(run->category(), 1);
    run->addHandle(cursor);
    auto source = std::dynamic_pointer_cast<QXEItem>(run->category()->items()[2]);
    auto running = QXEDownloadItemHandle::make(source, 2, cursor, false);
    EXPECT_FLOAT_EQ(run->progress(), 0.6f);
    EXPECT_NEAR(run->subProgress(), 2.0 / 6.0, 1e-6);
}

TEST(QXDownloadQueueHandle, BuildingQueuesFeedsAndCancelReleasesThem) {
    std::vector<QXEItemPtr> items;
    auto category = categoryOf(3, &items);
    items[1]->setDownloadState(2);  // another run is fetching it
    auto run = QXDownloadQueueHandle::initWithREV(2);
    run->build({category});
    EXPECT_EQ(items[0]->downloadState(), 1);
    EXPECT_EQ(items[1]->downloadState(), 2);
    for (const auto& i : items) EXPECT_EQ(i->inDownloadQueueCount(), 1);
    EXPECT_TRUE(run->containItem(items[2]));
    EXPECT_TRUE(run->containCategory(category));
    EXPECT_FALSE(run->containCategory(categoryOf(1)));
    run->forceClean();
    EXPECT_TRUE(run->isCancelled());
    EXPECT_EQ(items[0]->downloadState(), 6);
    EXPECT_EQ(items[0]->inDownloadQueueCount(), 0);
    EXPECT_EQ(items[1]->downloadState(), 2) << "a feed another run fetches is left alone";
    EXPECT_FALSE(run->category());
}

TEST(QXDownloadQueueHandle, UserInfoNamesTheRunsKind) {
    struct Case {
        pf::Dictionary info;
        const char* prefix;
    };
    const std::vector<Case> cases = {
        {{}, "Normal"},
        {{{"background", pf::Value(true)}}, "Background"},
        {{{"background", pf::Value(false)}}, "BackgroundLoop"},
        {{{"background", pf::Value("1")}}, "Normal"},
    };
    for (const auto& c : cases) {
        auto run = QXDownloadQueueHandle::initWithREV(0);
        run->setUserInfo(c.info);
        EXPECT_EQ(run->LOGPrefix(), c.prefix);
    }
}

}  // namespace lunvex
