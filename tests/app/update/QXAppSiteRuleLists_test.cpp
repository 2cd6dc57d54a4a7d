// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "AppSiteFixture.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/center/QXSitePlugRuleStore.h"
#include "app/update/QXAppSite.h"

namespace lunvex {
namespace {
namespace qx_app_site_rule_lists_test {

// Answers each walk at once, on the calling thread: what the site asks
// to compile becomes a record (without a compiled list).
class AnsweringStore : public QXSitePlugRuleStore {
public:
    void getSitePlugRules(const std::vector<std::string>& ids, RemoveBlock, VariableBlock variable, CancelBlock,
                          Completion completion) override {
        Results results;
        for (const auto& id : ids) {
            auto answer = variable(id, nullptr, false, true);
            if (!answer || !answer->get("rule").isString()) continue;
            const auto& text = answer->get("rule").asString();
            {
                std::lock_guard lock(mutex);
                compiled.push_back(id);
            }
            auto record = std::make_shared<QXWContentRuleList>(id, yw::md5Hash(text), nullptr);
            results[id] = record;
            variable(id, record, true, false);
        }
        ++walks;
        completion(ids, results);
    }
    std::mutex mutex;
    std::vector<std::string> compiled;
    std::atomic<int> walks{0};
};

}  // namespace qx_app_site_rule_lists_test
}  // namespace

TEST(QXAppSiteRuleLists, TheEnginesMarkedLoadCompilesTheWeatherListAndTheEngineHandsItOn) {
    using namespace qx_app_site_rule_lists_test;
    using namespace update_test;
    auto store = std::make_shared<AnsweringStore>();
    QXSitePlugRuleStore::setStore(store);
    UpdateHome home("weather-rules");
    auto site = appSiteWith(SiteXMLString(replacedAll(
        AppSiteText{}.text(), "<nightcss>",
        R"(<rule>[{"trigger":{"url-filter":"/weather/ads/"},"action":{"type":"block"}}]</rule><nightcss>)")));
    home.engine->configAppSite(site);
    home.engine->setSite(site);
    EXPECT_FALSE(home.engine->plugWeatherRuleList());
    // The document was read: in custom mode the load waits for the engine.
    site->private_autoLoadSiteRules();
    EXPECT_EQ(store->walks.load(), 0);
    home.engine->InitLoadRuleList();
    ASSERT_TRUE(test::waitFor([&] { return home.engine->plugWeatherRuleList() != nullptr; }));
    auto list = home.engine->plugWeatherRuleList();
    EXPECT_EQ(list->identifier, QXAppSite::weatherRuleId);
    EXPECT_EQ(list->rulesUUID, yw::md5Hash(*site->ruleJSONStringForId(QXAppSite::weatherRuleId)));
    EXPECT_EQ(list, site->plugWeatherRuleList());
    EXPECT_FALSE(site->rulesLoading.load());
    {
        std::lock_guard lock(store->mutex);
        EXPECT_EQ(store->compiled, std::vector<std::string>{QXAppSite::weatherRuleId});
    }
    home.engine->setSite(nullptr);
    EXPECT_FALSE(home.engine->plugWeatherRuleList());
    QXSitePlugRuleStore::setStore(nullptr);
}

}  // namespace lunvex
