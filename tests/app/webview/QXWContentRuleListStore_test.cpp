// ctest-labels: gui
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/rules/SiteDocument.h"
#include "app/webview/QXWContentRuleListStore.h"
#include "app/webview/QXWebKitView.h"

namespace {
namespace qxw_content_rule_list_store_test {

using lunvex::QXSite;
using lunvex::QXWContentRuleListPtr;
using lunvex::QXWContentRuleListStore;
using lunvex::test::LoopbackServer;

const char* kBlockImage = R"([{"trigger":{"url-filter":"/blocked\\.png"},"action":{"type":"block"}}])";
const char* kBlockOther = R"([{"trigger":{"url-filter":"/other\\.png"},"action":{"type":"block"}}])";

// What the site's owner hears after each load.
struct Ready {
    std::mutex mutex;
    int loads = 0;
    QXWContentRuleListPtr ad, replaced;
    int count() {
        std::lock_guard lock(mutex);
        return loads;
    }
};

std::shared_ptr<QXSite> adSite(const std::string& rules, const std::shared_ptr<Ready>& ready) {
    auto item = std::make_shared<lunvex::SiteItem>();
    item->pname = "blocksite";
    item->stype = 1;
    item->sid = "b1";
    auto site = QXSite::siteWithItem(item);
    site->shouldLoadingRule = true;
    site->autoLoadAdRuleList = true;
    site->siteDoc = lunvex::SiteXMLString("<site version=\"1\"><rule><adblock>" + rules + "</adblock></rule></site>");
    site->setRuleListReadyOn([ready](const std::shared_ptr<QXSite>&, const QXWContentRuleListPtr& ad,
                                     const QXWContentRuleListPtr& replaced, const QXWContentRuleListPtr&,
                                     const QXWContentRuleListPtr&) {
        std::lock_guard lock(ready->mutex);
        ++ready->loads;
        ready->ad = ad;
        ready->replaced = replaced;
    });
    return site;
}

class QXWContentRuleListStoreTest : public lunvex::test::WebViewTest {
protected:
    void TearDown() override {
        lunvex::QXSitePlugRuleStore::setStore(nullptr);
        lunvex::test::WebViewTest::TearDown();
    }
};

TEST_F(QXWContentRuleListStoreTest, ASitesCompiledListKeepsItsBlockedImageOffTheLoopbackServer) {
    const auto caches = lunvex::test::makeTempDir("rule-store");
    lunvex::QXSitePlugRuleStore::setStore(QXWContentRuleListStore::storeIn(caches.string()));
    auto ready = std::make_shared<Ready>();
    auto site = adSite(kBlockImage, ready);
    site->autoLoadSiteRules(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ready->count() == 1; }, 30));
    auto list = site->adRuleList();
    ASSERT_TRUE(list);
    EXPECT_EQ(ready->ad, list);
    EXPECT_FALSE(ready->replaced);
    ASSERT_TRUE(list->ruleList) << "compiled by the engine's store";
    EXPECT_EQ(list->identifier, "adr_blocksite_type_1_id");
    EXPECT_EQ(list->rulesUUID, yw::md5Hash(*site->ruleJSONStringForId(list->identifier)));
    EXPECT_FALSE(list->cache);
    EXPECT_FALSE(site->rulesLoading.load());
    EXPECT_TRUE(std::filesystem::exists(caches / "ContentRuleLists"));

    LoopbackServer server;
    server.handle("/page", [](const auto&) {
        return lunvex::test::web::html(
            "<html><body><img src='/blocked.png'><img src='/ok.png'>"
            "<script>window.onload = function () { fetch('/done'); };</script></body></html>");
    });
    server.handle("/blocked.png", [](const auto&) { return lunvex::test::web::redPNG(); });
    server.handle("/ok.png", [](const auto&) { return lunvex::test::web::redPNG(); });
    server.handle("/done", [](const auto&) { return lunvex::test::web::html("ok"); });
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), nullptr, std::nullopt, {list}, nullptr,
                                             nullptr);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/page"))));
    // The page's load event comes after both images were fetched or refused.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.hits("/done") > 0; }, 20));
    EXPECT_GE(server.hits("/ok.png"), 1);
    EXPECT_EQ(server.hits("/blocked.png"), 0);
}

TEST_F(QXWContentRuleListStoreTest, AListComesBackFromTheCacheAfterARestartAndIsCompiledAgainOnlyForNewText) {
    const auto caches = lunvex::test::makeTempDir("rule-store-restart");
    lunvex::QXSitePlugRuleStore::setStore(QXWContentRuleListStore::storeIn(caches.string()));
    auto ready = std::make_shared<Ready>();
    auto first = adSite(kBlockImage, ready);
    first->autoLoadSiteRules(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ready->count() == 1; }, 30));
    const auto compiled = first->adRuleList();
    ASSERT_TRUE(compiled && compiled->ruleList);

    // A new store on the same folders, a new site with the same text: found, not compiled.
    lunvex::QXSitePlugRuleStore::setStore(QXWContentRuleListStore::storeIn(caches.string()));
    auto again = std::make_shared<Ready>();
    auto second = adSite(kBlockImage, again);
    second->autoLoadSiteRules(false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return again->count() == 1; }, 30));
    auto cached = second->adRuleList();
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->cache);
    ASSERT_TRUE(cached->ruleList);
    EXPECT_TRUE(cached->isEqual(*compiled));

    // New text for the same list: compiled again, and the owner gets the old list as the replaced one.
    second->siteDoc = lunvex::SiteXMLString(std::string("<site version=\"2\"><rule><adblock>") + kBlockOther +
                                            "</adblock></rule></site>");
    second->autoLoadSiteRules(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return again->count() == 2; }, 30));
    auto renewed = second->adRuleList();
    ASSERT_TRUE(renewed && renewed->ruleList);
    EXPECT_FALSE(renewed->cache);
    EXPECT_FALSE(renewed->isEqual(*cached));
    EXPECT_TRUE(renewed->isSame(*cached));
    EXPECT_EQ(again->replaced, cached);

    // Without compiling, a list whose text left the document stays; with compiling it is dropped.
    second->siteDoc = lunvex::SiteXMLString("<site version=\"3\"><rule/></site>");
    second->autoLoadSiteRules(false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return again->count() == 3; }, 30));
    EXPECT_TRUE(second->adRuleList());
    second->autoLoadSiteRules(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return again->count() == 4; }, 30));
    EXPECT_FALSE(second->adRuleList()) << "the store dropped it and the site let it go";
}

TEST_F(QXWContentRuleListStoreTest, AWalkWithoutIdentifiersOrCancelledAtOnceCompletesWithoutResults) {
    auto store = QXWContentRuleListStore::storeIn(lunvex::test::makeTempDir("rule-store-empty").string());
    int done = 0;
    store->getSitePlugRules({}, nullptr, nullptr, nullptr,
                            [&](const std::vector<std::string>& ids, const lunvex::QXSitePlugRuleStore::Results& r) {
                                EXPECT_TRUE(ids.empty());
                                EXPECT_TRUE(r.empty());
                                ++done;
                            });
    EXPECT_EQ(done, 1);
    std::atomic<int> cancelled{0};
    std::atomic<int> asked{0};
    store->getSitePlugRules(
        {"a", "b"}, nullptr,
        [&](const std::string&, const QXWContentRuleListPtr&, bool, bool) -> std::optional<pf::Dictionary> {
            ++asked;
            return std::nullopt;
        },
        [] { return true; },
        [&](const std::vector<std::string>& ids, const lunvex::QXSitePlugRuleStore::Results& r) {
            EXPECT_EQ(ids.size(), 2u);
            EXPECT_TRUE(r.empty());
            ++cancelled;
        });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return cancelled.load() == 1; }));
    EXPECT_EQ(asked.load(), 0);
}

}  // namespace qxw_content_rule_list_store_test
}  // namespace
