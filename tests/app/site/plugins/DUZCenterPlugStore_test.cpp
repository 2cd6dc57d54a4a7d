// ctest-labels: unit
#include "app/site/plugins/DUZCenterPlugStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/DUZUtils.h"

using lunvex::DUZCenterPlugStore;
using lunvex::QXSiteXMLInfo;

namespace {
namespace center_plug_store_test_detail {

// The plug-in fixtures as resources, over a centre whose caches start empty.
class StoreResourcesScope {
public:
    StoreResourcesScope() { lunvex::DUZCenter::Center().resetCachesForTesting(); }

private:
    lunvex::plug_test::ResourcesScope resources_;
};

}  // namespace center_plug_store_test_detail
}  // namespace

using namespace center_plug_store_test_detail;

TEST(DUZCenterPlugStore, DescriptorsAndRuleDataSurviveInTheCentresCache) {
    StoreResourcesScope scope;
    auto store = DUZCenterPlugStore::shared();
    auto info = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::string("https://srv.invalid/x"), store);
    ASSERT_EQ(info->runLocalStage(), 0);
    EXPECT_TRUE(store->siteXMLInfoDataExistCache(*info));
    info->lateServerCheckDate = pf::Date::now();
    info->lateServerUpdateDate = pf::Date::now();
    info->serverVersion = 1.2F;
    store->saveSiteXMLInfoToCache(*info);
    ASSERT_TRUE(store->siteXMLInfoObjExistCache(*info));

    lunvex::DUZCenter::Center().resetCachesForTesting();  // as after a restart
    auto back = store->loadSiteXMLInfoFromCacheName(info->cacheKey());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*info));
    EXPECT_EQ(back->from, 1);
    EXPECT_FLOAT_EQ(back->plugVersion.value_or(0), 1.2F);
    EXPECT_FLOAT_EQ(back->bundleVersion.value_or(0), 1.2F);
    EXPECT_FLOAT_EQ(back->serverVersion.value_or(0), 1.2F);
    EXPECT_TRUE(back->bundleChecked);
    EXPECT_EQ(back->appVersion, info->appVersion);
    EXPECT_EQ(back->serverUrl, info->serverUrl);
    ASSERT_TRUE(back->installedDate && back->lateServerCheckDate && back->lateServerUpdateDate);
    EXPECT_NEAR(back->installedDate->secondsSince1970, info->installedDate->secondsSince1970, 0.001);
    EXPECT_FALSE(back->updateDate);
    EXPECT_FALSE(back->siteDoc());
    EXPECT_EQ(back->loadStatus(), -1);

    // Not checked again; the stored data loads as the installed document.
    EXPECT_FALSE(back->shouldFromBundleUpdate());
    bool loaded = false;
    back->synLoadXMInfo([&](const std::shared_ptr<QXSiteXMLInfo>&, bool ok) { loaded = ok; });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(back->siteDocHash(), info->siteDocHash());

    // Unknown names and nil names give nothing.
    EXPECT_FALSE(store->loadSiteXMLInfoFromCacheName(std::string("nothing-here")));
    EXPECT_FALSE(store->loadSiteXMLInfoFromCacheName(std::nullopt));

    back->unsetupPlug();
    EXPECT_FALSE(store->siteXMLInfoDataExistCache(*back));
    EXPECT_FALSE(back->siteDoc());
    auto forgotten = store->loadSiteXMLInfoFromCacheName(info->cacheKey());
    ASSERT_TRUE(forgotten);
    EXPECT_FALSE(forgotten->plugVersion);
    EXPECT_FALSE(forgotten->lateServerUpdateDate);
}

TEST(DUZCenterPlugStore, ANewerShippedCopyIsNoticedWhenTheDescriptorIsRead) {
    StoreResourcesScope scope;
    auto store = DUZCenterPlugStore::shared();
    auto info = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
    info->plugVersion = 1.0F;
    info->bundleVersion = 1.0F;
    info->bundleChecked = true;
    store->saveSiteXMLInfoToCache(*info);
    auto back = store->loadSiteXMLInfoFromCacheName(info->cacheKey());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->bundleChecked);
    EXPECT_FLOAT_EQ(back->bundleVersion.value_or(0), 1.2F);
    EXPECT_FLOAT_EQ(back->plugVersion.value_or(0), 1.0F);

    // A copy keeps the archived fields but the server install date, and none of the document.
    info->lateServerUpdateDate = pf::Date::now();
    info->localUserPatchHash = "abc";
    auto copy = info->copy();
    EXPECT_TRUE(copy->isEqual(*info));
    EXPECT_FALSE(copy->lateServerUpdateDate);
    EXPECT_EQ(copy->localUserPatchHash, info->localUserPatchHash);
    EXPECT_FLOAT_EQ(copy->plugVersion.value_or(0), 1.0F);
    EXPECT_FALSE(copy->isEqual(QXSiteXMLInfo("newslist", 2, std::nullopt, store)));
    EXPECT_EQ(info->plugInfo(), "[1][newslist][version:1]");
}
