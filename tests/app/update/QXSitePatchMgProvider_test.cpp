// ctest-labels: unit
#include "app/update/QXSitePatchMgProvider.h"

#include <gtest/gtest.h>

#include <atomic>

#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/plugins/QXSitePatchMg.h"
#include "app/site/rules/DUZRequest.h"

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
        complete(entry, site, ok);
    }
    void asynUnRegisterSiteItem(const DUZSitePlugPtr&, const std::shared_ptr<QXSite>&) override {}
    std::atomic<int> loads{0};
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
}  // namespace lunvex
