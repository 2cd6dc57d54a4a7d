// ctest-labels: unit
#include "app/update/QXSitePatchMgProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/plugins/QXSitePatchMg.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/center/DUZCache.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/SiteDocument.h"
#include "TestSupport.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {
namespace {
namespace qx_site_patch_mg_provider_test {

class PatchEntry : public DUZSitePlugProtocol {
public:
    PatchEntry(std::string patch, std::int64_t type) : patch(std::move(patch)), type(type) {}
    std::string plugName() const override { return patch; }
    std::int64_t plugType() const override { return type; }
    bool canUnRigesterFromPlug(bool force) override { return force; }
    void updateDoc(pf::xml::DocumentPtr, std::optional<std::string>, std::optional<float>) override {}
    bool registered() const override { return false; }
    void setRegistered(bool) override {}
    std::int64_t registerState() const override { return 0; }
    void setRegisterState(std::int64_t) override {}
    std::optional<std::string> plugId() const override { return "id-" + patch; }
    std::shared_ptr<QXSiteXMLInfo> plug() const override { return nullptr; }
    void setPlug(const std::shared_ptr<QXSiteXMLInfo>&) override {}
    std::shared_ptr<SiteItemOnly> siteOnly() const override { return nullptr; }
    void setSiteOnly(const std::shared_ptr<SiteItemOnly>&) override {}
    std::string patch;
    std::int64_t type;
};

// Loads every patch except the ones named "broken".
class PatchCentre : public QXSitePatchCentre {
public:
    DUZSitePlugPtr patchEntry(const std::string& patch, const std::optional<std::string>&,
                              const std::optional<std::string>&, bool user) override {
        return std::make_shared<PatchEntry>(patch, user ? 21 : 20);
    }
    void synSiteWithSiteItem(const DUZSitePlugPtr& entry, const std::function<void(const std::shared_ptr<QXSite>&)>&,
                             const SiteComplete& complete) override {
        ++loads;
        const bool ok = entry->plugName() != "broken";
        std::shared_ptr<QXSite> site;
        if (ok)
            site = entry->plugType() == 21 ? std::shared_ptr<QXSite>(std::make_shared<QXSiteUserPatch>())
                                           : std::shared_ptr<QXSite>(std::make_shared<QXSitePatch>());
        // A patch whose plug-in update waits on the server.
        if (site && entry->plugName() == "pending") site->setPlug(pendingPlug);
        // A patch whose site names its feature requests.
        if (site && entry->plugName() == "featured")
            site->siteDoc = SiteXMLString(site_xmlFromContent(
                "<feature:topic><request alias=\"hot\" value=\"http://127.0.0.1:9/hot\"/>"
                "<request alias=\"own\" value=\"http://127.0.0.1:9/own\" parser=\"ownlist\"/></feature:topic>",
                std::nullopt));
        complete(entry, site, ok);
    }
    void asynUnRegisterSiteItem(const DUZSitePlugPtr&, const std::shared_ptr<QXSite>&) override {}
    std::atomic<int> loads{0};
    std::shared_ptr<QXSiteXMLInfo> pendingPlug;
};

QXEItemPtr patchSource(std::int64_t kind, const std::string& patch) {
    auto item = QXEItem::RSSItemWithUrlString("http://127.0.0.1:9/list");
    item->conftype = kind;
    item->name = std::string("Patched list");
    item->setDSIParserPatch(patch);
    item->setDSIParserConditionName(std::string("list"));
    return item;
}

struct Outcome {
    bool called = false, loading = true, success = false;
};

Outcome check(QXEItem& item) {
    Outcome o;
    item.checkPatch([&o](QXEItem&, bool loading, bool success) { o = {true, loading, success}; });
    return o;
}

}  // namespace qx_site_patch_mg_provider_test
}  // namespace

using namespace qx_site_patch_mg_provider_test;

TEST(QXSitePatchMgProvider, PatchSourcesCheckAndBuildTheirObjectsThroughThePatchManagers) {
    auto centre = std::make_shared<PatchCentre>();
    setQXSitePatchCentre(centre);
    // The engine's own default provider serves kinds 12 and 13.
    auto item = patchSource(12, "weather");
    auto first = check(*item);
    EXPECT_TRUE(first.called);
    EXPECT_FALSE(first.loading);
    EXPECT_TRUE(first.success);
    EXPECT_EQ(centre->loads, 1);
    // The holder is kept: the next check loads nothing.
    EXPECT_TRUE(check(*item).success);
    EXPECT_EQ(centre->loads, 1);

    auto object = item->defaultObject();
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->request());
    EXPECT_EQ(object->request()->url(), "http://127.0.0.1:9/list");
    EXPECT_EQ(object->request()->parser, "list");
    EXPECT_EQ(object->title().value_or(""), "Patched list");
    EXPECT_EQ(object->siteType(), 20u);

    // Another patch name replaces the holder; a user patch gets a user-patch holder.
    item->setDSIParserPatch(std::string("traffic"));
    EXPECT_TRUE(check(*item).success);
    EXPECT_EQ(centre->loads, 2);
    auto user = patchSource(13, "mine");
    EXPECT_TRUE(check(*user).success);
    auto userObject = user->defaultObject();
    ASSERT_TRUE(userObject);
    EXPECT_EQ(userObject->siteType(), 21u);

    // A patch that does not load reports failure, is a script error and builds no object;
    // the next check tries again.
    auto broken = patchSource(12, "broken");
    EXPECT_FALSE(check(*broken).success);
    QXSitePatchMgProvider direct;
    EXPECT_FALSE(direct.objectForPatch(*broken));
    const int loads = centre->loads;
    EXPECT_FALSE(check(*broken).success);
    EXPECT_GT(centre->loads, loads);

    // Other kinds are ready at once.
    auto feed = QXEItem::RSSItemWithUrlString("http://127.0.0.1:9/feed");
    auto plain = check(*feed);
    EXPECT_TRUE(plain.success);
    EXPECT_FALSE(plain.loading);
    setQXSitePatchCentre(nullptr);
}

TEST(QXSitePatchMgProvider, ScriptErrorFollowsTheHoldersLoadState) {
    auto centre = std::make_shared<PatchCentre>();
    setQXSitePatchCentre(centre);
    QXSitePatchMgProvider provider;
    auto good = patchSource(13, "fine");
    auto bad = patchSource(13, "broken");
    EXPECT_FALSE(provider.scriptError(*bad));  // no holder yet
    bool ok = false;
    provider.checkPatch(*good, [&](bool, bool s) { ok = s; });
    EXPECT_TRUE(ok);
    provider.checkPatch(*bad, [&](bool, bool s) { ok = s; });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(provider.scriptError(*good));
    EXPECT_TRUE(provider.scriptError(*bad));
    EXPECT_TRUE(provider.holderFor(*good));
    setQXSitePatchCentre(nullptr);
}
TEST(QXSitePatchMgProvider, ANamedFeatureRequestOfThePatchSiteIsUsedBeforeTheSourcesAddress) {
    auto centre = std::make_shared<PatchCentre>();
    setQXSitePatchCentre(centre);
    struct Case {
        const char* requestName;
        bool withUrl;
        const char* url;
        const char* parser;
    };
    const Case cases[] = {
        {"hot", true, "http://127.0.0.1:9/hot", "list"},     // the request's empty parser takes the source's
        {"own", true, "http://127.0.0.1:9/own", "ownlist"},  // a parser of its own stays
        {"hot", false, "http://127.0.0.1:9/hot", "list"},    // a source without an address takes the request's
        {"none", true, "http://127.0.0.1:9/list", "list"},   // an unknown name: the source's address
        {"", true, "http://127.0.0.1:9/list", "list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requestName + std::string(c.withUrl ? " with url" : " without url"));
        auto item = patchSource(12, "featured");
        item->setDSIRequestName(std::string(c.requestName));
        if (!c.withUrl) item->url.reset();
        auto object = item->defaultObject();
        ASSERT_TRUE(object);
        ASSERT_TRUE(object->request());
        EXPECT_EQ(object->request()->url(), c.url);
        EXPECT_EQ(object->request()->parser, c.parser);
        EXPECT_EQ(item->url, c.withUrl ? std::string("http://127.0.0.1:9/list") : std::string(c.url));
    }
    // Without a name or an address there is nothing to fetch.
    auto bare = patchSource(12, "featured");
    bare->url.reset();
    EXPECT_FALSE(bare->defaultObject());
    setQXSitePatchCentre(nullptr);
}

namespace {
namespace qx_site_patch_mg_provider_test {
struct Reload {
    std::atomic<int> calls{0};
    bool busy = false, success = false;
    bool onMain = false;
};
std::shared_ptr<Reload> reload(const QXEItemPtr& item) {
    auto r = std::make_shared<Reload>();
    item->reloadPatch([r](bool busy, bool success) {
        r->busy = busy;
        r->success = success;
        r->onMain = pf::DispatchQueue::isMainThread();
        ++r->calls;
    });
    EXPECT_TRUE(test::waitFor([&] { return r->calls.load() > 0; }, 10));
    return r;
}
}  // namespace qx_site_patch_mg_provider_test
}  // namespace

TEST(QXSitePatchMgProvider, AReloadIsRefusedForOtherKindsWhileOneRunsAndWhileTheSourceDownloads) {
    auto centre = std::make_shared<PatchCentre>();
    setQXSitePatchCentre(centre);
    auto feed = QXEItem::RSSItemWithUrlString("http://127.0.0.1:9/feed");
    EXPECT_FALSE(feed->canReloadPatch());
    auto refused = reload(feed);
    EXPECT_TRUE(refused->busy);
    EXPECT_FALSE(refused->success);
    EXPECT_TRUE(refused->onMain);

    auto item = patchSource(12, "weather");
    // Queued, requesting and received refuse; idle, parsed and the end states allow.
    for (std::int64_t state = 0; state <= 6; ++state) {
        item->setDownloadState(state);
        EXPECT_EQ(item->canReloadPatch(), state < 1 || state > 3) << state;
    }
    item->setDownloadState(2);
    auto whileRequesting = reload(item);
    EXPECT_TRUE(whileRequesting->busy);
    EXPECT_FALSE(whileRequesting->success);
    EXPECT_EQ(centre->loads, 0);
    item->setDownloadState(0);
    item->reloadingPatch = true;
    EXPECT_FALSE(item->canReloadPatch());
    EXPECT_TRUE(reload(item)->busy);
    item->reloadingPatch = false;
    setQXSitePatchCentre(nullptr);
}

TEST(QXSitePatchMgProvider, AReloadForgetsTheParsedRulesAndLoadsThePatchAgain) {
    auto home = test::makeTempDir("patch-reload");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    DUZCenter::shared().resetCachesForTesting();
    auto centre = std::make_shared<PatchCentre>();
    setQXSitePatchCentre(centre);
    QXSitePatchMgProvider provider;
    setQXESitePatchProvider(std::shared_ptr<QXESitePatchProvider>(&provider, [](QXESitePatchProvider*) {}));
    auto cache = DUZCenter::shared().plugsCache();
    ASSERT_TRUE(cache);
    auto parsed = [&](const std::string& name, std::int64_t type) {
        return !cache->objectForKey(*DUZUtils::CacheDataKeyForParser(name, type)).isNull();
    };

    // A user patch without a holder: its parsed rules go, nothing is loaded.
    auto user = patchSource(13, "mine");
    cache->setObject(pf::Value(std::string("rules")), *DUZUtils::CacheDataKeyForParser(std::string("mine"), 21));
    auto r = reload(user);
    EXPECT_FALSE(r->busy);
    EXPECT_TRUE(r->success);
    EXPECT_FALSE(parsed("mine", 21));
    EXPECT_EQ(centre->loads, 0);
    EXPECT_FALSE(user->reloadingPatch);

    // A site patch without a holder: forgotten, loaded again, and the holder let go
    // (the fake patch has no plug-in to update from, so the update reports failure).
    auto site = patchSource(12, "weather");
    cache->setObject(pf::Value(std::string("rules")), *DUZUtils::CacheDataKeyForParser(std::string("weather"), 20));
    r = reload(site);
    EXPECT_FALSE(r->busy);
    EXPECT_FALSE(r->success);
    EXPECT_FALSE(parsed("weather", 20));
    EXPECT_EQ(centre->loads, 1);
    EXPECT_FALSE(provider.holderFor(*site));

    // With a loaded holder: the rules stay, the holder asks for an update and is let go,
    // and the engine object is built again on the next read.
    EXPECT_TRUE(check(*site).success);
    ASSERT_TRUE(site->object());
    cache->setObject(pf::Value(std::string("rules")), *DUZUtils::CacheDataKeyForParser(std::string("weather"), 20));
    r = reload(site);
    EXPECT_FALSE(r->success);
    EXPECT_TRUE(parsed("weather", 20));
    EXPECT_FALSE(provider.holderFor(*site));
    EXPECT_FALSE(site->objectExist());

    // A holder whose patch failed is checked again and kept.
    auto broken = patchSource(12, "broken");
    EXPECT_FALSE(check(*broken).success);
    EXPECT_TRUE(broken->scriptError());
    const int loads = centre->loads;
    r = reload(broken);
    EXPECT_FALSE(r->busy);
    EXPECT_FALSE(r->success);
    EXPECT_GT(centre->loads, loads);
    EXPECT_TRUE(provider.holderFor(*broken));
    EXPECT_FALSE(broken->reloadingPatch);

    setQXESitePatchProvider(std::make_shared<QXSitePatchMgProvider>());
    setQXSitePatchCentre(nullptr);
    DUZCenter::shared().resetCachesForTesting();
}

TEST(QXSitePatchMgProvider, AsynchronousChecksAnswerFromTheTaskQueue) {
    auto centre = std::make_shared<PatchCentre>();
    setQXSitePatchCentre(centre);
    struct Heard {
        std::atomic<int> calls{0};
        std::atomic<bool> success{false}, onMain{true};
    };
    auto ask = [](const QXEItemPtr& item, bool whole) {
        auto h = std::make_shared<Heard>();
        auto block = [h](QXEItem&, bool, bool success) {
            h->success = success;
            h->onMain = pf::DispatchQueue::isMainThread();
            ++h->calls;
        };
        if (whole) item->asynCheckPatch(block);
        else item->checkPatch(block, true);
        EXPECT_TRUE(test::waitFor([&] { return h->calls.load() == 1; }));
        return h;
    };
    auto feed = QXEItem::RSSItemWithUrlString("http://127.0.0.1:9/feed");
    for (bool whole : {false, true}) {
        auto h = ask(feed, whole);
        EXPECT_TRUE(h->success);
        EXPECT_FALSE(h->onMain);
    }
    // A patch is loaded off the caller's thread by the whole asynchronous check.
    auto patched = patchSource(12, "weather");
    auto h = ask(patched, true);
    EXPECT_TRUE(h->success);
    EXPECT_FALSE(h->onMain);
    EXPECT_EQ(centre->loads, 1);
    setQXSitePatchCentre(nullptr);
}

TEST(QXSitePatchMgProvider, AnUpdateAnsweringAfterTheProviderIsGoneReachesOnlyWhatItHolds) {
    auto centre = std::make_shared<PatchCentre>();
    setQXSitePatchCentre(centre);
    // The plug-in's server answers only when the test says so.
    std::mutex lock;
    QXSiteXMLInfo::FetchCompletion pendingAnswer;
    centre->pendingPlug = std::make_shared<QXSiteXMLInfo>("pending", 20, std::nullopt, nullptr);
    centre->pendingPlug->setServerFetch([&](const std::string&, std::size_t, QXSiteXMLInfo::FetchCompletion done) {
        std::lock_guard guard(lock);
        pendingAnswer = std::move(done);
    });
    auto provider = std::make_shared<QXSitePatchMgProvider>();
    auto item = patchSource(12, "pending");
    bool loaded = false;
    provider->checkPatch(*item, [&](bool, bool ok) { loaded = ok; });
    ASSERT_TRUE(loaded);
    std::atomic<int> answers{0};
    provider->reloadPatch(*item, [&](bool, bool) { ++answers; });
    ASSERT_TRUE(test::waitFor([&] {
        std::lock_guard guard(lock);
        return static_cast<bool>(pendingAnswer);
    }));
    EXPECT_EQ(answers.load(), 0);
    provider.reset();
    QXSiteXMLInfo::FetchCompletion answer;
    {
        std::lock_guard guard(lock);
        answer = std::move(pendingAnswer);
    }
    answer(0, std::nullopt);
    EXPECT_TRUE(test::waitFor([&] { return answers.load() == 1; }));
    setQXSitePatchCentre(nullptr);
}

}  // namespace lunvex
