// ctest-labels: unit
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/center/QXSite.h"
#include "app/site/center/QXSitePlugRuleStore.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/rules/SiteDocument.h"

using lunvex::QXSite;
using lunvex::QXSitePlugRuleStore;
using lunvex::QXWContentRuleList;
using lunvex::QXWContentRuleListPtr;

namespace {
namespace qxsite_rule_lists_test_detail {

// Keeps each walk it is asked for; the test answers them.
class HeldStore : public QXSitePlugRuleStore {
public:
    struct Call {
        std::vector<std::string> ids;
        RemoveBlock remove;
        VariableBlock variable;
        CancelBlock cancel;
        Completion completion;
    };
    void getSitePlugRules(const std::vector<std::string>& ids, RemoveBlock remove, VariableBlock variable,
                          CancelBlock cancel, Completion completion) override {
        std::lock_guard lock(mutex);
        calls.push_back(Call{ids, std::move(remove), std::move(variable), std::move(cancel), std::move(completion)});
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
    Call at(std::size_t i) {
        std::lock_guard lock(mutex);
        return calls.at(i);
    }
    std::mutex mutex;
    std::vector<Call> calls;
};

// Installs a store for one test and takes it away after.
struct StoreScope {
    std::shared_ptr<HeldStore> store = std::make_shared<HeldStore>();
    StoreScope() { QXSitePlugRuleStore::setStore(store); }
    ~StoreScope() { QXSitePlugRuleStore::setStore(nullptr); }
};

const char* kAdRules = R"([{"trigger":{"url-filter":"/ads/"},"action":{"type":"block"}}])";
const char* kLayoutRules = R"([{"trigger":{"url-filter":".*"},"action":{"type":"css-display-none","selector":".banner"}}])";

std::string docBody(const std::string& ad, const std::string& layout) {
    return "<rule><adblock>" + ad + "</adblock><layout>" + layout + "</layout></rule>";
}

pf::xml::DocumentPtr ruleDoc(const std::string& body) {
    return lunvex::SiteXMLString("<site version=\"1\">" + body + "</site>");
}

// A site that loads both lists, with its document set directly (no load starts by itself).
std::shared_ptr<QXSite> loadingSite(const std::string& body) {
    auto item = std::make_shared<lunvex::SiteItem>();
    item->pname = "rulesite";
    item->stype = 1;
    item->sid = "r1";
    auto site = QXSite::siteWithItem(item);
    site->shouldLoadingRule = true;
    site->autoLoadAdRuleList = true;
    site->autoLoadLayoutRuleList = true;
    site->siteDoc = ruleDoc(body);
    return site;
}

QXWContentRuleListPtr record(const std::string& id, const std::string& uuid) {
    return std::make_shared<QXWContentRuleList>(id, uuid, nullptr);
}

}  // namespace qxsite_rule_lists_test_detail
}  // namespace

using namespace qxsite_rule_lists_test_detail;

TEST(QXSiteRuleLists, RuleTextIsTheNonEmptyArrayOfTheSetTheIdentifierNames) {
    auto site = loadingSite(docBody(kAdRules, kLayoutRules));
    EXPECT_EQ(site->adBlockRuleId(), std::optional<std::string>("adr_rulesite_type_1_id"));
    EXPECT_EQ(site->contentBlockRuleId(), std::optional<std::string>("cdr_rulesite_type_1_id"));
    auto ad = site->ruleJSONStringForId("adr_rulesite_type_1_id");
    ASSERT_TRUE(ad);
    EXPECT_NE(ad->find("/ads/"), std::string::npos);
    EXPECT_EQ(ad, site->ruleJSONStringFromType(0));
    auto layout = site->ruleJSONStringForId("cdr_rulesite_type_1_id");
    ASSERT_TRUE(layout);
    EXPECT_NE(layout->find(".banner"), std::string::npos);
    EXPECT_FALSE(site->ruleJSONStringForId("app_weather_r_id"));
    EXPECT_FALSE(site->ruleJSONStringForId(""));
    // Texts that are no usable set.
    for (const char* bad : {"[]", "{\"trigger\":1}", "not json", ""}) {
        auto other = loadingSite(docBody(bad, bad));
        EXPECT_FALSE(other->ruleJSONStringFromType(0)) << bad;
        EXPECT_FALSE(other->ruleJSONStringFromType(1)) << bad;
    }
    auto none = loadingSite("");
    none->siteDoc = nullptr;
    EXPECT_FALSE(none->ruleJSONStringFromType(0));
}

TEST(QXSiteRuleLists, OnlyASiteThatLoadsRulesAndWantsAListAsksTheStore) {
    StoreScope scope;
    auto plain = loadingSite(docBody(kAdRules, kLayoutRules));
    plain->shouldLoadingRule = false;
    plain->autoLoadSiteRules(true);
    EXPECT_EQ(scope.store->count(), 0u);

    auto unwanted = loadingSite(docBody(kAdRules, kLayoutRules));
    unwanted->autoLoadAdRuleList = unwanted->autoLoadLayoutRuleList = false;
    bool ready = false;
    unwanted->setRuleListReadyOn([&](auto&&...) { ready = true; });
    unwanted->autoLoadSiteRules(true);
    EXPECT_EQ(scope.store->count(), 0u);
    EXPECT_FALSE(unwanted->rulesLoading.load());
    EXPECT_FALSE(ready) << "a load with nothing wanted reports nothing";

    auto onlyLayout = loadingSite(docBody(kAdRules, kLayoutRules));
    onlyLayout->autoLoadAdRuleList = false;
    EXPECT_EQ(onlyLayout->needLoadSiteRuleIds(), std::vector<std::string>{"cdr_rulesite_type_1_id"});
    onlyLayout->autoLoadSiteRules(true);
    ASSERT_EQ(scope.store->count(), 1u);
    EXPECT_EQ(scope.store->at(0).ids, std::vector<std::string>{"cdr_rulesite_type_1_id"});
    EXPECT_FALSE(scope.store->at(0).cancel());
    // A second start while the first runs is ignored.
    onlyLayout->autoLoadSiteRules(true);
    EXPECT_EQ(scope.store->count(), 1u);
}

TEST(QXSiteRuleLists, TheSiteDecidesPerListWhetherToKeepCompileOrDiscard) {
    StoreScope scope;
    auto site = loadingSite(docBody(kAdRules, ""));
    const std::string ad = "adr_rulesite_type_1_id", layout = "cdr_rulesite_type_1_id";
    const std::string text = *site->ruleJSONStringForId(ad);
    const std::string digest = yw::md5Hash(text);
    struct Case {
        const char* name;
        bool compile;
        std::string id;
        QXWContentRuleListPtr cached;
        bool asking;
        bool wantRule;
        bool wantDel;
    };
    const std::vector<Case> cases = {
        {"same digest: reused", true, ad, record(ad, digest), true, false, false},
        {"other digest: compiled", true, ad, record(ad, "0123"), true, true, false},
        {"other digest without compiling: still the text", false, ad, record(ad, "0123"), true, true, false},
        {"text gone: discarded when compiling", true, layout, record(layout, digest), true, false, true},
        {"text gone: kept without compiling", false, layout, record(layout, digest), true, false, false},
        {"nothing cached: compiled", true, ad, nullptr, true, true, false},
        {"nothing cached, no compiling: nothing", false, ad, nullptr, true, false, false},
        {"a notice after compiling: nothing", true, ad, record(ad, "0123"), false, false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        site->autoLoadSiteRules(c.compile);
        ASSERT_EQ(scope.store->count(), i + 1) << c.name;
        auto call = scope.store->at(i);
        auto answer = call.variable(c.id, c.cached, c.cached != nullptr, c.asking);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->get("rule").isString(), c.wantRule) << c.name;
        if (c.wantRule) {
            EXPECT_EQ(answer->get("rule").asString(), text) << c.name;
        }
        EXPECT_EQ(answer->get("del").boolValue(), c.wantDel) << c.name;
        call.completion(call.ids, {});
        EXPECT_FALSE(site->rulesLoading.load()) << c.name;
    }
}

TEST(QXSiteRuleLists, ResultsReplaceOnlyListsThatDifferAndTheOwnerSeesTheReplacedOnes) {
    StoreScope scope;
    auto site = loadingSite(docBody(kAdRules, kLayoutRules));
    const std::string ad = "adr_rulesite_type_1_id", layout = "cdr_rulesite_type_1_id";
    struct Seen {
        QXWContentRuleListPtr ad, oldAd, layout, oldLayout;
    };
    std::vector<Seen> seen;
    site->setRuleListReadyOn([&](const std::shared_ptr<QXSite>& s, const QXWContentRuleListPtr& a,
                                 const QXWContentRuleListPtr& oa, const QXWContentRuleListPtr& l,
                                 const QXWContentRuleListPtr& ol) {
        EXPECT_EQ(s, site);
        seen.push_back({a, oa, l, ol});
    });
    auto run = [&](QXSitePlugRuleStore::Results results) {
        const auto n = scope.store->count();
        site->autoLoadSiteRules(true);
        ASSERT_EQ(scope.store->count(), n + 1);
        auto call = scope.store->at(n);
        call.completion(call.ids, results);
    };
    auto first = record(ad, "u1"), firstLayout = record(layout, "l1");
    run({{ad, first}, {layout, firstLayout}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ad, first);
    EXPECT_FALSE(seen[0].oldAd);
    EXPECT_EQ(seen[0].layout, firstLayout);

    // An equal record keeps the held one; a new digest replaces it.
    run({{ad, record(ad, "u1")}, {layout, record(layout, "l2")}});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].ad, first);
    EXPECT_FALSE(seen[1].oldAd);
    EXPECT_EQ(seen[1].oldLayout, firstLayout);
    EXPECT_EQ(site->layoutRuleList()->rulesUUID, "l2");

    // No results: nothing changes, the owner still hears of the load; an unwanted list is not shown.
    site->autoLoadLayoutRuleList = false;
    run({});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].ad, first);
    EXPECT_FALSE(seen[2].layout);
    EXPECT_TRUE(site->layoutRuleList());

    // The store drops a list by record, and a compiled list that is not held is ignored.
    site->ruleListWillRemove(ad, record(ad, "whatever"), nullptr);
    EXPECT_FALSE(site->adRuleList());
    EXPECT_TRUE(site->layoutRuleList());
    site->ruleListWillRemove(layout, nullptr, nullptr);
    EXPECT_TRUE(site->layoutRuleList());
}

TEST(QXSiteRuleLists, ADocumentDuringALoadLeadsToExactlyOneMoreLoad) {
    StoreScope scope;
    auto site = loadingSite(docBody(kAdRules, kLayoutRules));
    site->autoLoadSiteRules(true);
    ASSERT_EQ(scope.store->count(), 1u);
    // Two new documents while the load runs.
    site->updateDoc(ruleDoc(docBody(kAdRules, "")), std::string("h1"), 1.0F);
    site->updateDoc(ruleDoc(docBody(kLayoutRules, "")), std::string("h2"), 2.0F);
    EXPECT_TRUE(site->shouldReload.load());
    auto first = scope.store->at(0);
    first.completion(first.ids, {});
    ASSERT_EQ(scope.store->count(), 2u);
    EXPECT_FALSE(site->shouldReload.load());
    auto second = scope.store->at(1);
    second.completion(second.ids, {});
    EXPECT_FALSE(site->rulesLoading.load());
    EXPECT_EQ(scope.store->count(), 2u);
}

TEST(QXSiteRuleLists, AMarkedLoadReachesTheStoreOnceAndItsAnswersOutliveTheSite) {
    StoreScope scope;
    auto site = loadingSite(docBody(kAdRules, kLayoutRules));
    site->setCustomLoadRule(true);
    site->private_autoLoadSiteRules();
    site->private_autoLoadSiteRules();
    EXPECT_EQ(scope.store->count(), 0u);
    site->customAsynLoadSiteRules();
    site->customAsynLoadSiteRules();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return scope.store->count() == 1; }));
    // A site gone before its walk answers is left alone by the answers.
    auto call = scope.store->at(0);
    std::weak_ptr<QXSite> weak = site;
    site.reset();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return weak.expired(); }));
    call.completion(call.ids, {});
    EXPECT_TRUE(call.variable(call.ids[0], nullptr, false, true).has_value());
}
