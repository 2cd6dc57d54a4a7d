// ctest-labels: unit
#include <gtest/gtest.h>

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
