// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/browser/QXBrowserRequest.h"
#include "app/ui/browser/QXWebParam.h"

using namespace lunvex::browser;

TEST(QXWebParam, FromRequestDictionaryAndTask) {
    auto task = QXOpenURLWebTask::initWithTabMetho(2);
    pf::Dictionary info{{"title", "T"}, {"url", "http://127.0.0.1:1/a"}, {"history", true}, {"OpenUrlMethod", 1}};
    setBrowser_Task(info, task);
    QXWebParam fromInfo(&info);
    EXPECT_EQ(fromInfo.title, "T");
    EXPECT_EQ(fromInfo.url, pf::URL::parse("http://127.0.0.1:1/a"));
    EXPECT_TRUE(fromInfo.isWebHistory);
    EXPECT_EQ(fromInfo.openTabMethod, 1);
    EXPECT_EQ(fromInfo.openURLWebTask, task);
    EXPECT_EQ(browser_Title(fromInfo.uinfo), "T");
    EXPECT_TRUE(fromInfo.valid());

    // No method (the accessor's -1) leaves 0; nothing given is empty and not valid.
    pf::Dictionary negative{{"OpenUrlMethod", -1}};
    EXPECT_EQ(QXWebParam(&negative).openTabMethod, 0);
    QXWebParam none(static_cast<const pf::Dictionary*>(nullptr));
    EXPECT_FALSE(none.valid());
    EXPECT_TRUE(none.uinfo.empty());

    // A document makes it valid only when not empty.
    pf::Dictionary emptyDoc{{"doc", ""}}, doc{{"doc", "<p>x</p>"}};
    EXPECT_FALSE(QXWebParam(&emptyDoc).valid());
    EXPECT_TRUE(QXWebParam(&doc).valid());

    task->url = pf::URL::parse("http://127.0.0.1:1/b");
    task->title = "B";
    QXWebParam fromTask(task);
    EXPECT_EQ(fromTask.url, task->url);
    EXPECT_EQ(fromTask.title, "B");
    EXPECT_EQ(fromTask.openTabMethod, 2);
    EXPECT_EQ(browser_Task(fromTask.uinfo), task);
    EXPECT_EQ(fromTask.uinfo.size(), 1u);
}

TEST(QXWebParam, PreparingTaskIsAsynchronousWhateverTheDictionarySays) {
    auto task = QXOpenURLWebTask::initWithDataPreparing(true);
    pf::Dictionary info{{"asynData", false}};
    setBrowser_Task(info, task);
    EXPECT_TRUE(QXWebParam(&info).isAsynReadyData());
    EXPECT_TRUE(QXWebParam(task).isAsynReadyData());
    // A ready task: the dictionary's flag decides.
    auto ready = QXOpenURLWebTask::initWithDataPreparing(false);
    pf::Dictionary flagged{{"asynData", true}};
    setBrowser_Task(flagged, ready);
    EXPECT_TRUE(QXWebParam(&flagged).isAsynReadyData());
    EXPECT_FALSE(QXWebParam(ready).isAsynReadyData());
}
