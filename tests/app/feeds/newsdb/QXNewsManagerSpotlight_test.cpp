// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "NewsDbTestSupport.h"
#include "app/feeds/newsdb/QXNewsSpotlight.h"

namespace lunvex {

namespace {
namespace news_spotlight_test_detail {
class RecordingSpotlight : public QXNewsSpotlight {
public:
    bool isAvailable() const override { return true; }
    void removeItem(const std::string& feedKey, const std::string& itemId) override {
        std::lock_guard lk(mutex);
        removed.push_back(feedKey + "/" + itemId);
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> removed;
};
}  // namespace news_spotlight_test_detail
}  // namespace

TEST(QXNewsManagerSpotlight, RemovalByAGivenFeedKeyNeedsBothIds) {
    using news_spotlight_test_detail::RecordingSpotlight;
    auto home = newsdb_test::freshHome("spotlight");
    auto mg = newsdb_test::open(home);
    auto index = std::make_shared<RecordingSpotlight>();
    mg->setSpotlight(index);
    mg->_removeModelNidToSpotlight(std::nullopt, std::string("s_5000_s"));
    mg->_removeModelNidToSpotlight(12, std::nullopt);
    mg->_removeModelNidToSpotlight(12, std::string("s_5000_s"));
    std::unique_lock lk(index->mutex);
    ASSERT_TRUE(index->changed.wait_for(lk, std::chrono::seconds(10), [&] { return !index->removed.empty(); }));
    EXPECT_EQ(index->removed, std::vector<std::string>{"s_5000_s/12"}) << "calls missing an id do nothing";
}

}  // namespace lunvex
