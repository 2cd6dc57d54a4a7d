// ctest-labels: unit
#include "app/site/plugins/SiteItemOnly.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <map>
#include <mutex>

#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/dispatch/DispatchQueue.h"

using lunvex::QXSiteXMLInfo;
using lunvex::SiteItemOnly;

namespace {
namespace site_item_only_test_detail {

class Member : public lunvex::DUZSitePlugProtocol {
public:
    Member(std::string name, std::int64_t type, std::string id) : name_(std::move(name)), type_(type), id_(std::move(id)) {}
    std::string plugName() const override { return name_; }
    std::int64_t plugType() const override { return type_; }
    void registerToPlug() override { ++registerCalls; }
    void unRegisterToPlug() override { ++unregisterCalls; }
    bool canUnRigesterFromPlug(bool force) override { return force; }
    void updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float>) override {
        ++docs;
        lastDoc = doc;
        lastHash = hash;
    }
    bool registered() const override { return registered_; }
    void setRegistered(bool r) override { registered_ = r; }
    std::int64_t registerState() const override { return 0; }
    void setRegisterState(std::int64_t) override {}
    std::optional<std::string> plugId() const override { return id_; }
    std::shared_ptr<QXSiteXMLInfo> plug() const override { return plug_.lock(); }
    void setPlug(const std::shared_ptr<QXSiteXMLInfo>& p) override { plug_ = p; }
    std::shared_ptr<SiteItemOnly> siteOnly() const override { return only_.lock(); }
    void setSiteOnly(const std::shared_ptr<SiteItemOnly>& s) override { only_ = s; }
    std::shared_ptr<lunvex::DUZSitePlugProtocol> siteItem() const override { return entry; }
    bool isEqualTo(const lunvex::DUZSitePlugProtocol& other) const override {
        return other.plugId() == id_ && other.plugName() == name_ && other.plugType() == type_;
    }

    std::shared_ptr<lunvex::DUZSitePlugProtocol> entry;
    int registerCalls = 0, unregisterCalls = 0, docs = 0;
    pf::xml::DocumentPtr lastDoc;
    std::optional<std::string> lastHash;

private:
    std::string name_;
    std::int64_t type_;
    std::string id_;
    bool registered_ = false;
    std::weak_ptr<QXSiteXMLInfo> plug_;
    std::weak_ptr<SiteItemOnly> only_;
};

using OnlyStore = lunvex::plug_test::LockedStore;

using OnlyResourcesScope = lunvex::plug_test::ResourcesScope;

// A web service that never answers until told to.
struct SilentServer {
    std::mutex m;
    std::vector<QXSiteXMLInfo::FetchCompletion> pending;
    QXSiteXMLInfo::ServerFetch fetch() {
        return [this](const std::string&, std::size_t, QXSiteXMLInfo::FetchCompletion done) {
            std::lock_guard lock(m);
            pending.push_back(std::move(done));
        };
    }
    bool asked() {
        std::lock_guard lock(m);
        return !pending.empty();
    }
    void answerAll() {
        std::vector<QXSiteXMLInfo::FetchCompletion> all;
        {
            std::lock_guard lock(m);
            all.swap(pending);
        }
        for (auto& done : all) done(404, std::nullopt);
    }
};

struct LoadOutcome {
    std::atomic<int> calls{0};
    std::atomic<bool> loaded{false};
    std::atomic<bool> onMain{false};
    SiteItemOnly::LoadBlock block() {
        return [this](const std::shared_ptr<SiteItemOnly>&, bool ok) {
            loaded = ok;
            onMain = pf::DispatchQueue::isMainThread();
            ++calls;
        };
    }
};

}  // namespace site_item_only_test_detail
}  // namespace

using namespace site_item_only_test_detail;

TEST(SiteItemOnly, GathersEntriesAndLoadedSitesOfItsSiteId) {
    auto plug = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, std::make_shared<OnlyStore>());
    auto only = std::make_shared<SiteItemOnly>("newslist", 1, "s1", std::nullopt);
    ASSERT_TRUE(plug->registerSite(only));
    EXPECT_EQ(only->plug(), plug);
    std::vector<std::int64_t> counts;
    // Replaces what the descriptor gave: this test watches the calls only.
    only->setPresentCountChanged([&](std::int64_t c) { counts.push_back(c); });

    auto entry = std::make_shared<Member>("newslist", 1, "s1");
    only->registerSiteItem(entry, nullptr);
    entry->setSiteOnly(nullptr);
    entry->setPlug(nullptr);
    only->registerSiteItem(entry, nullptr);  // listed: links repaired, not listed twice
    EXPECT_EQ(only->siteItemCount(), 1U);
    EXPECT_EQ(entry->registerCalls, 1);
    EXPECT_EQ(entry->siteOnly(), only);
    EXPECT_EQ(entry->plug(), plug);
    EXPECT_TRUE(entry->registered());

    auto site = std::make_shared<Member>("newslist", 1, "s1");
    site->entry = std::make_shared<Member>("newslist", 1, "s1");  // equal to entry, not the same object
    only->registerSiteItem(nullptr, site, 3);
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(only->presentCount(), 1);
    EXPECT_TRUE(only->isRegisterSite(site));
    EXPECT_EQ(only->siteForItem(entry), site);
    only->registerSiteItem(nullptr, site, 4);
    EXPECT_EQ(counts, std::vector<std::int64_t>{4});
    EXPECT_FALSE(only->canUnRigesterFromPlug(false));

    EXPECT_TRUE(only->unRegisterSiteItem(nullptr, site, 5));
    EXPECT_EQ(counts, (std::vector<std::int64_t>{4, 5}));
    EXPECT_FALSE(site->registered());
    EXPECT_FALSE(site->plug());
    EXPECT_EQ(site->unregisterCalls, 1);
    EXPECT_EQ(only->presentCount(), 0);

    // Not listed but pointing here: answers NO and only cuts the link.
    auto stray = std::make_shared<Member>("newslist", 1, "s1");
    stray->setSiteOnly(only);
    EXPECT_FALSE(only->unRegisterSiteItem(stray, nullptr));
    EXPECT_FALSE(stray->siteOnly());

    auto second = std::make_shared<Member>("newslist", 1, "s1");
    only->registerSiteItem(nullptr, second);
    only->unRegisterToPlug();
    EXPECT_TRUE(only->canUnRigesterFromPlug(false));
    for (const auto& m : {entry, second}) {
        EXPECT_FALSE(m->plug());
        EXPECT_FALSE(m->siteOnly());
        EXPECT_FALSE(m->registered());
        EXPECT_EQ(m->unregisterCalls, 1);
    }
    EXPECT_EQ(only->siteItemCount(), 0U);
    EXPECT_EQ(only->presentCount(), 0);
}

TEST(SiteItemOnly, NewDocumentsReachTheLoadedSitesUnlessTheHashIsHeld) {
    auto only = std::make_shared<SiteItemOnly>("newslist", 1, "s1", std::nullopt);
    auto site = std::make_shared<Member>("newslist", 1, "s1");
    only->registerSiteItem(nullptr, site);
    auto doc = lunvex::SiteXMLString(std::string("<site version=\"1\"><configure/></site>"));
    auto other = lunvex::SiteXMLString(std::string("<site version=\"2\"><configure/></site>"));
    ASSERT_TRUE(doc && other);

    only->updateDoc(doc, std::string("h1"), 1.0F);
    EXPECT_EQ(site->docs, 1);
    EXPECT_EQ(only->siteDocHash(), std::optional<std::string>("h1"));
    struct Case {
        const char* what;
        pf::xml::DocumentPtr doc;
        std::optional<std::string> hash;
        pf::xml::DocumentPtr held;
        int docs;
    } cases[] = {
        {"same hash, another document: nothing changes", other, std::string("h1"), doc, 1},
        {"same hash, no document: dropped, no site told", nullptr, std::string("h1"), nullptr, 1},
        {"no hash: stored and passed on", other, std::nullopt, other, 2},
        {"no hash again: stored and passed on again", doc, std::nullopt, doc, 3},
    };
    for (const auto& c : cases) {
        only->updateDoc(c.doc, c.hash, 2.0F);
        EXPECT_EQ(only->siteDoc(), c.held) << c.what;
        EXPECT_EQ(site->docs, c.docs) << c.what;
    }
    EXPECT_EQ(site->lastDoc, doc);
}

TEST(SiteItemOnly, LoadsTheDocumentAtOnceOrAfterTheUpdateCheck) {
    OnlyResourcesScope scope;
    auto store = std::make_shared<OnlyStore>();
    SilentServer server;

    // The plug-in holds its document: answered before the call returns.
    auto held = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
    ASSERT_EQ(held->runLocalStage(), 0);
    held->lateServerCheckDate = pf::Date::now();
    auto onlyHeld = std::make_shared<SiteItemOnly>("newslist", 1, "a", std::nullopt);
    ASSERT_TRUE(held->registerSite(onlyHeld));
    LoadOutcome now;
    onlyHeld->synLoadXMInfo(now.block());
    EXPECT_EQ(now.calls, 1);
    EXPECT_TRUE(now.loaded);
    EXPECT_EQ(onlyHeld->siteDocHash(), held->siteDocHash());

    // Nothing installed yet: the load waits for the check, which installs the shipped copy.
    auto fresh = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, std::make_shared<OnlyStore>());
    fresh->setServerFetch(server.fetch());
    auto onlyFresh = std::make_shared<SiteItemOnly>("newslist", 1, "b", std::nullopt);
    ASSERT_TRUE(fresh->registerSite(onlyFresh));
    LoadOutcome waited;
    onlyFresh->synLoadXMInfo(waited.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return waited.calls > 0; }, 20));
    EXPECT_TRUE(waited.loaded);
    EXPECT_FALSE(waited.onMain);
    EXPECT_TRUE(onlyFresh->siteDoc());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.asked(); }, 20));
    server.answerAll();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !fresh->isChecking(); }, 20));
    EXPECT_EQ(waited.calls, 1);
}

TEST(SiteItemOnly, AWaitingLoadEndsWhenCancelledOrOutOfTime) {
    OnlyResourcesScope scope;
    SilentServer server;
    // Not shipped: only the server could bring it, and the server keeps silent.
    auto plug = std::make_shared<QXSiteXMLInfo>("absent", 1, std::nullopt, std::make_shared<OnlyStore>());
    plug->setServerFetch(server.fetch());
    auto only = std::make_shared<SiteItemOnly>("absent", 1, "c", std::nullopt);
    ASSERT_TRUE(plug->registerSite(only));

    LoadOutcome cancelled;
    only->synLoadXMInfo(cancelled.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.asked(); }, 20));
    EXPECT_EQ(cancelled.calls, 0);
    only->cancelLoad();
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_FALSE(cancelled.loaded);

    // Another load while the check still runs: it waits, and gives up after its time.
    only->setNetLoadWaitSecondsForTesting(0.2);
    LoadOutcome timedOut;
    only->synLoadXMInfo(timedOut.block());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return timedOut.calls > 0; }, 20));
    EXPECT_FALSE(timedOut.loaded);

    server.answerAll();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !plug->isChecking(); }, 20));
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(timedOut.calls, 1);
}
