// ctest-labels: unit
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>

#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "foundation/notification/NotificationCenter.h"

using lunvex::QXSiteXMLInfo;

namespace {
namespace site_xml_info_sites_test_detail {

class SitesStore : public lunvex::DUZPlugStore {
public:
    std::map<std::string, pf::Data> data;
    int reads = 0;
    bool siteXMLInfoDataExistCache(const QXSiteXMLInfo& info) override { return data.count(info.name) > 0; }
    bool setDataToCache(const pf::Data& bytes, const QXSiteXMLInfo& info) override {
        if (bytes.empty()) data.erase(info.name);
        else data[info.name] = bytes;
        return true;
    }
    void saveSiteXMLInfoToCache(const QXSiteXMLInfo&) override {}
    void siteXMLInfoDataValid(const QXSiteXMLInfo& info, bool, DataBlock block) override {
        ++reads;
        auto it = data.find(info.name);
        block(it == data.end() ? std::nullopt : std::optional<pf::Data>(it->second));
    }
};

class FakeSite : public lunvex::DUZSiteOnlyPlugProtocol {
public:
    FakeSite(std::string name, std::int64_t type, std::optional<std::string> id)
        : name_(std::move(name)), type_(type), id_(std::move(id)) {}
    std::string plugName() const override { return name_; }
    std::int64_t plugType() const override { return type_; }
    void registerToPlug() override { ++registerCalls; }
    void unRegisterToPlug() override { ++unregisterCalls; }
    bool canUnRigesterFromPlug(bool force) override { return force; }
    void updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float>) override {
        lastDoc = doc;
        lastHash = hash;
        ++docs;
    }
    bool registered() const override { return registered_; }
    void setRegistered(bool r) override { registered_ = r; }
    std::int64_t registerState() const override { return state_; }
    void setRegisterState(std::int64_t s) override { state_ = s; }
    std::optional<std::string> plugId() const override { return id_; }
    std::shared_ptr<QXSiteXMLInfo> plug() const override { return plug_.lock(); }
    void setPlug(const std::shared_ptr<QXSiteXMLInfo>& p) override { plug_ = p; }
    std::optional<std::int64_t> presentCount() const override { return present; }
    void setPresentCountChanged(PresentCountChanged block) override { changed_ = std::move(block); }

    // Sets the count and reports it the way a plug-bound site does.
    void setPresent(std::int64_t count) {
        present = count;
        if (changed_) changed_(count);
    }

    std::int64_t present = 0;
    int registerCalls = 0, unregisterCalls = 0, docs = 0;
    pf::xml::DocumentPtr lastDoc;
    std::optional<std::string> lastHash;

private:
    std::string name_;
    std::int64_t type_;
    std::optional<std::string> id_;
    bool registered_ = false;
    std::int64_t state_ = 0;
    std::weak_ptr<QXSiteXMLInfo> plug_;
    PresentCountChanged changed_;
};

using SitesResourcesScope = lunvex::plug_test::ResourcesScope;

struct LoadResult {
    bool called = false;
    bool loaded = false;
};

LoadResult synLoad(QXSiteXMLInfo& info) {
    LoadResult r;
    info.synLoadXMInfo([&](const std::shared_ptr<QXSiteXMLInfo>&, bool loaded) { r = {true, loaded}; });
    return r;
}

// The shipped news plug-in, installed into the store, with its server check not due.
std::shared_ptr<QXSiteXMLInfo> installedNews(const std::shared_ptr<SitesStore>& store) {
    auto info = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
    EXPECT_EQ(info->runLocalStage(), 0);
    info->lateServerCheckDate = pf::Date::now();
    return info;
}

}  // namespace site_xml_info_sites_test_detail
}  // namespace

using namespace site_xml_info_sites_test_detail;

TEST(QXSiteXMLInfoSites, RegistersOnlySitesOfItsOwnPlugIn) {
    auto info = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, std::make_shared<SitesStore>());
    struct Case {
        const char* what;
        std::shared_ptr<FakeSite> site;
    } refused[] = {
        {"other type", std::make_shared<FakeSite>("newslist", 0, "s1")},
        {"other name", std::make_shared<FakeSite>("forum", 1, "s1")},
        {"no plug id", std::make_shared<FakeSite>("newslist", 1, std::nullopt)},
        {"registering", std::make_shared<FakeSite>("newslist", 1, "s1")},
    };
    refused[3].site->setRegisterState(1);
    for (const auto& c : refused) {
        EXPECT_FALSE(info->registerSite(c.site)) << c.what;
        EXPECT_FALSE(c.site->registered()) << c.what;
        EXPECT_FALSE(c.site->plug()) << c.what;
    }
    EXPECT_EQ(info->registeredCount(), 0U);
    EXPECT_TRUE(info->canUnRigesterFromPlug(false));
    EXPECT_FALSE(info->unRegisterSite(refused[0].site));

    auto first = std::make_shared<FakeSite>("newslist", 1, "s1");
    auto later = std::make_shared<FakeSite>("newslist", 1, "s1");
    ASSERT_TRUE(info->registerSite(first));
    EXPECT_TRUE(first->registered());
    EXPECT_EQ(first->plug(), info);
    EXPECT_EQ(first->registerCalls, 1);
    EXPECT_EQ(first->registerState(), 0);
    ASSERT_TRUE(info->registerSite(later));
    EXPECT_EQ(info->registeredCount(), 1U);
    EXPECT_EQ(info->getSiteItemOnlyWithIdentifier(std::string("s1"), "newslist", 1), later);
    EXPECT_EQ(info->getSiteItemOnlyWithIdentifier(std::string("s1"), "newslist", 0), nullptr);
    EXPECT_EQ(info->getSiteItemOnlyWithIdentifier(std::nullopt, "newslist", 1), nullptr);
    EXPECT_TRUE(info->isRegisterMap(first));
    EXPECT_FALSE(info->canUnRigesterFromPlug(false));
    EXPECT_TRUE(info->canUnRigesterFromPlug(true));

    EXPECT_TRUE(info->unRegisterSite(later));
    EXPECT_FALSE(later->registered());
    EXPECT_FALSE(later->plug());
    EXPECT_EQ(later->unregisterCalls, 1);
    EXPECT_FALSE(info->unRegisterSite(later));
    EXPECT_EQ(info->registeredCount(), 0U);
}

TEST(QXSiteXMLInfoSites, LoadsFromTheCacheWhileSitesArePresentAndDropsTheDocumentAfter) {
    SitesResourcesScope scope;
    auto store = std::make_shared<SitesStore>();
    auto info = installedNews(store);
    ASSERT_TRUE(info->siteDoc());
    const auto installedHash = info->siteDocHash();

    auto site = std::make_shared<FakeSite>("newslist", 1, "s1");
    ASSERT_TRUE(info->registerSite(site));
    // Nobody present: the document goes, the change says so, the cache must be read again.
    std::vector<std::string> docs;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        lunvex::kQXSiteParserChangedNotification, info, nullptr,
        [&](const pf::Notification& n) { docs.push_back(n.userInfo.get("doc").isString() ? "null" : "doc"); });
    site->setPresent(0);
    EXPECT_FALSE(info->siteDoc());
    EXPECT_FALSE(info->cacheLoaded());
    EXPECT_EQ(site->lastDoc, nullptr);

    site->present = 1;
    auto load = synLoad(*info);
    EXPECT_TRUE(load.called);
    EXPECT_TRUE(load.loaded);
    EXPECT_TRUE(info->cacheLoaded());
    EXPECT_EQ(store->reads, 1);
    EXPECT_EQ(info->siteDocHash(), installedHash);
    EXPECT_EQ(site->lastDoc, info->siteDoc());
    EXPECT_EQ(site->lastHash, installedHash);
    // Loaded once: answered from memory.
    EXPECT_TRUE(synLoad(*info).loaded);
    EXPECT_EQ(store->reads, 1);
    // A presence change that leaves a site present keeps the document.
    site->setPresent(2);
    EXPECT_TRUE(info->siteDoc());

    // The last present site leaves.
    site->present = 0;
    EXPECT_TRUE(info->unRegisterSite(site));
    EXPECT_FALSE(info->siteDoc());
    EXPECT_TRUE(synLoad(*info).loaded);
    EXPECT_EQ(store->reads, 2);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(docs, (std::vector<std::string>{"null", "doc", "null", "doc"}));
}

TEST(QXSiteXMLInfoSites, ReleasingAllSitesEmptiesTheMapAndDropsTheDocument) {
    SitesResourcesScope scope;
    auto store = std::make_shared<SitesStore>();
    auto info = installedNews(store);
    std::vector<std::shared_ptr<FakeSite>> sites;
    for (const char* id : {"a", "b", "c"}) {
        sites.push_back(std::make_shared<FakeSite>("newslist", 1, id));
        sites.back()->present = 1;
        ASSERT_TRUE(info->registerSite(sites.back()));
    }
    EXPECT_EQ(info->presentCount(), 3);
    info->unRegisterToPlug();
    EXPECT_EQ(info->registeredCount(), 0U);
    EXPECT_FALSE(info->siteDoc());
    for (const auto& s : sites) {
        EXPECT_FALSE(s->registered());
        EXPECT_FALSE(s->plug());
        EXPECT_EQ(s->unregisterCalls, 1);
    }
    // A descriptor that goes away releases what is still registered.
    auto kept = std::make_shared<FakeSite>("newslist", 1, "d");
    {
        auto shortLived = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
        ASSERT_TRUE(shortLived->registerSite(kept));
    }
    EXPECT_FALSE(kept->registered());
    EXPECT_EQ(kept->unregisterCalls, 1);
}

TEST(QXSiteXMLInfoSites, LoadsWithoutDataOrWithDamagedDataAnswerNo) {
    SitesResourcesScope scope;
    auto store = std::make_shared<SitesStore>();
    auto empty = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
    auto none = synLoad(*empty);
    EXPECT_TRUE(none.called);
    EXPECT_FALSE(none.loaded);
    EXPECT_FALSE(empty->siteDoc());
    EXPECT_FALSE(empty->cacheLoaded());

    store->data["broken"] = pf::Data(std::string("<site version=\"1\">\n<a b=></a>\n</site>"));
    auto broken = std::make_shared<QXSiteXMLInfo>("broken", 1, std::nullopt, store);
    broken->lateServerCheckDate = pf::Date::now();
    auto damaged = synLoad(*broken);
    EXPECT_TRUE(damaged.called);
    EXPECT_FALSE(damaged.loaded);
    EXPECT_TRUE(broken->cacheLoaded());
    ASSERT_TRUE(broken->lastDocumentError());
    EXPECT_EQ(broken->lastDocumentError()->userInfo.get("plugName").asString(), "broken");
}

TEST(QXSiteXMLInfoSites, TheFirstLoadAfterANewerShippedCopyInstallsItInsteadOfTheCache) {
    SitesResourcesScope scope;
    auto store = std::make_shared<SitesStore>();
    const std::string old = "<site version=\"1.0\"><parsers:topic xmlns:parsers=\"https://lunvex.app/ns/site-rules/parsers\">"
                            "<html><condition name=\"list\" xpath=\"//li\"/></html></parsers:topic></site>";
    store->data["newslist"] = pf::Data(old);
    auto info = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
    info->plugVersion = 1.0F;  // the shipped copy is 1.2
    info->lateServerCheckDate = pf::Date::now();
    ASSERT_TRUE(info->appBundleUpdated());
    auto load = synLoad(*info);
    EXPECT_TRUE(load.loaded);
    EXPECT_EQ(store->reads, 0);
    EXPECT_FLOAT_EQ(info->plugVersion.value_or(0), 1.2F);
    EXPECT_NE(std::string(store->data["newslist"].begin(), store->data["newslist"].end()), old);
    EXPECT_EQ(info->currentSiteDocVersion(), std::optional<std::string>("1.2"));
}
