// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>

#include "../plugins/PlugTestSupport.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/DUZServerPlugFetch.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/url/URL.h"

namespace {
namespace qxsite_server_update_test {

using lunvex::QXSite;
using lunvex::QXSiteXMLInfo;

std::string siteRule(const std::string& version) {
    return "<site version=\"" + version + "\" xmlns:parsers=\"https://lunvex.app/ns/site-rules/parsers\"><parsers:topic>"
           "<html><condition name=\"list\" xpath=\"//li\"/></html></parsers:topic></site>";
}

std::string pathOf(const std::optional<std::string>& url) { return pf::URL::parse(url.value_or(""))->path(); }

// A loaded site of the plug-in "srv", registered with its descriptor.
std::shared_ptr<QXSite> loadedSite(const std::shared_ptr<QXSiteXMLInfo>& plug, const char* sid) {
    auto item = std::make_shared<lunvex::SiteItem>();
    item->pname = "srv";
    item->stype = 1;
    item->sid = sid;
    auto site = QXSite::siteWithItem(item);
    site->setPlug(plug);
    site->setRegistered(true);
    site->registerToPlug();
    return site;
}

TEST(QXSiteServerUpdate, ANewerServerCopyReachesEveryLoadedSiteAndARefusedOneLeavesTheOldCopyServing) {
    lunvex::test::LoopbackServer server;
    lunvex::plug_test::EngineRootScope root(server.url(""));
    const auto versionPath = pathOf(lunvex::DUZUtils::ServerEncsiteSiteParserVersionURLString(std::string("srv"), 1));
    const auto rulePath = pathOf(lunvex::DUZUtils::ServerEncsiteSiteParserURLString(std::string("srv"), 1));
    std::atomic<int> serverVersion{2};
    std::atomic<bool> brokenRule{false};
    server.handle(versionPath, [&](const auto&) {
        return lunvex::test::LoopbackServer::Response{200, {}, std::to_string(serverVersion.load()) + ".0"};
    });
    server.handle(rulePath, [&](const auto&) {
        return lunvex::test::LoopbackServer::Response{
            200, {}, brokenRule ? std::string("<html><body>busy</body></html>") : siteRule(std::to_string(serverVersion.load()))};
    });

    auto store = std::make_shared<lunvex::plug_test::LockedStore>();
    auto plug = std::make_shared<QXSiteXMLInfo>("srv", 1, std::nullopt, store);
    plug->plugVersion = 1.0F;
    plug->from = 1;
    plug->setSiteDocHash(std::string("installed-1"));
    plug->setSiteDoc(lunvex::SiteXMLString(siteRule("1")));
    auto a = loadedSite(plug, "s1");
    auto b = loadedSite(plug, "s2");
    for (const auto& site : {a, b}) {
        EXPECT_EQ(site->siteDocHash, std::optional<std::string>("installed-1"));
        EXPECT_EQ(site->xmlVersion, std::optional<std::string>("1"));
    }
    const auto configured = a->configureCount();

    auto run = [&] {
        std::atomic<std::int64_t> code{99};
        plug->private_setupOrUpdateFromServer(true, true, lunvex::DUZServerPlugFetch::centerFetch(),
                                              [&](bool, std::int64_t c) { code = c; });
        EXPECT_TRUE(lunvex::test::waitFor([&] { return code != 99; }, 60));
        return code.load();
    };
    ASSERT_EQ(run(), 0);
    const auto newHash = plug->siteDocHash();
    ASSERT_TRUE(newHash);
    EXPECT_NE(*newHash, "installed-1");
    for (const auto& site : {a, b}) {
        EXPECT_TRUE(lunvex::test::waitFor([&] { return site->siteDocHash == newHash; }));
        EXPECT_EQ(site->siteDoc, plug->siteDoc()) << "the plug-in's document, not a copy";
        EXPECT_EQ(site->xmlVersion, std::optional<std::string>("2"));
    }
    EXPECT_EQ(a->configureCount(), configured + 1);

    // A newer version whose rule file is no site document: refused, and version 2 still serves.
    serverVersion = 3;
    brokenRule = true;
    EXPECT_EQ(run(), -2);
    EXPECT_EQ(plug->siteDocHash(), newHash);
    EXPECT_FLOAT_EQ(plug->plugVersion.value_or(0), 2.0F);
    for (const auto& site : {a, b}) {
        EXPECT_EQ(site->siteDocHash, newHash);
        EXPECT_EQ(site->xmlVersion, std::optional<std::string>("2"));
    }
    a->unRegisterToPlug();
    b->unRegisterToPlug();
}

}  // namespace qxsite_server_update_test
}  // namespace
