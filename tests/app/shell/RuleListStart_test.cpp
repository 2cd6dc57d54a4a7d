// ctest-labels: unit
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "../update/UpdateTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RuleListStart.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/update/QXAppSiteMg.h"
#include "corvik/QXDispatch.h"

namespace {
namespace rule_list_start_test_detail {

// Counts the rule loads the engine starts, and where they ran.
class CountingSite : public lunvex::QXSite {
public:
    void autoLoadSiteRules(bool) override {
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return threads.size();
    }
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

std::shared_ptr<CountingSite> siteOf(lunvex::update_test::UpdateHome& home) {
    // The engine's own site check ends first: once that site is replaced,
    // nothing stops its check before the process exits.
    auto old = home.engine->site();
    if (auto plug = old ? old->plug() : nullptr) {
        EXPECT_TRUE(lunvex::test::waitFor([&] { return !plug->isChecking(); }, 20)) << "the site check never ended";
    }
    auto site = std::make_shared<CountingSite>();
    site->setCustomLoadRule(true);
    site->setUseRule(true);
    home.engine->setSite(site);
    return site;
}

// Background work queued now has had its turn.
void settle() {
    auto ran = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 4; ++i) corvik::QXDispatch::ASYN_Background([ran] { ++*ran; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ran->load() == 4; }));
}

// One suite a test: each sets its own LUNVEX_HOME, which must happen before
// any worker of the process runs, so ctest gives each a fresh process.
TEST(RuleListStartWaiting, LoadsOnceAtDataReadyWhenTheSiteWaits) {
    lunvex::update_test::UpdateHome home("rule-start-ready");
    auto site = siteOf(home);
    site->private_autoLoadSiteRules();  // the site's document is read
    pf::NotificationCenter center;
    lunvex::shell::startRuleListsAtDataReady(home.engine, false, center);
    settle();
    EXPECT_EQ(site->count(), 0u) << "nothing before the data is ready";
    center.post(lunvex::shell::kAppDataReadyFinishedNotification);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return site->count() == 1; }));
    EXPECT_NE(site->threads.at(0), std::this_thread::get_id());
    // A second window's data, the site again: nothing more.
    site->private_autoLoadSiteRules();
    center.post(lunvex::shell::kAppDataReadyFinishedNotification);
    center.post(lunvex::kQXAppSiteItemReadyNotification);
    settle();
    EXPECT_EQ(site->count(), 1u);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(RuleListStartLate, ASiteNotReadyAtDataReadyLoadsWhenItIs) {
    lunvex::update_test::UpdateHome home("rule-start-late");
    auto site = siteOf(home);
    pf::NotificationCenter center;
    lunvex::shell::startRuleListsAtDataReady(home.engine, false, center);
    // The site is ready before the data: it waits for the data.
    center.post(lunvex::kQXAppSiteItemReadyNotification);
    settle();
    EXPECT_EQ(site->count(), 0u);
    center.post(lunvex::shell::kAppDataReadyFinishedNotification);
    settle();
    EXPECT_EQ(site->count(), 0u) << "the site's document is not read yet";
    site->private_autoLoadSiteRules();
    center.post(lunvex::kQXAppSiteItemReadyNotification);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return site->count() == 1; }));
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(RuleListStartAlready, DataReadyAlreadyStartsAtOnce) {
    lunvex::update_test::UpdateHome home("rule-start-now");
    auto site = siteOf(home);
    site->private_autoLoadSiteRules();
    pf::NotificationCenter center;
    lunvex::shell::startRuleListsAtDataReady(home.engine, true, center);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return site->count() == 1; }));
    EXPECT_EQ(center.observerCount(), 0u);
    // No engine: nothing is observed.
    lunvex::shell::startRuleListsAtDataReady(nullptr, true, center);
    EXPECT_EQ(center.observerCount(), 0u);
}

}  // namespace rule_list_start_test_detail
}  // namespace
