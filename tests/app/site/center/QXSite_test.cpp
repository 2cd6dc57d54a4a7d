// ctest-labels: unit
#include "app/site/center/QXSite.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "TestSupport.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/QXSitePatchMg.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/rules/SiteDocument.h"

using lunvex::QXSite;
using lunvex::SiteItem;

namespace {
namespace qxsite_test_detail {

std::shared_ptr<SiteItem> siteTestEntry(const char* pname, std::int64_t type, const char* sid) {
    auto item = std::make_shared<SiteItem>();
    item->pname = pname;
    item->stype = type;
    item->sid = sid;
    item->serverUrl = "https://srv.invalid/p";
    return item;
}

pf::xml::DocumentPtr siteTestDoc(const std::string& body, const char* version = "1") {
    return lunvex::SiteXMLString(std::string("<site version=\"") + version + "\">" + body + "</site>");
}

}  // namespace qxsite_test_detail
}  // namespace

using namespace qxsite_test_detail;

TEST(QXSite, MadeFromAnEntryItAnswersItsIdentityAlsoWithoutIt) {
    EXPECT_FALSE(QXSite::siteWithItem(nullptr));
    auto item = siteTestEntry("apps", 10, "a1");
    auto site = QXSite::siteWithItem(item);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->className(), "QXSite");  // only the centre chooses the kind
    EXPECT_TRUE(site->isAppSite());
    EXPECT_EQ(site->siteItemEntry(), item);
    EXPECT_EQ(site->plugName(), "apps");
    EXPECT_EQ(site->plugId(), std::optional<std::string>("a1"));
    EXPECT_EQ(site->plugServerUrl(), item->serverUrl);
    EXPECT_TRUE(site->shouldLoadingInfo);
    EXPECT_FALSE(site->shouldLoadingRule);
    EXPECT_FALSE(site->registered());
    EXPECT_EQ(site->plugIdentifier(), item->plugIdentifier());
    site->setSiteItem(nullptr);
    EXPECT_EQ(site->plugName(), "apps");
    EXPECT_EQ(site->plugType(), 10);
    EXPECT_EQ(site->siteid, "a1");

    // Without a plug-bound entry the load answers at once.
    int calls = 0;
    site->synLoadXMInfo([&](const std::shared_ptr<QXSite>& s, bool loaded) {
        EXPECT_EQ(s, site);
        EXPECT_FALSE(loaded);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
}

TEST(QXSite, CopiesShareTheDocumentButNeverRegisterOrHold) {
    auto item = siteTestEntry("copysite", 1, "c1");
    auto site = QXSite::siteWithItem(item);
    site->updateDoc(siteTestDoc("<configure><charsets>utf-8</charsets></configure>"
                                "<rule><plugin>[{\"trigger\":[{\"url-filter\":\"/open/\"}]}]</plugin></rule>"
                                "<web><css> a{} </css></web>"),
                    std::string("h1"), 1.0F);
    site->setRegistered(true);
    site->useRule = true;
    ASSERT_EQ(site->web_css(), std::optional<std::string>("a{}"));

    auto full = site->copy();
    auto light = site->easyCopy();
    EXPECT_TRUE(full->isCopyObject() && !full->isEasyObject());
    EXPECT_TRUE(light->isEasyObject() && !light->isCopyObject());
    for (const auto& copy : {full, light}) {
        EXPECT_FALSE(copy->registered());
        EXPECT_FALSE(copy->plug() || copy->siteOnly());
        EXPECT_EQ(copy->siteDoc, site->siteDoc);
        EXPECT_EQ(copy->charsets, site->charsets);
        EXPECT_EQ(copy->variables, site->variables);
        EXPECT_FALSE(copy->shouldLoadingInfo || copy->shouldLoadingRule);
        EXPECT_EQ(copy->siteItemEntry(), item);
        copy->setRegistered(true);
        EXPECT_FALSE(copy->keepRegister());
        EXPECT_FALSE(copy->autoUnregister());  // never reaches the centre
    }
    EXPECT_TRUE(full->useRule);
    EXPECT_FALSE(light->useRule);
    EXPECT_EQ(full->webPluginRules.size(), 1u);
    EXPECT_TRUE(light->webPluginRules.empty());
    EXPECT_TRUE(full->pluginWithUrlString("http://x.example/open/1"));
    EXPECT_FALSE(full->pluginWithUrlString("http://x.example/closed/1"));
    EXPECT_EQ(light->web_css(), std::optional<std::string>("a{}"));  // rebuilt from the shared document
}

TEST(QXSite, ThePlugInsNotificationsReachOnlyTheSitesOfThatPlugIn) {
    auto site = QXSite::siteWithItem(siteTestEntry("notesite", 1, "n1"));
    auto stranger = QXSite::siteWithItem(siteTestEntry("othersite", 1, "o1"));
    site->addPlugXMLMessage();
    stranger->addPlugXMLMessage();
    site->addPlugXMLMessage();  // a second call does nothing
    EXPECT_TRUE(site->isPlugXMLMessageAdded());

    auto plug = std::make_shared<lunvex::QXSiteXMLInfo>("notesite", 1, std::nullopt, nullptr);
    auto doc = siteTestDoc("<configure><pagefromzero>1</pagefromzero></configure>", "3");
    plug->plugVersion = 3.0F;
    plug->setSiteDocHash(std::string("h3"));
    plug->setSiteDoc(doc);
    EXPECT_EQ(site->siteDoc, doc);
    EXPECT_EQ(site->siteDocHash, std::optional<std::string>("h3"));
    EXPECT_TRUE(site->pageStartFromZero());
    EXPECT_FALSE(stranger->siteDoc);

    site->removePlugXMLMessage();
    EXPECT_FALSE(site->isPlugXMLMessageAdded());
    plug->setSiteDocHash(std::string("h4"));
    plug->setSiteDoc(siteTestDoc("", "4"));
    EXPECT_EQ(site->siteDoc, doc);
}

TEST(QXSite, ItsIdentityIsReadThroughTheEntry) {
    auto item = siteTestEntry("forum", 0, "e1");
    item->name = "Harbour forum";
    item->setUrl(std::string("http://forum.example:8080/board/list"));
    item->iconUrl = "http://forum.example/i.png";
    auto site = QXSite::siteWithItem(item);
    EXPECT_EQ(site->name(), item->name);
    EXPECT_EQ(site->url(), std::optional<std::string>("http://forum.example:8080/board/list"));
    EXPECT_EQ(site->iconUrl(), item->iconUrl);
    EXPECT_EQ(site->siteDomain(), std::optional<std::string>("forum.example_board_list"));
    EXPECT_EQ(site->getCacheDirectory(), site->siteDomain());
    EXPECT_EQ(site->siteAllHost(), item->siteAllHost());
    EXPECT_EQ(site->siteHost(), std::optional<std::string>("http://forum.example:8080/"));
    EXPECT_EQ(site->state(), 0);
    site->setState(1);
    EXPECT_EQ(item->state, 1);
    item->iconloading = true;  // as if a fetch ran: this test reaches no network
    EXPECT_TRUE(site->getIcon());  // at least the shipped placeholder

    // A site without an entry answers the host set on it.
    auto bare = std::make_shared<QXSite>();
    EXPECT_FALSE(bare->siteHost());
    bare->setSiteHost(std::string("http://bare.example/"));
    EXPECT_EQ(bare->siteHost(), std::optional<std::string>("http://bare.example/"));
    EXPECT_FALSE(bare->name());
    EXPECT_FALSE(bare->getIcon());
    EXPECT_FALSE(bare->siteAttributes());
    bare->updateDoc(siteTestDoc("<configure><others cache=\"no\" audio=\"yes\"/></configure>"), "a", 1.0f);
    ASSERT_TRUE(bare->siteAttributes());
    EXPECT_EQ(bare->siteAttributes()->get("audio").asString(), "yes");
}

TEST(QXSite, ThePatchKindsAreMadeBoundToTheirEntryAndCopyAsTheirOwnKind) {
    lunvex::qxSitePatchCentre();  // installs the patch kinds with the centre
    auto& center = lunvex::DUZCenter::shared();
    auto patchItem = SiteItem::initWithPatch(std::string("fixes"), std::nullopt);
    auto userItem = SiteItem::initWithUserPatch(std::string("mine"), std::nullopt);
    auto patch = center.getNewSiteFromSiteItem(patchItem);
    auto user = center.getNewSiteFromSiteItem(userItem);
    ASSERT_TRUE(patch && user);
    EXPECT_EQ(patch->className(), "QXSitePatch");
    EXPECT_EQ(user->className(), "QXSiteUserPatch");
    EXPECT_EQ(patch->siteItemEntry(), patchItem);
    EXPECT_EQ(user->siteItemEntry(), userItem);
    EXPECT_EQ(patch->plugName(), "fixes");
    EXPECT_TRUE(patch->isPatchSite());
    EXPECT_TRUE(user->isUserPatchSite());
    for (const auto& copy : {patch->copy(), patch->easyCopy()}) {
        EXPECT_EQ(copy->className(), "QXSitePatch");
        EXPECT_FALSE(copy->registerShouldLoadRules());
        EXPECT_EQ(copy->plugName(), "fixes");
    }
    EXPECT_EQ(user->copy()->className(), "QXSiteUserPatch");
    EXPECT_EQ(center.getNewSiteFromSiteItem(siteTestEntry("plain", 1, "p1"))->copy()->className(), "QXSite");
}

namespace {
namespace qxsite_test_detail {

// Counts the loads that reach the store and the compile flag of each.
class RuleCountingSite : public QXSite {
public:
    void autoLoadSiteRules(bool compile) override {
        std::lock_guard lock(mutex);
        loads.push_back(compile);
    }
    std::vector<bool> seen() {
        std::lock_guard lock(mutex);
        return loads;
    }
    std::mutex mutex;
    std::vector<bool> loads;
};

}  // namespace qxsite_test_detail
}  // namespace

TEST(QXSite, InCustomModeAutomaticRuleLoadsWaitForTheOwnerAndRunOnce) {
    using namespace qxsite_test_detail;
    auto plain = std::make_shared<RuleCountingSite>();
    plain->useRule = true;
    plain->private_autoLoadSiteRules();
    EXPECT_EQ(plain->seen(), (std::vector<bool>{true}));
    EXPECT_FALSE(plain->shounldCustomLoadRule);
    // Nothing waits: the owner's start does nothing.
    plain->customAsynLoadSiteRules();

    auto custom = std::make_shared<RuleCountingSite>();
    custom->setCustomLoadRule(true);
    custom->setUseRule(true);
    custom->private_autoLoadSiteRules();
    custom->private_autoLoadSiteRules();
    EXPECT_TRUE(custom->seen().empty());
    EXPECT_TRUE(custom->shounldCustomLoadRule);
    custom->customAsynLoadSiteRules();
    EXPECT_FALSE(custom->shounldCustomLoadRule);
    custom->customAsynLoadSiteRules();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !custom->seen().empty(); }));
    EXPECT_EQ(custom->seen(), (std::vector<bool>{true}));
    EXPECT_EQ(plain->seen().size(), 1u);

    // A new document marks a load too (from the task queue).
    custom->updateDoc(siteTestDoc("", "2"), std::string("d2"), std::nullopt);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return custom->shounldCustomLoadRule.load(); }));
    // While a load runs, a new document asks for one more afterwards instead.
    custom->shounldCustomLoadRule = false;
    custom->rulesLoading = true;
    custom->updateDoc(siteTestDoc("", "3"), std::string("d3"), std::nullopt);
    EXPECT_TRUE(custom->shouldReload);
}

TEST(QXSite, FeatureTopicRequestsAreFoundByAliasAndBoundToTheSite) {
    using namespace qxsite_test_detail;
    auto site = std::make_shared<QXSite>();
    EXPECT_FALSE(site->getFeatureTopicRequest(std::string("hot")));  // no document
    site->siteDoc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
        "<feature:topic><request alias=\"hot\" value=\"http://127.0.0.1:9/hot\" parser=\"list\"/></feature:topic>",
        std::nullopt));
    auto hot = site->getFeatureTopicRequest(std::string("hot"));
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->url(), "http://127.0.0.1:9/hot");
    EXPECT_EQ(hot->parser, "list");
    EXPECT_EQ(hot->site(), site);
    EXPECT_FALSE(site->getFeatureTopicRequest(std::string("cold")));
    EXPECT_FALSE(site->getFeatureTopicRequest(std::nullopt));
}
