// ctest-labels: unit
#include "app/sources/refresh/RBSourceRefreshLink.h"

#include <gtest/gtest.h>

#include "app/settings/Settings.h"
#include "tests/app/sources/manager/SourceManagerTestSupport.h"

namespace lunvex {

using namespace source_manager_test;

TEST(RBSourceRefreshLink, TheRefreshJoinsTheStartStepAndFollowsTheApplicationToItsExit) {
    Fixture fx(freshHome("refresh-link"));
    auto settings = Settings::set();
    settings->setAutoFetchFeeds(2);
    auto host = std::make_shared<RBSourceManagerRefreshHost>(fx.mg);
    RBSourceRefresh::Options o;
    o.defaults = fx.home.defaults;
    auto refresh = RBSourceRefresh::create(host, o);
    RBSourceRefreshLink link(fx.mg, host, refresh);
    link.joinStartStep();

    // Before the start step the refresh does not follow the setting.
    settings->setAutoFetchFeeds(3);
    EXPECT_EQ(refresh->mfetchTimer(), nullptr);

    fx.mg->observeAppDataReady();
    fx.center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->initState() == 2; }));
    settings->setAutoFetchFeeds(2);
    ASSERT_NE(refresh->mfetchTimer(), nullptr) << "the start step made the refresh follow the setting";

    link.appDidEnterBackgroundOrForeground(false);
    EXPECT_TRUE(host->appInBackground());
    link.appDidEnterBackgroundOrForeground(true);
    EXPECT_FALSE(host->appInBackground());

    link.appWillExit();
    EXPECT_EQ(refresh->mfetchTimer(), nullptr);
    EXPECT_TRUE(host->isAppWillExit());
    EXPECT_TRUE(host->isPauseFetchTask());
    EXPECT_TRUE(fx.mg->applicationExiting());
    refresh.reset();
    settings->setAutoFetchFeeds(2);
}

}  // namespace lunvex
