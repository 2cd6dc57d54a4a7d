// ctest-labels: unit
#include "app/offline/scheduler/RBSourceManagerOffline.h"

#include <gtest/gtest.h>

#include "../OfflineTestSupport.h"
#include "ui/Application.h"

namespace lunvex {
namespace {

struct Clock {
    std::atomic<double> now{1.9e9};
};

std::shared_ptr<RBSourceManagerOffline> makeScheduler(const offline_test::Home& home,
                                                      const std::shared_ptr<offline_test::Directory>& directory,
                                                      const std::shared_ptr<Clock>& clock, QXEOfflineSettings settings,
                                                      pf::NotificationCenter* center) {
    RBSourceManagerOffline::Environment env;
    env.tasks = std::make_shared<QXNewsOfflineTasks>(home.mg);
    env.directory = directory;
    env.defaults = home.defaults;
    env.now = [clock] { return clock->now.load(); };
    env.center = center;
    auto s = RBSourceManagerOffline::create(env, settings);
    s->ol_task_init();
    return s;
}

TEST(OfflineSchedulerPosition, PersistsAcrossARestartAndRestartsAfter36Hours) {
    auto home = offline_test::freshHome("position");
    auto directory = std::make_shared<offline_test::Directory>();
    directory->feeds = {offline_test::feed(5001), offline_test::feed(5002), offline_test::feed(5003)};
    auto clock = std::make_shared<Clock>();
    pf::NotificationCenter center;
    QXEOfflineSettings settings;
    settings.bOfflineContent = true;
    {
        auto s = makeScheduler(home, directory, clock, settings, &center);
        EXPECT_EQ(s->ol_task_index(), 0) << "the first start";
        EXPECT_TRUE(s->_addOLTaskIndex());
        EXPECT_TRUE(s->_addOLTaskIndex());
        EXPECT_FALSE(s->_addOLTaskIndex()) << "never beyond the last feed";
        EXPECT_EQ(home.mg->getMGKV(kOLTaskIndexKey), "2");
    }
    // A restart reads the position back.
    auto s = makeScheduler(home, directory, clock, settings, &center);
    EXPECT_EQ(s->ol_task_index(), 2);
    EXPECT_TRUE(s->sourceItemOLTaskToEnd());
    // At the last feed the pass starts over only once 36 h have passed.
    clock->now = clock->now + kOLTaskRestartSeconds - 10;
    EXPECT_FALSE(s->_resetIndexToHeaderIfneed());
    EXPECT_EQ(s->ol_task_index(), 2);
    clock->now = clock->now + 20;
    EXPECT_TRUE(s->_resetIndexToHeaderIfneed());
    EXPECT_EQ(s->ol_task_index(), 0);
    EXPECT_FALSE(s->taskNeedFromHeader()) << "the flag is cleared with the restart";
    EXPECT_FALSE(home.defaults->boolForKey("taskNeedFromHeader"));
    EXPECT_DOUBLE_EQ(home.defaults->doubleForKey("otindexChangedLastDate"), clock->now.load());

    // A negative position, or one past a shrunken list, is taken back to 0.
    s->setOLTaskIndex(-3);
    EXPECT_TRUE(s->_resetIndexToHeaderIfneed());
    EXPECT_EQ(s->ol_task_index(), 0);
    s->setOLTaskIndex(7);
    EXPECT_FALSE(s->_resetIndexToHeaderIfneed()) << "past the end waits for the 36 h as well";
    clock->now = clock->now + kOLTaskRestartSeconds + 1;
    EXPECT_TRUE(s->_resetIndexToHeaderIfneed());
    offline_test::settle(s);
}

TEST(OfflineSchedulerChecks, FeedsNetworksAndSettingsDecide) {
    auto home = offline_test::freshHome("checks");
    auto directory = std::make_shared<offline_test::Directory>();
    auto wifiOnly = offline_test::feed(5001);
    std::const_pointer_cast<QXEOfflineSource>(wifiOnly)->style.allowsCellularAccess = false;
    auto off = offline_test::feed(5002, false);
    auto unsubscribed = offline_test::feed(5003);
    std::const_pointer_cast<QXEOfflineSource>(unsubscribed)->subscribed = false;
    auto noId = offline_test::feed(0);
    auto good = offline_test::feed(5004);
    directory->feeds = {off, unsubscribed, noId, wifiOnly, good};
    auto clock = std::make_shared<Clock>();
    pf::NotificationCenter center;
    QXEOfflineSettings settings;
    auto s = makeScheduler(home, directory, clock, settings, &center);

    // Offline content off: every run check ends the queue.
    s->setNetState(1);
    EXPECT_FALSE(s->OL_TaskIsStarting());
    settings.bOfflineContent = true;
    s->setSettings(settings);
    EXPECT_TRUE(s->OL_TaskIsStarting()) << "turned on with Wi-Fi";
    settings.oLSAllowsCellularAccess = false;
    s->setSettings(settings);
    s->setNetState(2);
    EXPECT_TRUE(s->opdQueue()->q_isPause()) << "cellular without the setting pauses";
    EXPECT_FALSE(s->allow_OL_Task_AppSet());
    settings.oLSAllowsCellularAccess = true;
    s->setSettings(settings);
    EXPECT_TRUE(s->allow_OL_Task_AppSet());
    EXPECT_FALSE(s->allow_OL_TaskForRSSSource(wifiOnly.get())) << "the feed's own cellular choice";
    s->setNetState(1);
    EXPECT_TRUE(s->allow_OL_TaskForRSSSource(wifiOnly.get()));
    for (const auto& f : {off, unsubscribed, noId}) EXPECT_FALSE(s->allow_OL_TaskForRSSSource(f.get())) << f->rid;

    // The search skips the feeds that may not go offline.
    s->setOLTaskIndex(0);
    std::int64_t stopped = -1;
    auto found = s->_private_olTaskValidSourceItemAt(&stopped);
    EXPECT_EQ(found, wifiOnly);
    EXPECT_EQ(stopped, 3);
    settings.bOfflineContent = false;
    s->setSettings(settings);
    EXPECT_FALSE(s->OL_TaskIsStarting());
    offline_test::settle(s);
}

TEST(OfflineSchedulerEvents, PauseAndContinueFollowTheEvents) {
    auto home = offline_test::freshHome("events");
    auto directory = std::make_shared<offline_test::Directory>();
    auto feed = offline_test::feed(5001);
    directory->feeds = {feed};
    auto clock = std::make_shared<Clock>();
    pf::NotificationCenter center;
    QXEOfflineSettings settings;
    settings.bOfflineContent = true;
    auto s = makeScheduler(home, directory, clock, settings, &center);
    s->setNetState(1);
    ASSERT_TRUE(s->OL_TaskIsStarting());
    ASSERT_TRUE(test::waitFor([&] { return s->opdQueue()->q_isPause(); })) << "no work: the queue suspends itself";

    // A feed download pauses offline work unless the concurrency setting allows both.
    s->setSourceDownloadFlag(true);
    EXPECT_TRUE(s->ol_task_should_pause());
    EXPECT_TRUE(s->getCurrentSourceItemNextOLTaskOps().size() == 0);
    settings.oLSConcurrencyModel = true;
    s->setSettings(settings);
    EXPECT_FALSE(s->ol_task_should_pause());
    settings.oLSConcurrencyModel = false;
    s->setSettings(settings);
    s->setSourceDownloadFlag(false);
    EXPECT_FALSE(s->ol_task_should_pause());

    // Background pauses; the foreground runs the checks again.
    s->setAppInBackground(true);
    EXPECT_TRUE(s->ol_task_should_pause());
    EXPECT_TRUE(s->opdQueue()->q_isPause());
    s->setAppInBackground(false);
    EXPECT_FALSE(s->ol_task_should_pause());

    // The width follows the setting within 1 to 3.
    settings.oLSConcurrencyNumber = 3;
    s->setSettings(settings);
    EXPECT_EQ(s->opdQueue()->maxConcurrentOperationCount(), 3);
    settings.oLSConcurrencyNumber = -2;
    s->setSettings(settings);
    EXPECT_EQ(s->opdQueue()->maxConcurrentOperationCount(), 1);

    // No network pauses, exit ends.
    s->setNetState(0);
    EXPECT_TRUE(s->opdQueue()->q_isPause());
    s->appWillExit();
    EXPECT_FALSE(s->OL_TaskIsStarting());
    offline_test::settle(s);
}

// The delayed steps of the scheduler, run by the test.
struct DelayedSteps {
    std::mutex mutex;
    std::vector<std::pair<double, std::function<void()>>> steps;
    std::vector<double> delays() {
        std::lock_guard lock(mutex);
        std::vector<double> out;
        for (const auto& s : steps) out.push_back(s.first);
        return out;
    }
    void runAll() {
        decltype(steps) now;
        {
            std::lock_guard lock(mutex);
            now.swap(steps);
        }
        for (auto& s : now) s.second();
    }
};

TEST(OfflineSchedulerEvents, LaunchMemoryWarningAndALateForegroundRunTheirLaterSteps) {
    auto home = offline_test::freshHome("later");
    auto directory = std::make_shared<offline_test::Directory>();
    directory->feeds = {offline_test::feed(5001)};
    auto clock = std::make_shared<Clock>();
    pf::NotificationCenter center;
    auto later = std::make_shared<DelayedSteps>();
    auto net = std::make_shared<std::atomic<std::int64_t>>(1);
    RBSourceManagerOffline::Environment env;
    env.tasks = std::make_shared<QXNewsOfflineTasks>(home.mg);
    env.directory = directory;
    env.defaults = home.defaults;
    env.now = [clock] { return clock->now.load(); };
    env.center = &center;
    env.after = [later](double seconds, std::function<void()> block) {
        std::lock_guard lock(later->mutex);
        later->steps.emplace_back(seconds, std::move(block));
    };
    env.readNetState = [net] { return net->load(); };
    QXEOfflineSettings settings;
    settings.bOfflineContent = true;
    auto s = RBSourceManagerOffline::create(env, settings);
    s->ol_task_init();
    std::atomic<int> suspensions{0};
    s->opdQueue()->setQueueNoOPToSuspended([&](const QXEgceOperationQueuePtr&) { ++suspensions; });

    // Launch: the position now, the start a second later.
    home.mg->setMGKV(kOLTaskIndexKey, "0");
    s->launchDataReady();
    EXPECT_EQ(later->delays(), std::vector<double>{1});
    EXPECT_FALSE(s->OL_TaskIsStarting());
    later->runAll();
    ASSERT_TRUE(s->OL_TaskIsStarting());
    ASSERT_TRUE(test::waitFor([&] { return suspensions.load() >= 1; })) << "no work: the queue suspends itself";

    // A memory warning pauses and continues 15 s later; the continued queue looks for work again.
    center.post(pf::ui::kApplicationDidReceiveMemoryWarningNotification);
    EXPECT_TRUE(s->opdQueue()->q_isPause());
    EXPECT_EQ(later->delays(), std::vector<double>{15});
    const int before = suspensions.load();
    later->runAll();
    EXPECT_TRUE(test::waitFor([&] { return suspensions.load() > before; }));

    // A background database update pauses.
    s->backgroundDatabaseUpdateStarted();
    EXPECT_TRUE(s->opdQueue()->q_isPause());

    // Back from the background while a feed download runs: the checks wait 2 s
    // and read the network again (now none: the queue stays paused).
    settings.oLSConcurrencyModel = true;
    s->setSettings(settings);
    s->setSourceDownloadFlag(true);
    s->setAppInBackground(true);
    s->setAppInBackground(false);
    EXPECT_EQ(later->delays(), std::vector<double>{2});
    *net = 0;
    later->runAll();
    EXPECT_EQ(s->netState(), 0);
    EXPECT_TRUE(s->opdQueue()->q_isPause());

    // A queue that is not started is not paused by a warning, so nothing follows.
    s->OL_TaskEnd();
    s->didReceiveMemoryWarning();
    EXPECT_TRUE(later->delays().empty());
    offline_test::settle(s);
}

TEST(OfflineSchedulerPriority, CheckedFeedsGoFirstWithoutDuplicates) {
    auto home = offline_test::freshHome("priority");
    auto directory = std::make_shared<offline_test::Directory>();
    auto a = offline_test::feed(5001);
    auto b = offline_test::feed(5002);
    auto c = offline_test::feed(5003, false);
    directory->feeds = {a, b, c};
    auto clock = std::make_shared<Clock>();
    pf::NotificationCenter center;
    auto s = makeScheduler(home, directory, clock, QXEOfflineSettings{}, &center);
    s->OL_TaskCheck(a.get(), false);
    s->OL_TaskCheck(b.get(), false);
    s->OL_TaskCheck(a.get(), true);
    s->OL_TaskCheck(c.get(), true);
    EXPECT_EQ(s->sourcePriorityTask()->ids(), (std::vector<std::int64_t>{5001, 5002}));
    // The notification of the update engine checks its feed with auto-start.
    center.post(kOLTaskAddNotification, nullptr, pf::Dictionary{{"rid", 5002}});
    EXPECT_EQ(s->sourcePriorityTask()->ids(), (std::vector<std::int64_t>{5002, 5001}));
    EXPECT_TRUE(s->sourcePriorityTask()->removeItemRid(5001));
    EXPECT_FALSE(s->sourcePriorityTask()->removeItemRid(5001));
    offline_test::settle(s);
}

}  // namespace
}  // namespace lunvex
