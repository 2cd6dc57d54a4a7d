// ctest-labels: unit
// Registration of site entries and loaded sites with their plug-ins through
// the centre, with the shipped test plug-ins as the bundle and the network
// switched off (so no update check leaves the machine).
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEDownloadableObject.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/plugins/DUZNetworkState.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/plugins/SiteItemOnly.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/notification/NotificationCenter.h"
#include "tests/app/site/objects/SiteObjectsTestSupport.h"
#include "tests/app/site/parsers/SiteFixtureTestSupport.h"
#include "tests/app/site/plugins/PlugTestSupport.h"

using lunvex::DUZCenter;
using lunvex::QXSite;
using lunvex::SiteItem;
using lunvex::test::waitFor;

namespace {
namespace center_register_test_detail {
using lunvex::site_objects_test::flattenObjects;

class NoNetwork : public lunvex::DUZNetworkState {
public:
    bool netChecked() const override { return true; }
    bool haveNet() const override { return false; }
    bool netNoOpen() const override { return true; }
};

// The centre's test plug-ins as bundle, fresh caches, no network.
class CentreScope {
public:
    CentreScope() : resources_(lunvex::test::sourceDir() / "tests/app/site/center/fixtures") {
        DUZCenter::shared().resetCachesForTesting();
        lunvex::DUZNetworkState::setCurrent(std::make_shared<NoNetwork>());
        token_ = pf::NotificationCenter::defaultCenter().addObserver(
            lunvex::kQXSiteParserSetupStateNotification, nullptr, nullptr, [this](const pf::Notification& n) {
                std::lock_guard lock(mutex_);
                states_.insert(n.userInfo.get("value").integerValue());
            });
    }
    ~CentreScope() {
        pf::NotificationCenter::defaultCenter().removeObserver(token_);
        lunvex::DUZNetworkState::setCurrent(nullptr);
    }
    std::set<std::int64_t> states() {
        std::lock_guard lock(mutex_);
        return states_;
    }

private:
    lunvex::plug_test::ResourcesScope resources_;
    lunvex::plug_test::EngineRootScope root_{"http://127.0.0.1:9"};
    std::mutex mutex_;
    std::set<std::int64_t> states_;
    pf::NotificationCenter::Token token_ = 0;
};

std::shared_ptr<SiteItem> centreEntry(const char* pname, std::int64_t type, const char* sid) {
    auto item = std::make_shared<SiteItem>();
    item->pname = pname;
    item->stype = type;
    item->sid = sid;
    item->name = pname;
    return item;
}

struct Bound {
    std::atomic<int> calls{0};
    std::atomic<bool> loaded{false};
    std::shared_ptr<QXSite> site;
    bool keep = true;
    DUZCenter::SiteComplete complete() {
        return [this](const std::shared_ptr<SiteItem>&, const std::shared_ptr<QXSite>& s, bool ok) {
            site = s;
            loaded = ok;
            ++calls;
            return keep;
        };
    }
};

}  // namespace center_register_test_detail
}  // namespace

using namespace center_register_test_detail;

TEST(DUZCenterRegister, TheCentreInstallsSharesOneDescriptorAndTheLastUnregisterReleasesIt) {
    CentreScope scope;
    auto& centre = DUZCenter::shared();
    auto item = centreEntry("newslist", 1, "news.a");
    Bound bound;
    centre.qx_synSiteWithSiteItem(item, nullptr, bound.complete());
    ASSERT_TRUE(waitFor([&] { return bound.calls.load() == 1; }, 30));
    ASSERT_TRUE(bound.loaded);
    auto site = bound.site;
    ASSERT_TRUE(site && site->registered() && item->registered());
    EXPECT_TRUE(site->siteDoc);
    EXPECT_EQ(site->xmlVersion, std::optional<std::string>("1.2"));
    // Installed from the bundle, with the set-up states of the check.
    auto plug = centre.registeredPlug(*item->plugCacheName());
    ASSERT_TRUE(plug);
    EXPECT_TRUE(plug->registered());
    EXPECT_EQ(plug->from, 1);
    EXPECT_EQ(plug->siteDoc(), site->siteDoc);
    // The set-up states reach observers on the main queue, after the completion.
    EXPECT_TRUE(waitFor(
        [&] {
            auto states = scope.states();
            return states.count(1) && states.count(2);
        },
        20))
        << scope.states().size();
    EXPECT_EQ(centre.getRegisterSiteFromSiteItem(item), site);
    EXPECT_EQ(site->siteOnly(), centre.siteListManagerForItem(item));

    // A second entry of the same plug-in: the same descriptor, a second plug-bound entry.
    auto other = centreEntry("newslist", 1, "news.b");
    ASSERT_TRUE(centre.registerSiteItem(other));
    EXPECT_EQ(centre.registeredPlug(*other->plugCacheName()), plug);
    EXPECT_EQ(centre.registeredPlugCount(), 1u);
    EXPECT_EQ(plug->registeredCount(), 2u);
    EXPECT_TRUE(centre.registerSiteItem(other));  // already registered: at once
    auto twin = centreEntry("newslist", 1, "news.b");
    ASSERT_TRUE(centre.registerSiteItem(twin));
    EXPECT_EQ(centre.siteListManagerForItem(twin), centre.siteListManagerForItem(other));

    EXPECT_TRUE(centre.unRegisterSiteItem(other));
    EXPECT_TRUE(centre.unRegisterSiteItem(twin));
    EXPECT_EQ(plug->registeredCount(), 1u);
    EXPECT_TRUE(plug->registered());

    // The site's last hold: it lets its entry go, then itself, and the plug-in with them.
    ASSERT_TRUE(site->keepRegister());
    EXPECT_TRUE(site->autoUnregister());
    EXPECT_FALSE(site->registered());
    EXPECT_FALSE(item->registered());
    EXPECT_FALSE(centre.registeredPlug(*item->plugCacheName()));
    EXPECT_EQ(centre.pendingPlugCount(), 0u);
    EXPECT_FALSE(plug->registered());
    EXPECT_FALSE(plug->siteDoc());  // released with -99
    EXPECT_EQ(plug->registeredCount(), 0u);

    // Registering again takes the stored descriptor, not the released object.
    ASSERT_TRUE(centre.registerSiteItem(item));
    auto again = centre.registeredPlug(*item->plugCacheName());
    ASSERT_TRUE(again);
    EXPECT_NE(again, plug);
    EXPECT_TRUE(again->isEqual(*plug));
    EXPECT_EQ(again->from, 1);
    EXPECT_TRUE(centre.unRegisterSiteItem(item));
}

TEST(DUZCenterRegister, RegistrantsWithoutIdentityOrBusyOnesReportNo) {
    CentreScope scope;
    auto& centre = DUZCenter::shared();
    auto nameless = std::make_shared<QXSite>();
    nameless->siteid = "x";
    EXPECT_FALSE(centre.registerSite(nameless));
    EXPECT_FALSE(nameless->registered());

    auto busy = centreEntry("newslist", 1, "busy");
    busy->setRegisterState(1);
    int calls = 0;
    centre.registerSiteItem(busy, nullptr,
                            [&](const auto& i, bool iOk, bool a, const auto& s, bool sOk, bool b) {
                                ++calls;
                                EXPECT_EQ(i, busy);
                                EXPECT_FALSE(iOk || a || s || sOk || b);
                            });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(busy->registerState(), 1);  // not ours to reset
    EXPECT_EQ(centre.registeredPlugCount(), 0u);

    // A site and an entry of one site id register in one step on one plug-bound entry.
    auto item = centreEntry("newslist", 1, "together");
    auto site = QXSite::siteWithItem(item);
    bool both = false;
    centre.registerSiteItem(item, site, [&](const auto&, bool iOk, bool, const auto&, bool sOk, bool) { both = iOk && sOk; });
    EXPECT_TRUE(both);
    EXPECT_EQ(item->registerState(), 0);
    EXPECT_EQ(site->registerState(), 0);
    auto only = std::dynamic_pointer_cast<lunvex::SiteItemOnly>(centre.siteListManagerForItem(item));
    ASSERT_TRUE(only);
    EXPECT_TRUE(only->isRegisterSiteItem(item) && only->isRegisterSite(site));
    EXPECT_TRUE(only->isPlugXMLMessageAdded());
    EXPECT_TRUE(site->isPlugXMLMessageAdded());
    EXPECT_TRUE(centre.unRegisterSiteItem(item, site));
    EXPECT_FALSE(site->registered() || item->registered());
    EXPECT_FALSE(site->isPlugXMLMessageAdded());
    EXPECT_EQ(centre.registeredPlugCount(), 0u);
}

TEST(DUZCenterRegister, ACompletionAnsweringNoUnregistersBothAndFactoriesChooseTheSite) {
    CentreScope scope;
    auto& centre = DUZCenter::shared();
    auto item = centreEntry("newslist", 1, "refused");
    Bound bound;
    bound.keep = false;
    centre.qx_synSiteWithSiteItem(item, [](const std::shared_ptr<QXSite>& s) { s->runnamespace = "ns.r"; }, bound.complete());
    ASSERT_TRUE(waitFor([&] { return bound.calls.load() == 1; }, 30));
    ASSERT_TRUE(bound.site);
    EXPECT_EQ(bound.site->runnamespace, "ns.r");
    EXPECT_TRUE(waitFor([&] { return !item->registered() && !bound.site->registered(); }, 30));
    EXPECT_TRUE(waitFor([&] { return centre.registeredPlugCount() == 0; }, 30));

    class Marked : public QXSite {
    public:
        std::string className() const override { return "Marked"; }
    };
    centre.setSiteFactory(77, [](const std::shared_ptr<SiteItem>& i) { return QXSite::siteWithItem<Marked>(i); });
    EXPECT_EQ(centre.getNewSiteFromSiteItem(centreEntry("p", 77, "m"))->className(), "Marked");
    EXPECT_EQ(centre.getNewSiteFromSiteItem(centreEntry("p", 10, "m"))->className(), "QXSite");
    EXPECT_FALSE(centre.getNewSiteFromSiteItem(nullptr));
    centre.setSiteFactory(77, nullptr);
}

TEST(DUZCenterNewsPlugIn, TheInstalledNewsPlugInTurnsTheLoopbackNewsListIntoNewsItems) {
    CentreScope scope;
    lunvex::test::LoopbackServer server;
    server.handle("/news", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = lunvex::site_fixture_test::siteFixture("news_list.html");
        return r;
    });
    auto item = centreEntry("newssite", 10, "news.site");
    Bound bound;
    DUZCenter::shared().qx_synSiteWithSiteItem(item, nullptr, bound.complete());
    ASSERT_TRUE(waitFor([&] { return bound.calls.load() == 1; }, 30));
    ASSERT_TRUE(bound.loaded);
    auto site = bound.site;
    ASSERT_TRUE(site->siteDoc);

    auto topic = std::make_shared<lunvex::QXEDownloadableObject>();
    topic->setObjName("topic");
    topic->setRequest(lunvex::DUZRequest::requestFromUrl(server.url("/news"), std::nullopt, site));
    std::mutex m;
    std::vector<lunvex::QXEObjectPtr> objects;
    std::atomic<int> deliveries{0};
    topic->getObjectsWithSite(site, {}, nullptr,
                              [&](const std::optional<std::vector<pf::ObjectPtr>>& groups, const lunvex::QXEObjectPtr&) {
                                  std::lock_guard lock(m);
                                  if (groups)
                                      for (const auto& g : *groups) flattenObjects(g, objects);
                                  ++deliveries;
                              });
    ASSERT_TRUE(waitFor([&] { return deliveries.load() == 1; }, 30));
    std::vector<lunvex::QXEObjectPtr> items;
    for (const auto& o : objects)
        if (o->objName() == "item") items.push_back(o);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->className(), "QXENewsItem");
    EXPECT_EQ(items[0]->title().value_or(""), "Tide tables updated");
    EXPECT_EQ(items[2]->title().value_or(""), "Lighthouse open day");
    ASSERT_TRUE(site->keepRegister());
    EXPECT_TRUE(site->autoUnregister());
}

namespace {
namespace center_register_test_detail {

// One shipped plug-in, the loopback page of its kind and what its rules must make of it.
struct ShippedPlugIn {
    const char* pname;
    std::int64_t stype;
    const char* page;         // under the parser fixtures' sites folder
    const char* contentType;  // as the loopback server sends it
    const char* objName;      // the object fetched
    std::int64_t requestType;
    const char* madeName;  // the objects its rules make
    std::size_t madeCount;
    const char* field;  // of the first object made
    const char* value;
    const char* encode = nullptr;  // the plug-in's own page charset
};

}  // namespace center_register_test_detail
}  // namespace

TEST(DUZCenterShippedPlugIns, EachInstallsAndItsRulesParseTheLoopbackPageOfItsKind) {
    CentreScope scope;
    const ShippedPlugIn table[] = {
        {"quayforum", 0, "forum_topics.html", "text/html; charset=utf-8", "forum", 0, "topic", 2, "title", "Winter mooring"},
        {"lanternnovel", 2, "novel_book.html", "text/html; charset=utf-8", "book", 0, "book", 1, "title", "The Lantern Keeper"},
        {"tidesapi", 10, "../api_list.json", "application/json", "topic", 1, "item", 3, "title", "First story"},
        // The header names no charset; the plug-in says GBK.
        {"harbourgbk", 10, "gbk_news_list.html", "text/html", "topic", 0, "item", 3, "title", "潮汐表已更新", "gbk"},
    };
    lunvex::test::LoopbackServer server;
    for (const ShippedPlugIn& p : table) {
        std::string path = std::string("/") + p.pname;
        std::string body = lunvex::site_fixture_test::siteFixture(p.page);
        ASSERT_FALSE(body.empty()) << p.page;
        std::string type = p.contentType;
        server.handle(path, [body, type](const lunvex::test::LoopbackServer::Request&) {
            lunvex::test::LoopbackServer::Response r;
            r.headers = {{"Content-Type", type}};
            r.body = body;
            return r;
        });
    }
    auto& centre = DUZCenter::shared();
    for (const ShippedPlugIn& p : table) {
        SCOPED_TRACE(p.pname);
        auto item = centreEntry(p.pname, p.stype, (std::string(p.pname) + ".entry").c_str());
        Bound bound;
        centre.qx_synSiteWithSiteItem(item, nullptr, bound.complete());
        ASSERT_TRUE(waitFor([&] { return bound.calls.load() == 1; }, 30));
        ASSERT_TRUE(bound.loaded);
        auto site = bound.site;
        ASSERT_TRUE(site && site->siteDoc);
        auto plug = centre.registeredPlug(*item->plugCacheName());
        ASSERT_TRUE(plug);
        EXPECT_EQ(plug->from, 1);  // from the bundle
        EXPECT_EQ(site->siteEncode.value_or(""), p.encode ? p.encode : "");

        auto fetched = std::make_shared<lunvex::QXEDownloadableObject>();
        fetched->setObjName(p.objName);
        auto request = lunvex::DUZRequest::requestFromUrl(server.url(std::string("/") + p.pname), std::nullopt, site);
        request->type = p.requestType;
        fetched->setRequest(request);
        std::mutex m;
        std::vector<lunvex::QXEObjectPtr> objects;
        std::atomic<int> deliveries{0};
        fetched->getObjectsWithSite(site, {}, nullptr,
                                    [&](const std::optional<std::vector<pf::ObjectPtr>>& groups, const lunvex::QXEObjectPtr&) {
                                        std::lock_guard lock(m);
                                        if (groups)
                                            for (const auto& g : *groups) flattenObjects(g, objects);
                                        ++deliveries;
                                    });
        ASSERT_TRUE(waitFor([&] { return deliveries.load() == 1; }, 30));
        std::vector<lunvex::QXEObjectPtr> made;
        {
            std::lock_guard lock(m);
            for (const auto& o : objects)
                if (o->objName() == p.madeName) made.push_back(o);
        }
        ASSERT_EQ(made.size(), p.madeCount);
        EXPECT_EQ(made[0]->field(p.field).value_or("(unset)"), p.value);
        ASSERT_TRUE(site->keepRegister());
        EXPECT_TRUE(site->autoUnregister());
        EXPECT_FALSE(centre.registeredPlug(*item->plugCacheName()));
    }
    EXPECT_EQ(centre.registeredPlugCount(), 0u);
}
