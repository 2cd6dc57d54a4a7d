// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/shell/bgtask/QXAppBgTaskManager.h"

namespace {
namespace bg_task_race_test_detail {

using namespace lunvex::shell;

class CountingTask : public BgSystemTask {
public:
    std::string identifier() const override { return "race"; }
    void setTaskCompleted(bool) override { ++completions; }
    void setExpirationHandler(std::function<void()> handler) override {
        std::lock_guard g(mutex);
        expiration = std::move(handler);
    }
    std::function<void()> handler() {
        std::lock_guard g(mutex);
        return expiration;
    }
    std::atomic<int> completions{0};
    std::mutex mutex;
    std::function<void()> expiration;
};

class Platform : public BgTaskPlatform {
public:
    bool registerForTask(const std::string&, LaunchHandler h) override {
        handler = std::move(h);
        return true;
    }
    std::optional<pf::Error> submit(const BgTaskRequestPtr&) override { return std::nullopt; }
    void cancel(const std::string&) override {}
    void cancelAll() override {}
    std::vector<BgTaskRequestPtr> pendingRequests() override { return {}; }
    LaunchHandler handler;
};

TEST(QXAppBgTaskRace, ACompletionFiresOnceWhenWorkAndExpiryRace) {
    auto platform = std::make_shared<Platform>();
    QXAppBgTaskEnvironment env;
    env.platform = platform;
    env.clock = std::make_shared<ManualBgTaskClock>();
    env.applicationIsActive = [] { return false; };
    auto manager = QXAppBgTaskManager::create({"race"}, env);
    std::atomic<int> runCompletions{0};
    QXAppBgTaskCourse::Ptr course;
    manager->registerBgTaskId("race", true, {},
                              [&](QXAppBgTask&, const BgSystemTaskPtr&, const QXAppBgTaskCourse::Ptr& c) { course = c; });
    for (int i = 0; i < 300; ++i) {
        auto system = std::make_shared<CountingTask>();
        platform->handler(system);
        auto c = course;
        auto expiry = system->handler();
        ASSERT_TRUE(expiry);
        std::atomic<bool> go{false};
        std::thread work([&] {
            while (!go) std::this_thread::yield();
            c->userCallTaskRunResult(true);
        });
        std::thread expire([&] {
            while (!go) std::this_thread::yield();
            expiry();
        });
        go = true;
        work.join();
        expire.join();
        EXPECT_EQ(system->completions.load(), 1) << "round " << i;
        if (system->completions.load() != 1) break;
        ++runCompletions;
    }
    EXPECT_EQ(runCompletions.load(), 300);
}

}  // namespace bg_task_race_test_detail
}  // namespace
