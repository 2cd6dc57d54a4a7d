// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/offline/QXEOfflineReading.h"
#include "app/settings/Settings.h"
#include "app/update/QXAppSiteMg.h"

namespace lunvex {

using namespace source_manager_test;

namespace offline_settings_test {
struct NoFeeds : QXEOfflineSourceDirectory {
    std::int64_t _sourceItemListCount() override { return 0; }
    QXEOfflineSourcePtr _sourceItemListAt(std::int64_t) override { return nullptr; }
    QXEOfflineSourcePtr getSourceItemFromRSSRId(std::int64_t) override { return nullptr; }
};
}  // namespace offline_settings_test

TEST(RBSourceManagerOfflineSettings, EachChangedKeyReachesTheSchedulerAloneAndOnlyOnce) {
    auto home = freshHome("srcmg-offline-settings");
    Settings::resetSharedInstanceForTesting();
    auto settings = Settings::set();
    settings->setOLSConcurrencyNumber(2);
    settings->setBOfflineContent(true);

    Fixture fx(home);
    RBSourceManagerOffline::Environment env;
    env.tasks = std::make_shared<QXNewsOfflineTasks>(fx.news);
    env.directory = std::make_shared<offline_settings_test::NoFeeds>();
    env.defaults = home.defaults;
    env.after = [](double, std::function<void()>) {};  // the automatic start is not this test's
    auto reading = QXEOfflineReading::create(env);
    auto scheduler = reading->scheduler();
    fx.mg->connectUpdateEngine(std::make_shared<QXAppSiteMg>(fx.news), reading);
    EXPECT_EQ(scheduler->settings().oLSConcurrencyNumber, 2) << "the scheduler starts from the stored settings";
    EXPECT_TRUE(scheduler->settings().bOfflineContent);
    EXPECT_EQ(scheduler->opdQueue()->maxConcurrentOperationCount(), 2);

    // Before the start step nothing is observed.
    settings->setOLSContentExtract(false);
    EXPECT_TRUE(scheduler->settings().oLSContentExtract);

    fx.mg->observeAppDataReady();
    fx.center.post(kQXAppDataReadyFinishedNotification);
    fx.center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->initState() == 2; }));
    EXPECT_EQ(fx.mg->startStepRuns(), 1);
    EXPECT_FALSE(settings->hasObservers("autoFetchFeeds")) << "the refresh timer's key is not the manager's";

    // Only the key that changed is handed on: the scheduler keeps a value of
    // its own for every other key.
    auto own = scheduler->settings();
    own.oLSConcurrencyNumber = 3;
    scheduler->setSettings(own);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool(const QXEOfflineSettings&)> seen;
    };
    const std::vector<Case> cases{
        {"bOfflineContent", [&] { settings->setBOfflineContent(false); },
         [](const QXEOfflineSettings& s) { return !s.bOfflineContent; }},
        {"oLSAllowsCellularAccess", [&] { settings->setOLSAllowsCellularAccess(false); },
         [](const QXEOfflineSettings& s) { return !s.oLSAllowsCellularAccess; }},
        {"oLSContentExtract", [&] { settings->setOLSContentExtract(true); },
         [](const QXEOfflineSettings& s) { return s.oLSContentExtract; }},
        {"oLSConcurrencyModel", [&] { settings->setOLSConcurrencyModel(true); },
         [](const QXEOfflineSettings& s) { return s.oLSConcurrencyModel; }},
    };
    for (const auto& c : cases) {
        c.change();
        auto now = scheduler->settings();
        EXPECT_TRUE(c.seen(now)) << c.what;
        EXPECT_EQ(now.oLSConcurrencyNumber, 3) << c.what << " handed on another key";
    }
    settings->setOLSConcurrencyNumber(1);
    EXPECT_EQ(scheduler->settings().oLSConcurrencyNumber, 1);
    EXPECT_EQ(scheduler->opdQueue()->maxConcurrentOperationCount(), 1) << "the offline queue's width follows";
    EXPECT_FALSE(scheduler->settings().bOfflineContent) << "the other keys stay as they were handed on";

    // A value that is not a number changes nothing; nor does an unknown key.
    fx.mg->offlineSettingDidChange("oLSConcurrencyNumber", pf::Value(std::string("3")));
    fx.mg->offlineSettingDidChange("autoFetchFeeds", pf::Value(std::int64_t(0)));
    EXPECT_EQ(scheduler->settings().oLSConcurrencyNumber, 1);
    settings->setOLSConcurrencyNumber(1);
    settings->setOLSContentExtract(true);
    settings->setOLSConcurrencyModel(false);
    settings->setBOfflineContent(false);
}

TEST(RBSourceManagerOfflineSettings, AManagerGoneStopsObservingAndWithoutAReadingNothingHappens) {
    auto home = freshHome("srcmg-offline-settings-gone");
    Settings::resetSharedInstanceForTesting();
    auto settings = Settings::set();
    {
        Fixture fx(home);
        fx.mg->observeAppDataReady();
        fx.center.post(kQXAppDataReadyFinishedNotification);
        ASSERT_TRUE(test::waitFor([&] { return fx.mg->initState() == 2; }));
        EXPECT_TRUE(settings->hasObservers("oLSContentExtract"));
        settings->setOLSContentExtract(false);  // no reading connected
    }
    EXPECT_TRUE(test::waitFor([&] { return !settings->hasObservers("oLSContentExtract"); }));
    settings->setOLSContentExtract(true);
}

}  // namespace lunvex
