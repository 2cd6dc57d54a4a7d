// ctest-labels: unit
#include <gtest/gtest.h>

#include <utility>

#include "app/ui/browser/QXBrowserRequest.h"
#include "app/ui/browser/QXOpenURLWebTask.h"

using namespace lunvex::browser;

TEST(QXOpenURLWebTask, FromUserInfoAndValidity) {
    auto fresh = QXOpenURLWebTask::make();
    EXPECT_TRUE(fresh->animated);
    EXPECT_EQ(fresh->method, 0);
    EXPECT_FALSE(fresh->valid());

    pf::Dictionary info{{"title", "T"}, {"url", "http://example.org/"}, {"OpenUrlMethod", 2}, {"history", true}, {"asynData", true}};
    auto task = QXOpenURLWebTask::initWithUserInfo(info);
    EXPECT_FALSE(task->animated);
    EXPECT_EQ(task->title, "T");
    EXPECT_EQ(task->url, pf::URL::parse("http://example.org/"));
    EXPECT_EQ(task->method, 2);
    EXPECT_TRUE(task->isWebHistory);
    EXPECT_TRUE(task->isAsynReadyData());
    EXPECT_TRUE(task->valid());
    task->needUpdateMethodToAuto();
    EXPECT_EQ(task->method, 0);

    // No method given: the task keeps 0. A document alone makes it valid; an empty one does not.
    auto doc = QXOpenURLWebTask::initWithUserInfo({{"doc", "<p>x</p>"}});
    EXPECT_EQ(doc->method, 0);
    EXPECT_TRUE(doc->valid());
    EXPECT_FALSE(QXOpenURLWebTask::initWithUserInfo({{"doc", ""}})->valid());

    // Readiness: only a task still preparing its data waits.
    EXPECT_TRUE(task->checkTaskReadyFinished());
    task->dataPreparing = true;
    EXPECT_FALSE(task->checkTaskReadyFinished());
    task->dataReady = true;
    EXPECT_TRUE(task->checkTaskReadyFinished());
}

TEST(QXOpenURLWebTask, MethodAndPreparationMakers) {
    // (given method, kept method)
    const std::pair<long, long> cases[] = {{5, 0}, {3, 3}, {0, 0}, {-1, 0}, {2, 2}};
    for (auto [given, kept] : cases) {
        SCOPED_TRACE(given);
        auto task = QXOpenURLWebTask::initWithTabMetho(given);
        EXPECT_EQ(task->method, kept);
        EXPECT_TRUE(task->animated);
    }
    auto ready = QXOpenURLWebTask::initWithDataPreparing(false);
    EXPECT_TRUE(ready->checkTaskReadyFinished());
    EXPECT_FALSE(ready->isAsynReadyData());
    auto preparing = QXOpenURLWebTask::initWithDataPreparing(true);
    EXPECT_FALSE(preparing->checkTaskReadyFinished());
    // Preparing answers asynchronous whatever the dictionary says.
    EXPECT_TRUE(preparing->isAsynReadyData());
    preparing->dataReady = true;
    EXPECT_TRUE(preparing->checkTaskReadyFinished());
    EXPECT_EQ(preparing->from, 0);
    EXPECT_EQ(preparing->webMethod, 0);
    EXPECT_FALSE(preparing->webAnimated);
    EXPECT_TRUE(preparing->fromWeb.expired());
}
