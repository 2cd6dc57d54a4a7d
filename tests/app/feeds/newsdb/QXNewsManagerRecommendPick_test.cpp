// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "NewsDbTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerRecommendPick, TheAsynchronousPickAnswersOffTheCallingThread) {
    auto home = newsdb_test::freshHome("recommend-pick");
    auto mg = newsdb_test::open(home);
    std::vector<QXEModelPtr> models;
    for (int i = 0; i < 3; ++i) {
        auto m = newsdb_test::article(100, "https://inner.example/r" + std::to_string(i), "R" + std::to_string(i));
        m->cacheDBObject()->setModeItemType(2);
        models.push_back(m);
    }
    auto added = mg->addNewsRecommend(models);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 3u);

    struct Answer {
        std::int64_t count;
        std::size_t found;
        std::thread::id thread;
    };
    std::promise<Answer> promise;
    auto answer = promise.get_future();
    mg->asynGetDBRecommendModelsRandom(2, [&](std::int64_t count, std::vector<QXEModelPtr> picked) {
        promise.set_value(Answer{count, picked.size(), std::this_thread::get_id()});
    });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto a = answer.get();
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.found, 2u);
    EXPECT_NE(a.thread, std::this_thread::get_id());
}

}  // namespace lunvex
