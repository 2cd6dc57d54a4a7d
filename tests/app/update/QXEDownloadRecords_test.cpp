// ctest-labels: unit
// The statistics of a refresh run: per source, per category and per run.
#include "app/update/QXEDownloadRecords.h"

#include <gtest/gtest.h>

using lunvex::QXEDownloadCateInfo;
using lunvex::QXEDownloadItemInfo;
using lunvex::QXEDownloadListInfo;

TEST(QXEDownloadRecords, SourceRecordsAreKeptOnceAndLeaveEveryCategoryOfTheRun) {
    auto record = std::make_shared<QXEDownloadItemInfo>();
    auto a = std::make_shared<QXEDownloadCateInfo>();
    auto b = std::make_shared<QXEDownloadCateInfo>();
    a->addItemInfo(record);
    a->addItemInfo(record);
    a->addItemInfo(nullptr);
    b->addItemInfo(record);
    EXPECT_EQ(a->infoList().size(), 1u);
    QXEDownloadListInfo run;
    run.addDownloadCateInfo(a);
    run.addDownloadCateInfo(b);
    run.removeItemInfo(record);
    EXPECT_TRUE(a->infoList().empty());
    EXPECT_TRUE(b->infoList().empty());

    a->addItemInfo(record);
    a->count = 4;
    a->urls.push_back("https://feeds.example/1");
    a->reset();
    EXPECT_EQ(a->count, 0);
    EXPECT_TRUE(a->urls.empty());
    EXPECT_TRUE(a->infoList().empty());
    EXPECT_TRUE(a->startLoadDate.has_value());
}

TEST(QXEDownloadRecords, RunSucceedsOnCountsOrOnAnySourceThatWorked) {
    struct Row {
        const char* name;
        std::int64_t runCount, runOutCount;
        void (*fill)(QXEDownloadItemInfo&);
        bool success;
    } rows[] = {
        {"nothing", 0, 0, [](QXEDownloadItemInfo&) {}, false},
        {"counted articles", 2, 0, [](QXEDownloadItemInfo&) {}, true},
        {"stored articles", 0, 1, [](QXEDownloadItemInfo&) {}, true},
        {"good answer", 0, 0, [](QXEDownloadItemInfo& i) { i.responseCodeOk = true; }, true},
        {"valid data", 0, 0, [](QXEDownloadItemInfo& i) { i.responseDataValid = true; }, true},
        {"saved", 0, 0, [](QXEDownloadItemInfo& i) { i.saveCount = 3; }, true},
        {"ignored result", 0, 0, [](QXEDownloadItemInfo& i) { i.resulstIgnore = true; }, true},
        {"cancelled only", 0, 0, [](QXEDownloadItemInfo& i) { i.cancelled = true; }, false},
    };
    for (const auto& row : rows) {
        auto record = std::make_shared<QXEDownloadItemInfo>();
        row.fill(*record);
        auto cate = std::make_shared<QXEDownloadCateInfo>();
        cate->addItemInfo(std::make_shared<QXEDownloadItemInfo>());
        cate->addItemInfo(record);
        auto run = std::make_shared<QXEDownloadListInfo>();
        run->addCounts(row.runCount, row.runOutCount, 0, 0, 1);
        run->addDownloadCateInfo(cate);
        EXPECT_EQ(run->resultSuccess(), row.success) << row.name;
        EXPECT_EQ(record->resultSuccess(), row.success && row.runCount == 0 && row.runOutCount == 0) << row.name;
    }
    EXPECT_FALSE(QXEDownloadCateInfo().resultSuccess());
}

TEST(QXEDownloadRecords, ExportedStatisticsHaveEightEntries) {
    QXEDownloadItemInfo fresh;
    auto d = fresh.exportInformation();
    EXPECT_EQ(d.size(), 8u);
    for (const char* key : {"responseCodeOk", "responseDataValid", "cancelled", "saveSuccess", "resulstIgnore", "count", "outCount",
                            "saveCount"}) {
        ASSERT_TRUE(d.get(key).isNumber() || d.get(key).isBool()) << key;
        EXPECT_EQ(d.get(key).integerValue(), 0) << key;
    }
    QXEDownloadItemInfo filled;
    filled.responseCodeOk = true;
    filled.count = 5;
    filled.outCount = 2;
    filled.outExistCount = 3;
    auto e = filled.exportInformation();
    EXPECT_TRUE(e.get("responseCodeOk").boolValue());
    EXPECT_EQ(e.get("count").integerValue(), 5);
    EXPECT_EQ(e.get("outCount").integerValue(), 2);
    EXPECT_FALSE(e.contains("outExistCount"));
}
