// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/settings/Settings.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/bgtask/InProcessBgTaskScheduler.h"
#include "app/shell/bgtask/QXAppBgTaskManager.h"

namespace {
namespace bg_task_manager_test_detail {

using namespace lunvex::shell;

const char* kRefresh = "app.lunvex.test.feedRefresh";
const char* kClean = "app.lunvex.test.article_db_clean";

// A system task that counts its completions.
class CountingTask : public BgSystemTask {
public:
    std::string identifier() const override { return "t"; }
    void setTaskCompleted(bool success) override {
        ++completions;
        lastSuccess = success;
    }
    void setExpirationHandler(std::function<void()> handler) override {
        std::lock_guard g(mutex);
        expiration = std::move(handler);
    }
    void expire() {
        std::function<void()> h;
        {
            std::lock_guard g(mutex);
            h = expiration;
        }
        if (h) h();
    }
    std::atomic<int> completions{0};
    std::atomic<bool> lastSuccess{false};
    std::mutex mutex;
    std::function<void()> expiration;
};

// A platform that answers what the test sets.
class ScriptedPlatform : public BgTaskPlatform {
public:
    bool registerForTask(const std::string& id, LaunchHandler handler) override {
        handlers[id] = std::move(handler);
        return true;
    }
    std::optional<pf::Error> submit(const BgTaskRequestPtr& request) override {
        std::lock_guard g(mutex);
        ++submits;
        if (failWith) return pf::Error(kBGTaskSchedulerErrorDomain, *failWith);
        submitted.push_back(request);
        return std::nullopt;
    }
    void cancel(const std::string&) override { ++cancels; }
    void cancelAll() override {}
    std::vector<BgTaskRequestPtr> pendingRequests() override { return submitted; }
    std::map<std::string, LaunchHandler> handlers;
    std::vector<BgTaskRequestPtr> submitted;
    std::optional<std::int64_t> failWith;
    std::mutex mutex;
    int submits = 0, cancels = 0;
};

struct BgTaskScheduler : ::testing::Test {
    std::shared_ptr<ManualBgTaskClock> clock = std::make_shared<ManualBgTaskClock>();
    bool active = true;
    QXAppBgTaskEnvironment env(BgTaskPlatformPtr platform) {
        QXAppBgTaskEnvironment e;
        e.platform = std::move(platform);
        e.clock = clock;
        e.applicationIsActive = [this] { return active; };
        return e;
    }
    void TearDown() override {
        lunvex::Settings::set()->setAutoBgUpdateFeeds(true);
        lunvex::Settings::set()->setBgAutoCleanArticleOption(0);
    }
};

TEST_F(BgTaskScheduler, RefreshIsSubmittedFiveMinutesAfterBackgroundEntryAndNeverWhenSwitchedOff) {
    InProcessBgTaskScheduler::Options options;
    options.permittedIdentifiers = {kRefresh, kClean};
    auto scheduler = std::make_shared<InProcessBgTaskScheduler>(options, clock);
    auto manager = QXAppBgTaskManager::create(options.permittedIdentifiers, env(scheduler));
    FnRSSManager fn;
    int fetches = 0;
    FnRSSManager::BackgroundHooks hooks;
    hooks.backgroundFetchFeedsBlock = [&](std::function<void(bool)> start, std::function<bool()> cancel,
                                          FnRSSManager::BackgroundHooks::FetchCompletion done) {
        ++fetches;
        start(true);
        EXPECT_FALSE(cancel());
        done("last", 0, 10, 3, 7);
    };
    fn.setBackgroundHooks(hooks);
    EXPECT_TRUE(fn.RegisterBackgroundTask(kRefresh, *manager));
    EXPECT_TRUE(fn.RegisterBackgroundTask(kClean, *manager));
    EXPECT_FALSE(fn.RegisterBackgroundTask("app.lunvex.other", *manager));
    // A second registration keeps the first task.
    auto first = manager->taskWithIdentifier(kRefresh);
    EXPECT_FALSE(manager->registerBgTaskId(kRefresh, true, {}, {}));
    EXPECT_EQ(manager->taskWithIdentifier(kRefresh), first);

    // Still active: the background submission is refused.
    EXPECT_EQ(first->appEnterBgSubmitTaskRequest(true), -1);
    active = false;
    scheduler->setApplicationActive(false);
    const double entered = clock->now();
    manager->applicationDidBackground();
    auto pending = scheduler->pendingRequests();
    ASSERT_EQ(pending.size(), 1u) << "cleaning is off";
    EXPECT_EQ(pending[0]->identifier, kRefresh);
    ASSERT_TRUE(pending[0]->earliestBeginDate);
    EXPECT_DOUBLE_EQ(*pending[0]->earliestBeginDate, entered + 300.0);

    clock->advance(299);
    EXPECT_EQ(fetches, 0);
    clock->advance(1);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(scheduler->completedCount(kRefresh), 1);
    // The run submitted the next request a minute on.
    pending = scheduler->pendingRequests();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_DOUBLE_EQ(*pending[0]->earliestBeginDate, entered + 300.0 + 60.0);

    scheduler->cancelAll();
    lunvex::Settings::set()->setAutoBgUpdateFeeds(false);
    manager->applicationDidBackground();
    EXPECT_TRUE(scheduler->pendingRequests().empty());
    clock->advance(10000);
    EXPECT_EQ(fetches, 1);

    lunvex::Settings::set()->setBgAutoCleanArticleOption(2);
    manager->applicationDidBackground();
    pending = scheduler->pendingRequests();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->identifier, kClean);
    EXPECT_TRUE(pending[0]->requiresExternalPower);
    EXPECT_FALSE(pending[0]->requiresNetworkConnectivity);
    EXPECT_DOUBLE_EQ(*pending[0]->earliestBeginDate, clock->now() + 30.0);
}

TEST_F(BgTaskScheduler, TooManyPendingRequestsCancelsTheCoursesAndResubmitsOncePerRun) {
    auto platform = std::make_shared<ScriptedPlatform>();
    auto manager = QXAppBgTaskManager::create({kRefresh}, env(platform));
    std::vector<QXAppBgTaskCourse::Ptr> courses;
    ASSERT_TRUE(manager->registerBgTaskId(kRefresh, true, {},
                                          [&](QXAppBgTask&, const BgSystemTaskPtr&, const QXAppBgTaskCourse::Ptr& c) {
                                              courses.push_back(c);
                                          }));
    auto task = manager->taskWithIdentifier(kRefresh);
    auto system = std::make_shared<CountingTask>();
    platform->handlers[kRefresh](system);
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0]->lastRequestState(), 1);

    platform->failWith = kBGTaskSchedulerErrorTooManyPendingTaskRequests;
    const int before = platform->submits;
    EXPECT_EQ(task->appEnterBgSubmitTaskRequest(false), 0);
    // The failed submission, then one re-submission after the cancel-all.
    EXPECT_EQ(platform->submits - before, 2);
    ASSERT_TRUE(task->lastError());
    EXPECT_EQ(task->lastError()->code, 2);
    EXPECT_TRUE(courses[0]->isCancelled());
    EXPECT_EQ(system->completions.load(), 1);
    EXPECT_EQ(courses[0]->exceptionString(), "取消执行完成");
    // Further failures in the same run re-submit nothing more.
    EXPECT_EQ(task->appEnterBgSubmitTaskRequest(false), 0);
    EXPECT_EQ(platform->submits - before, 3);

    // A new run allows one more cycle.
    platform->failWith.reset();
    auto second = std::make_shared<CountingTask>();
    platform->handlers[kRefresh](second);
    platform->failWith = kBGTaskSchedulerErrorTooManyPendingTaskRequests;
    const int again = platform->submits;
    task->appEnterBgSubmitTaskRequest(false);
    EXPECT_EQ(platform->submits - again, 2);
}

TEST_F(BgTaskScheduler, OpenCoursesAreForceEndedFromTheThirdRunOn) {
    auto platform = std::make_shared<ScriptedPlatform>();
    auto manager = QXAppBgTaskManager::create({kRefresh}, env(platform));
    std::vector<QXAppBgTaskCourse::Ptr> courses;
    manager->registerBgTaskId(kRefresh, true, {},
                              [&](QXAppBgTask&, const BgSystemTaskPtr&, const QXAppBgTaskCourse::Ptr& c) {
                                  courses.push_back(c);
                              });
    for (int i = 0; i < 2; ++i) platform->handlers[kRefresh](std::make_shared<CountingTask>());
    EXPECT_FALSE(courses[0]->isCancelled());
    platform->handlers[kRefresh](std::make_shared<CountingTask>());
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_TRUE(courses[0]->isCancelled());
    EXPECT_TRUE(courses[1]->isCancelled());
    EXPECT_FALSE(courses[2]->isCancelled());
    EXPECT_EQ(manager->appBgTaskAllCourse(*manager->taskWithIdentifier(kRefresh)).size(), 1u);
}

TEST_F(BgTaskScheduler, AReportHeldOpenWhileAnotherCourseHasExpired) {
    struct Case {
        double reportAfter;
        bool delayed;
    };
    for (const Case& c : {Case{20, true}, Case{21, false}}) {
        auto platform = std::make_shared<ScriptedPlatform>();
        auto manager = QXAppBgTaskManager::create({kRefresh}, env(platform));
        std::vector<QXAppBgTaskCourse::Ptr> courses;
        manager->registerBgTaskId(kRefresh, true, {},
                                  [&](QXAppBgTask&, const BgSystemTaskPtr&, const QXAppBgTaskCourse::Ptr& course) {
                                      courses.push_back(course);
                                  });
        auto expired = std::make_shared<CountingTask>();
        platform->handlers[kRefresh](expired);
        expired->expire();
        EXPECT_EQ(expired->completions.load(), 1);
        EXPECT_FALSE(expired->lastSuccess.load());
        auto current = std::make_shared<CountingTask>();
        platform->handlers[kRefresh](current);
        clock->advance(c.reportAfter);
        courses[1]->userCallTaskRunResult(true);
        EXPECT_EQ(current->completions.load(), c.delayed ? 0 : 1) << c.reportAfter;
        clock->advance(5.0);
        EXPECT_EQ(current->completions.load(), 1) << c.reportAfter;
        EXPECT_TRUE(current->lastSuccess.load());
    }
}

TEST_F(BgTaskScheduler, ForegroundCancelsOpenCoursesAndEndsDelaysLater) {
    auto platform = std::make_shared<ScriptedPlatform>();
    auto manager = QXAppBgTaskManager::create({kRefresh}, env(platform));
    std::vector<QXAppBgTaskCourse::Ptr> courses;
    manager->registerBgTaskId(kRefresh, true, {},
                              [&](QXAppBgTask&, const BgSystemTaskPtr&, const QXAppBgTaskCourse::Ptr& course) {
                                  courses.push_back(course);
                              });
    platform->handlers[kRefresh](std::make_shared<CountingTask>());
    bool delayEnded = false, early = false;
    courses[0]->startDelayIOS13(10, [&](QXAppBgTaskCourse&, bool e) {
        delayEnded = true;
        early = e;
    });
    manager->applicationWillEnterForeground();
    EXPECT_TRUE(courses[0]->isCancelled());
    EXPECT_FALSE(delayEnded);
    clock->advance(0.2);
    EXPECT_TRUE(delayEnded);
    EXPECT_TRUE(early);
}

TEST_F(BgTaskScheduler, OffsetsOfZeroOrAHundredthGiveNoEarliestDate) {
    auto platform = std::make_shared<ScriptedPlatform>();
    auto manager = QXAppBgTaskManager::create({kRefresh}, env(platform));
    manager->registerBgTaskId(kRefresh, true, [](QXAppBgTask& t) { t.afterTimer = 0.01; }, {});
    manager->taskWithIdentifier(kRefresh)->appEnterBgSubmitTaskRequest(false);
    ASSERT_EQ(platform->submitted.size(), 1u);
    EXPECT_FALSE(platform->submitted[0]->earliestBeginDate);
}

TEST(QXAppBgTaskCourseText, StatesByCondition) {
    auto clock = std::make_shared<ManualBgTaskClock>();
    auto c = QXAppBgTaskCourse::create(clock);
    EXPECT_EQ(c->exceptionString(), "任务没有开始");
    c->startRun();
    EXPECT_EQ(c->exceptionString(), "正在执行的任务");
    c->setExpiration(true);
    EXPECT_EQ(c->exceptionString(), "过期执行,未完成");
    clock->advance(3);
    c->markEnded(true);
    EXPECT_EQ(c->exceptionString(), "过期执行完成");
    EXPECT_DOUBLE_EQ(c->exTimeInterval(), 3.0);
    c->setCancelled(true);
    EXPECT_EQ(c->exceptionString(), "取消执行完成");
    EXPECT_FALSE(c->markEnded(false)) << "a second report has no effect";
    EXPECT_TRUE(c->resultSuccess());
}

}  // namespace bg_task_manager_test_detail
}  // namespace
