#pragma once
// Source rows of feeds without an icon ask the plug-in centre for their
// site's icon; the fixtures' feeds live at made-up hosts, so in these tests
// the centre takes the network as down unless a test serves the site itself
// on loopback (and holds a SiteIconsOnline for its time).
#include <gtest/gtest.h>

#include "app/site/center/DUZCenterIcons.h"

namespace lunvex::test {

inline void siteIconsOffline() {
    lunvex::setIconNetworkCheck([] { return false; });
}

// The centre looks icons up while this lives.
struct SiteIconsOnline {
    SiteIconsOnline() { lunvex::setIconNetworkCheck([] { return true; }); }
    ~SiteIconsOnline() { siteIconsOffline(); }
    SiteIconsOnline(const SiteIconsOnline&) = delete;
    SiteIconsOnline& operator=(const SiteIconsOnline&) = delete;
};

class SiteIconsOfflineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { siteIconsOffline(); }
};

inline ::testing::Environment* const kSiteIconsOfflineEnvironment =
    ::testing::AddGlobalTestEnvironment(new SiteIconsOfflineEnvironment);

}  // namespace lunvex::test
