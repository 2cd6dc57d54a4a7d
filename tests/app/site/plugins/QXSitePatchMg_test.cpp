// ctest-labels: unit concurrency
#include "app/site/plugins/QXSitePatchMg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"
#include "foundation/crypto/Digest.h"

using lunvex::QXSitePatchMg;

namespace {
namespace qx_site_patch_mg_test {

class Entry : public lunvex::DUZSitePlugProtocol {
public:
    Entry(std::string patch, std::int64_t type, std::string sid, std::optional<std::string> name)
        : patch(std::move(patch)), type(type), sid(std::move(sid)), name(std::move(name)) {}
    std::string plugName() const override { return patch; }
    std::int64_t plugType() const override { return type; }
    bool canUnRigesterFromPlug(bool force) override { return force; }
    void updateDoc(pf::xml::DocumentPtr, std::optional<std::string>, std::optional<float>) override {}
    bool registered() const override { return false; }
    void setRegistered(bool) override {}
    std::int64_t registerState() const override { return 0; }
    void setRegisterState(std::int64_t) override {}
    std::optional<std::string> plugId() const override { return sid; }
    std::shared_ptr<lunvex::QXSiteXMLInfo> plug() const override { return descriptor; }
    void setPlug(const std::shared_ptr<lunvex::QXSiteXMLInfo>& p) override { descriptor = p; }
    std::shared_ptr<lunvex::SiteItemOnly> siteOnly() const override { return nullptr; }
    void setSiteOnly(const std::shared_ptr<lunvex::SiteItemOnly>&) override {}

    std::string patch;
    std::int64_t type;
    std::string sid;
    std::optional<std::string> name;
    std::shared_ptr<lunvex::QXSiteXMLInfo> descriptor;
};

// A centre whose loads succeed or fail on demand and may be held open.
class FakeCentre : public lunvex::QXSitePatchCentre {
public:
    lunvex::DUZSitePlugPtr patchEntry(const std::string& patch, const std::optional<std::string>& name,
                                      const std::optional<std::string>& siteId, bool user) override {
        const std::int64_t type = user ? 21 : 20;
        auto e = std::make_shared<Entry>(patch, type, siteId.value_or("own-" + patch),
                                         user ? std::nullopt : (name ? name : std::optional<std::string>(patch)));
        e->descriptor = descriptor;
        return e;
    }
    void synSiteWithSiteItem(const lunvex::DUZSitePlugPtr& entry,
                             const std::function<void(const std::shared_ptr<lunvex::QXSite>&)>&,
                             const SiteComplete& complete) override {
        ++loads;
        {
            std::unique_lock lock(m);
            entered = true;
            cv.notify_all();
            cv.wait(lock, [&] { return !hold; });
        }
        std::shared_ptr<lunvex::QXSite> site;
        if (succeed) {
            if (entry->plugType() == 21)
                site = std::make_shared<lunvex::QXSiteUserPatch>();
            else
                site = std::make_shared<lunvex::QXSitePatch>();
        }
        kept = complete(entry, site, succeed.load());
    }
    void asynUnRegisterSiteItem(const lunvex::DUZSitePlugPtr& entry,
                                const std::shared_ptr<lunvex::QXSite>& site) override {
        if (entry && site) ++unregisters;
    }
    void release() {
        std::lock_guard lock(m);
        hold = false;
        cv.notify_all();
    }
    void waitEntered() {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return entered; });
    }

    std::atomic<bool> succeed{true};
    std::atomic<int> loads{0}, unregisters{0};
    std::atomic<bool> kept{false};
    std::shared_ptr<lunvex::QXSiteXMLInfo> descriptor;
    std::mutex m;
    std::condition_variable cv;
    bool hold = false, entered = false;
};

struct CentreScope {
    std::shared_ptr<FakeCentre> centre = std::make_shared<FakeCentre>();
    CentreScope() { lunvex::setQXSitePatchCentre(centre); }
    ~CentreScope() { lunvex::setQXSitePatchCentre(nullptr); }
};

std::string patchMd5(const std::string& text) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text)));
}

}  // namespace qx_site_patch_mg_test
}  // namespace

using namespace qx_site_patch_mg_test;

TEST(QXSitePatchMg, EntriesOfBothPatchKinds) {
    CentreScope scope;

    auto site = QXSitePatchMg::initWithPatch("weather", std::string("Weather"), std::string("x"), false, nullptr);
    auto entry = std::dynamic_pointer_cast<Entry>(site->item());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, 20);
    // A one-character site id keeps the entry's own.
    EXPECT_EQ(entry->sid, "own-weather");
    EXPECT_EQ(entry->name, "Weather");
    EXPECT_TRUE(site->isPatch());
    EXPECT_FALSE(site->isUserPatch());
    EXPECT_EQ(site->patch(), "weather");
    EXPECT_EQ(site->siteLoadState(), 1);
    EXPECT_EQ(site->site()->className(), "QXSitePatch");
    EXPECT_TRUE(scope.centre->kept);

    auto own = QXSitePatchMg::initWithPatch("weather", std::string("Weather"), std::string("sid-77"), false, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Entry>(own->item())->sid, "sid-77");

    auto user = QXSitePatchMg::initWithUserPatch("mine", nullptr);
    auto userEntry = std::dynamic_pointer_cast<Entry>(user->item());
    EXPECT_EQ(userEntry->type, 21);
    EXPECT_EQ(userEntry->name, std::nullopt);
    EXPECT_TRUE(user->isUserPatch());
    EXPECT_EQ(user->site()->className(), "QXSiteUserPatch");

    // Releasing a manager with a loaded site unregisters it.
    const int before = scope.centre->unregisters;
    user.reset();
    EXPECT_EQ(scope.centre->unregisters, before + 1);
}

TEST(QXSitePatchMg, ReadinessLoadsOnceAndRetriesAfterAFailure) {
    CentreScope scope;
    scope.centre->succeed = false;
    std::vector<bool> loaded;
    auto mg = QXSitePatchMg::initWithPatch(
        "news", [&](const std::shared_ptr<QXSitePatchMg>&, bool ok) { loaded.push_back(ok); });
    EXPECT_EQ(loaded, std::vector<bool>{false});
    EXPECT_EQ(mg->siteLoadState(), -1);
    EXPECT_FALSE(mg->site());

    // After a failed load the next check loads again.
    scope.centre->succeed = true;
    std::optional<std::pair<bool, bool>> report;
    mg->checkPatch([&](bool loading, bool ready) { report = std::make_pair(loading, ready); });
    EXPECT_EQ(report, std::make_pair(false, true));
    EXPECT_EQ(scope.centre->loads, 2);
    EXPECT_EQ(mg->siteLoadState(), 1);
    // Loaded: answered without loading.
    mg->checkPatch([&](bool loading, bool ready) { report = std::make_pair(loading, ready); });
    EXPECT_EQ(report, std::make_pair(false, true));
    EXPECT_EQ(scope.centre->loads, 2);

    // Without a centre a load fails and reports.
    lunvex::setQXSitePatchCentre(nullptr);
    bool answered = false, ok = true;
    auto orphan = QXSitePatchMg::initWithPatch("news", [&](const std::shared_ptr<QXSitePatchMg>&, bool r) {
        answered = true;
        ok = r;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
    EXPECT_EQ(orphan->siteLoadState(), -1);
}

TEST(QXSitePatchMg, ACheckWhileAnotherThreadLoadsReportsLoading) {
    CentreScope scope;
    scope.centre->succeed = false;
    auto mg = QXSitePatchMg::initWithPatch("slow", nullptr);
    scope.centre->succeed = true;
    {
        std::lock_guard lock(scope.centre->m);
        scope.centre->hold = true;
        scope.centre->entered = false;
    }
    std::optional<std::pair<bool, bool>> first;
    std::thread loader(
        [&] { mg->checkPatch([&](bool loading, bool ready) { first = std::make_pair(loading, ready); }); });
    scope.centre->waitEntered();
    std::optional<std::pair<bool, bool>> during;
    mg->checkPatch([&](bool loading, bool ready) { during = std::make_pair(loading, ready); });
    EXPECT_EQ(during, std::make_pair(true, false));
    scope.centre->release();
    loader.join();
    EXPECT_EQ(first, std::make_pair(false, true));
    EXPECT_EQ(scope.centre->loads, 2);
}

TEST(QXSitePatchMg, UpdateAsksTheDescriptorOrReportsNothing) {
    CentreScope scope;
    auto none = QXSitePatchMg::initWithUserPatch("nodesc", nullptr);
    std::optional<std::pair<bool, bool>> report;
    none->updatePatch([&](bool loading, bool ready) { report = std::make_pair(loading, ready); });
    EXPECT_EQ(report, std::make_pair(false, false));

    const std::string text =
        "<site version=\"1\" xmlns:parsers=\"https://lunvex.app/ns/site-rules/parsers\"><parsers:topic><html>"
        "<condition name=\"list\" xpath=\"//li\"/></html></parsers:topic></site>";
    ASSERT_TRUE(lunvex::DUZUtils::saveAppDocLocalPatchParser(pf::Data(text), std::string("patched")));
    auto store = std::make_shared<lunvex::plug_test::LockedStore>();
    scope.centre->descriptor = std::make_shared<lunvex::QXSiteXMLInfo>("patched", 21, std::nullopt, store);
    auto mg = QXSitePatchMg::initWithUserPatch("patched", nullptr);
    std::mutex m;
    std::vector<std::pair<bool, bool>> reports;
    mg->updatePatch([&](bool loading, bool ready) {
        std::lock_guard lock(m);
        reports.emplace_back(loading, ready);
    });
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            std::lock_guard lock(m);
            return !reports.empty();
        },
        20));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !scope.centre->descriptor->isChecking(); }, 20));
    std::lock_guard lock(m);
    EXPECT_EQ(reports.back(), std::make_pair(false, true));
}

TEST(QXSitePatchMg, TheCentresPatchEntriesAreSiteItemsWithTheirPatchIds) {
    lunvex::DUZCenterPatchCentre centre;
    auto site = std::dynamic_pointer_cast<lunvex::SiteItem>(
        centre.patchEntry("weather", std::string("Weather"), std::nullopt, false));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->stype, 20);
    EXPECT_EQ(site->sid, patchMd5("patch:20:weather"));
    EXPECT_EQ(site->pname, "weather");
    EXPECT_EQ(site->name, "Weather");
    auto user =
        std::dynamic_pointer_cast<lunvex::SiteItem>(centre.patchEntry("mine", std::nullopt, std::nullopt, true));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->stype, 21);
    EXPECT_EQ(user->sid, patchMd5("userPatch:21:mine"));
    auto own = std::dynamic_pointer_cast<lunvex::SiteItem>(
        centre.patchEntry("weather", std::nullopt, std::string("sid-9"), false));
    EXPECT_EQ(own->sid, "sid-9");
    // Loaded sites of the patch kinds are the patch classes, which never load their object rules.
    auto made = lunvex::DUZCenter::shared().getNewSiteFromSiteItem(site);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "QXSitePatch");
    EXPECT_FALSE(made->registerShouldLoadRules());
    EXPECT_EQ(lunvex::DUZCenter::shared().getNewSiteFromSiteItem(user)->className(), "QXSiteUserPatch");
}
