// ctest-labels: unit concurrency
#include "app/sources/refresh/RBSourceRefresh.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "tests/app/sources/refresh/RefreshTestSupport.h"

namespace {
namespace source_refresh_test_detail {

using lunvex::refresh_test::FakeHost;
using lunvex::refresh_test::RecordingOutlet;

struct Ended {
    std::atomic<int> calls{0};
    std::atomic<std::int64_t> code{99};
    std::atomic<std::int64_t> items{0}, updateItems{0};
    std::atomic<std::uint64_t> added{0};
    lunvex::RBRefreshCompletion block() {
        return [this](const std::optional<std::string>&, std::int64_t c, std::int64_t i, std::int64_t u,
                      std::uint64_t a) {
            code = c;
            items = i;
            updateItems = u;
            added = a;
            ++calls;
        };
    }
};

}  // namespace source_refresh_test_detail
}  // namespace

namespace d = source_refresh_test_detail;

class RBSourceRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults = std::make_shared<pf::UserDefaults>("refresh-" + std::to_string(++counter));
        host = std::make_shared<d::FakeHost>();
        host->candidates.records = {lunvex::refresh_test::record("http://a/1", 3), lunvex::refresh_test::record("http://a/2", 1)};
        host->feedCounts = {std::string("Feed A"), 2, 1, 4};
        outlet = std::make_shared<d::RecordingOutlet>();
        lunvex::setFetchResultOutlet(outlet);
        settings = lunvex::Settings::set();
        settings->setAutoFetchFeeds(2);
        settings->setBgOnlyUpdateSessionSource(false);
        settings->setLastUpdateRssSourceDate(pf::Value());
        clock = std::make_shared<std::atomic<double>>(2'000'000'000.0);
    }
    void TearDown() override {
        if (refresh) refresh->autoStopFetchFeedsTimer();
        refresh.reset();
        lunvex::setFetchResultOutlet(nullptr);
        settings->setAutoFetchFeeds(2);
        ASSERT_TRUE(lunvex::test::waitFor([] { return lunvex::RBSourceRefresh::activeLoadingCount().value() == 0; }));
    }
    void make(std::function<double(double)> period = {}) {
        lunvex::RBSourceRefresh::Options o;
        auto c = clock;
        o.clock = [c] { return c->load(); };
        o.timerPeriod = std::move(period);
        o.defaults = defaults;
        refresh = lunvex::RBSourceRefresh::create(host, o);
    }
    // One tick, waited for until its run (if any) has ended.
    void tick() {
        const int before = host->stepsEnded;
        const auto fetches = refresh->fetchCount();
        auto timer = yw::QXTimer::init();
        refresh->handleFetchTimer(*timer);
        if (refresh->fetchCount() == fetches) return;
        ASSERT_TRUE(lunvex::test::waitFor([&] { return host->stepsEnded >= before + 3; }));
    }

    static inline int counter = 0;
    std::shared_ptr<pf::UserDefaults> defaults;
    std::shared_ptr<d::FakeHost> host;
    std::shared_ptr<d::RecordingOutlet> outlet;
    std::shared_ptr<lunvex::Settings> settings;
    std::shared_ptr<std::atomic<double>> clock;
    std::shared_ptr<lunvex::RBSourceRefresh> refresh;
};

TEST_F(RBSourceRefreshTest, TheTimerTicksAtTheCheckIntervalAndTheFirstTickComesAtOnce) {
    std::vector<double> periods;
    make([&](double check) {
        periods.push_back(check);
        return 0.3;
    });
    refresh->autoStartFetchFeedsTimer();
    ASSERT_NE(refresh->mfetchTimer(), nullptr);
    EXPECT_EQ(periods, std::vector<double>{60});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return refresh->fetchValidCount() == 1; }));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return refresh->lastfetchTime() == clock->load(); }));
    // The refresh interval (300 s) has not passed: later ticks start nothing.
    lunvex::test::waitFor([] { return false; }, 0.7);
    EXPECT_EQ(refresh->fetchCount(), 1);

    // Index 0 stops the timer and stores 0.
    settings->setAutoFetchFeeds(0);
    refresh->autoFetchFeedsDidChange();
    EXPECT_EQ(refresh->mfetchTimer(), nullptr);
    EXPECT_EQ(refresh->lastfetchTime(), 0);
    EXPECT_EQ(defaults->doubleForKey(lunvex::kRBLastFetchTimeKey), 0);
    EXPECT_EQ(refresh->fetchCount(), 0);

    // Index 9 ticks every 3600 s.
    settings->setAutoFetchFeeds(9);
    refresh->autoFetchFeedsDidChange();
    EXPECT_EQ(periods.back(), 3600);
    EXPECT_DOUBLE_EQ(settings->autoFetchFeedsTime(), 604800);
}

TEST_F(RBSourceRefreshTest, TheStartStepStartsTheTimerLaterAndFollowsTheRefreshIndex) {
    make([](double) { return 1000.0; });
    refresh->startStep(0.2);
    refresh->startStep(0.2);
    EXPECT_EQ(refresh->mfetchTimer(), nullptr) << "the timer waits for the delay";
    ASSERT_TRUE(lunvex::test::waitFor([&] { return refresh->mfetchTimer() != nullptr; }));
    auto first = refresh->mfetchTimer();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return refresh->fetchValidCount() == 1; }));
    // The first tick's refresh brought news (its completion ends after the
    // guard is lowered), so the ticks that follow start nothing.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return refresh->lastfetchTime() != 0; }));

    // 2 to 3: the timer stops and starts again, once.
    settings->setAutoFetchFeeds(3);
    auto second = refresh->mfetchTimer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isend());

    // 0: stopped, and the last timer refresh forgotten.
    settings->setAutoFetchFeeds(0);
    EXPECT_EQ(refresh->mfetchTimer(), nullptr);
    EXPECT_EQ(refresh->lastfetchTime(), 0);
    EXPECT_EQ(defaults->doubleForKey(lunvex::kRBLastFetchTimeKey), 0);

    // Exiting stops a running timer and drops and cancels the background runs.
    settings->setAutoFetchFeeds(2);
    ASSERT_NE(refresh->mfetchTimer(), nullptr);
    refresh->appWillExit();
    EXPECT_EQ(refresh->mfetchTimer(), nullptr);
    EXPECT_EQ(host->forceCleans.load(), 1);
    EXPECT_EQ(host->backgroundCancels.load(), 1);
}

TEST_F(RBSourceRefreshTest, AnExitWithinTheStartDelayKeepsTheTimerAway) {
    make([](double) { return 1000.0; });
    refresh->startStep(0.1);
    host->exiting = true;
    refresh->appWillExit();
    lunvex::test::waitFor([] { return false; }, 0.4);
    EXPECT_EQ(refresh->mfetchTimer(), nullptr);
    EXPECT_EQ(refresh->fetchCount(), 0);
}

TEST_F(RBSourceRefreshTest, IntervalRulesFollowTheInjectedClock) {
    make();
    tick();  // lastfetchTime 0: due at once
    EXPECT_EQ(refresh->lastfetchTime(), clock->load());
    const double brought = clock->load();
    *clock = brought + 60;
    tick();
    EXPECT_EQ(refresh->fetchCount(), 1);  // 60 s after a refresh that brought news: not due
    *clock = brought + 300;
    host->feedCounts = {};
    tick();
    EXPECT_EQ(refresh->fetchCount(), 2);
    EXPECT_EQ(refresh->lastfetchTime(), brought);  // brought nothing: the time stays
    *clock = brought + 360;
    tick();
    EXPECT_EQ(refresh->fetchCount(), 3);  // so the next tick tries again
    EXPECT_EQ(refresh->fetchValidCount(), 3);

    // Each condition that fails ends the tick silently.
    const struct {
        const char* name;
        std::atomic<bool>& flag;
        bool failing;
    } conditions[] = {{"background", host->background, true}, {"checked", host->checked, false},
                      {"no open", host->noOpen, true},        {"net", host->net, false},
                      {"db", host->dbReady, false},           {"paused", host->paused, true}};
    for (const auto& c : conditions) {
        c.flag = c.failing;
        tick();
        EXPECT_EQ(refresh->fetchCount(), 3) << c.name;
        c.flag = !c.failing;
    }
}

TEST_F(RBSourceRefreshTest, OneRunAtATimeAcrossManualTimerAndBackgroundRefreshes) {
    make();
    host->stepDelay = 0.2;
    const int kRequests = 100;
    std::atomic<int> started{0}, refused{0}, ended{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < kRequests; i += 8) {
                refresh->pv_foregroundAutoUpdateFeeds(
                    true, true, [&](bool ok) { ++(ok ? started : refused); },
                    nullptr,
                    [&](const std::optional<std::string>&, std::int64_t code, std::int64_t, std::int64_t,
                        std::uint64_t) {
                        if (code == lunvex::kRBRefreshEnded) ++ended;
                    });
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(started.load(), 1);
    EXPECT_EQ(refused.load(), kRequests - 1);
    // While it runs, a tick and a background fetch start nothing.
    tick();
    EXPECT_EQ(refresh->fetchCount(), 0);
    d::Ended bg;
    refresh->backgroundFetchFeedsBlock(nullptr, nullptr, bg.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return bg.calls == 1; }));
    EXPECT_EQ(bg.code, lunvex::kRBRefreshInProgress);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ended == 1; }));
    EXPECT_EQ(host->stepsSnapshot(), (std::vector<std::string>{"feeds", "accounts", "news"}));
    // Each record was handed over once, in ascending priority.
    auto fed = host->fedSnapshot();
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(*fed[0]->url, "http://a/2");
    EXPECT_EQ(lunvex::RBSourceRefresh::activeLoadingCount().value(), 0);
}

TEST_F(RBSourceRefreshTest, ACancelledRunStillEndsWithCodeZeroAndLowersTheGuardOnce) {
    make();
    std::atomic<int> asked{0};
    d::Ended e;
    refresh->pv_foregroundAutoUpdateFeeds(
        true, false, nullptr,
        [&](const lunvex::RBRssPtr& source) {
            EXPECT_EQ(source, nullptr);
            return ++asked >= 2;  // stops from the second question on
        },
        e.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return e.calls == 1; }));
    EXPECT_EQ(e.code, lunvex::kRBRefreshEnded);
    EXPECT_EQ(e.added, 4u);       // the feeds step ran before the cancel
    EXPECT_EQ(asked.load(), 2);   // sticky: the news step did not ask again
    EXPECT_EQ(host->cancelledSteps.load(), 2);
    EXPECT_EQ(lunvex::RBSourceRefresh::activeLoadingCount().value(), 0);
}

TEST_F(RBSourceRefreshTest, TheMainRefreshIsSpacedBySixtySecondsAndNothingDueGivesMinusOne) {
    make();
    std::atomic<int> blocks{0};
    EXPECT_TRUE(refresh->shouldMainHomeRefresh());
    EXPECT_TRUE(refresh->mainHomeRefresh([&] { ++blocks; }));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return host->stepsEnded == 3; }));
    ASSERT_TRUE(refresh->lastMainRefreshDate());
    EXPECT_EQ(refresh->lastMainRefreshDate()->secondsSince1970, clock->load());
    EXPECT_EQ(settings->lastUpdateRssSourceDate().doubleValue(), clock->load());
    // A manual refresh that added articles while active shows the toast.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return outlet->toastCount() == 1; }));
    EXPECT_EQ(outlet->toasts[0].subText, yw::localized("Update"));

    *clock = clock->load() + 30;
    EXPECT_FALSE(refresh->shouldMainHomeRefresh());
    const auto asked = std::chrono::steady_clock::now();
    std::atomic<int> refusedBlock{0};
    EXPECT_FALSE(refresh->mainHomeRefresh([&] { ++refusedBlock; }));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return refusedBlock == 1; }, 4));
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1900));
    EXPECT_EQ(host->choiceCount(), 1u);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return blocks == 1; }, 8));

    // 60 s later, with nothing due: -1, no message, the block 2 s later.
    *clock = clock->load() + 60;
    host->candidates = {};
    std::atomic<int> nothingBlock{0};
    EXPECT_TRUE(refresh->mainHomeRefresh([&] { ++nothingBlock; }));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return nothingBlock == 1; }, 4));
    EXPECT_EQ(host->choiceCount(), 2u);
    EXPECT_EQ(outlet->toastCount(), 1u);
    EXPECT_EQ(outlet->noteCount(), 0u);
}

TEST_F(RBSourceRefreshTest, BackgroundFetchesRotateTheLeadingKindFromAFreshLaunch) {
    make();
    host->candidates.accounts = {lunvex::RBSourceCommonItem::makeWithAccountId("0")};
    host->candidates.news = lunvex::RBSourceAggregateItemAppNews::make();
    std::vector<std::string> leaders;
    for (int i = 0; i < 4; ++i) {
        const auto before = host->stepsSnapshot().size();
        d::Ended e;
        refresh->backgroundFetchFeedsBlock(nullptr, nullptr, e.block());
        ASSERT_TRUE(lunvex::test::waitFor([&] { return e.calls == 1; }));
        EXPECT_EQ(e.code, lunvex::kRBRefreshEnded);
        leaders.push_back(host->stepsSnapshot()[before]);
    }
    EXPECT_EQ(leaders, (std::vector<std::string>{"accounts", "news", "news", "bg-feeds"}));
    for (const auto& c : host->choicesSnapshot()) {
        EXPECT_EQ(c.option, -1);
        EXPECT_EQ(c.type, 1);
        EXPECT_TRUE(c.maxDate);
    }

    // Kinds with nothing to do are skipped: without accounts the next after news is the feeds.
    host->candidates.accounts.clear();
    const auto before = host->stepsSnapshot().size();
    d::Ended e;
    refresh->backgroundFetchFeedsBlock(nullptr, nullptr, e.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return e.calls == 1; }));
    EXPECT_EQ(host->stepsSnapshot()[before], "news");  // after the feeds (0) comes 1, which has nothing

    // Nothing due at all: code 0, not -1.
    host->candidates = {};
    d::Ended none;
    refresh->backgroundFetchFeedsBlock(nullptr, nullptr, none.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return none.calls == 1; }));
    EXPECT_EQ(none.code, lunvex::kRBRefreshEnded);
    EXPECT_EQ(none.items, 0);
}

TEST_F(RBSourceRefreshTest, AFeedRefreshedAfterTheCycleBeganIsLeftOutUntilANewCycle) {
    make();
    const double cycle = refresh->bgMaxRefreshDate()->secondsSince1970;
    EXPECT_EQ(cycle, clock->load());
    EXPECT_EQ(defaults->doubleForKey(lunvex::kRBBgMaxRefreshDateKey), cycle);
    auto& records = host->candidates.records;
    host->lastDownload[records[0].get()] = cycle + 10;  // refreshed in the foreground since
    host->lastDownload[records[1].get()] = cycle - 100;

    auto chosen = refresh->p_getBackgroundTryAllUpdateItems(true, false);
    ASSERT_EQ(chosen.records.size(), 1u);
    EXPECT_EQ(chosen.records[0], records[1]);
    EXPECT_EQ(refresh->bgMaxRefreshDate()->secondsSince1970, cycle);

    // Both refreshed since: a new cycle starts now and the choice is made again.
    host->lastDownload[records[1].get()] = cycle + 20;
    host->candidates.accounts = {lunvex::RBSourceCommonItem::makeWithAccountId("0")};
    *clock = cycle + 500;
    chosen = refresh->p_getBackgroundTryAllUpdateItems(true, false);
    EXPECT_EQ(refresh->bgMaxRefreshDate()->secondsSince1970, cycle + 500);
    EXPECT_EQ(chosen.records.size(), 2u);
    EXPECT_EQ(chosen.accounts.size(), 1u);  // named by both choices, taken once
}

TEST_F(RBSourceRefreshTest, ABackgroundFetchWhileActivePostsANotificationAndRaisesTheBadge) {
    make();
    outlet->badge = 3;
    d::Ended e;
    refresh->backgroundFetchFeedsBlock(nullptr, nullptr, e.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return outlet->noteCount() == 1 && e.calls == 1; }));
    EXPECT_EQ(outlet->toastCount(), 0u);
    EXPECT_EQ(outlet->notes[0].get("applicationIconBadgeNumber").integerValue(), 7);
    EXPECT_EQ(outlet->notes[0].get("title").asString(), yw::localized("Feeds updates"));
    EXPECT_EQ(e.added, 4u);
}
