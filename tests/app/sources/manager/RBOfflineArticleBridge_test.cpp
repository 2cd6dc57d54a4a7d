// ctest-labels: unit
#include "app/sources/manager/RBOfflineArticleBridge.h"

#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/offline/QXEOfflineReading.h"
#include "app/update/QXEItem.h"

namespace lunvex {

using namespace source_manager_test;

namespace {

struct NoFeeds : QXEOfflineSourceDirectory {
    std::int64_t _sourceItemListCount() override { return 0; }
    QXEOfflineSourcePtr _sourceItemListAt(std::int64_t) override { return nullptr; }
    QXEOfflineSourcePtr getSourceItemFromRSSRId(std::int64_t) override { return nullptr; }
};

}  // namespace

TEST(RBOfflineArticleBridge, EngineArticlesBecomeOfflineTasksWithOneNotification) {
    auto home = freshHome("srcmg-bridge");
    auto news = openReady(home);
    const auto rid = addFeed(news, "https://d.example/feed");

    RBSourceManagerOffline::Environment env;
    env.tasks = std::make_shared<QXNewsOfflineTasks>(news);
    env.directory = std::make_shared<NoFeeds>();
    env.defaults = home.defaults;
    auto reading = QXEOfflineReading::create(env);
    auto engine = std::make_shared<QXAppSiteMg>(news);
    Fixture fx(home);
    fx.mg->connectUpdateEngine(engine, reading);

    int posted = 0;
    auto& center = pf::NotificationCenter::defaultCenter();
    auto token = center.addObserver(kQXENewsOLTaskAddNotification, nullptr, nullptr,
                                    [&](const pf::Notification& n) {
                                        ++posted;
                                        EXPECT_EQ(n.userInfo.get("rid").integerValue(), rid);
                                    });

    std::vector<QXEModelPtr> models;
    for (int i = 0; i < 3; ++i) {
        auto m = QXEModel::make();
        auto r = QXEModelDb::make();
        r->setDbIfid(rid);
        r->setDbUrl("https://d.example/a" + std::to_string(i));
        r->setDbTitle("A" + std::to_string(i));
        r->setDbPermaLink(1);
        r->setDbCdate(pf::Date::now());
        m->setCacheDBObject(r);
        r->setDbUUID(r->makeUUID());
        models.push_back(m);
    }
    QXSaveSource source;
    source.rid = rid;
    auto saved = news->addRssNews(models, source, QXSaveRange{}, false);
    ASSERT_EQ(saved.size(), 3u);
    // An article that was never stored has no task to make.
    saved.push_back(QXEModel::make());

    auto item = QXEItem::RSSItemWithUrlString("https://d.example/feed");
    item->rid = rid;
    item->bSubscribe = 1;
    engine->orignalContentDownloadHandle(item, saved);
    EXPECT_EQ(posted, 1) << "offline reading posts; the engine does not post again";
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(reading->tasks()->olTaskForNid(*saved[i]->cacheDBObject()->dbNid())) << i;

    // Once reading is gone the engine's hand-off does nothing.
    fx.mg->connectUpdateEngine(engine, nullptr);
    engine->orignalContentDownloadHandle(item, saved);
    EXPECT_EQ(posted, 1);
    center.removeObserver(token);
    reading->scheduler()->OL_TaskEnd();
}

}  // namespace lunvex
