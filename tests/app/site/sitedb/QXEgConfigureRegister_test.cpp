// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "SiteDbTestSupport.h"
#include "TestSupport.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/Folders.h"
#include "foundation/sql/Database.h"
#include "foundation/url/URL.h"
#include "foundation/value/UUID.h"

namespace {
namespace eg_configure_register_test_detail {

using lunvex::QXEgConfigure;
namespace fs = std::filesystem;

struct Registered {
    std::mutex lock;
    std::atomic<bool> done{false};
    bool calls = false, onMain = true, siteDone = true;
    std::shared_ptr<lunvex::SiteItem> item;
    std::shared_ptr<lunvex::DUZSitePlugProtocol> site;
};

struct RegisterSite : ::testing::Test {
    std::shared_ptr<QXEgConfigure> configure;
    void SetUp() override {
        fs::path dir = fs::path(pf::folders::tmpDir()) / ("egr-" + pf::uuidString());
        fs::create_directories(dir);
        const std::string shipped = (dir / "shipped.sqlite").string();
        {
            auto db = pf::sql::Database::open(shipped);
            db->executeScript(lunvex::site_db_test::kSiteDbSchema);
            db->execute("insert into version (site_ver) values (3)");
            db->execute("insert into Browser_Site (site_id, site_desc, site_host, site_parser, site_type, site_disable)"
                        " values ('7', 'Example', 'http://www.example.com', 'ex', 1, 0)");
        }
        configure = std::make_shared<QXEgConfigure>(QXEgConfigure::Paths{shipped, (dir / "sitesdb").string()});
        ASSERT_TRUE(configure->openDB());
    }
    // Starts a registration from the main thread and waits for its completion.
    std::shared_ptr<Registered> registerURL(const std::string& text) {
        auto out = std::make_shared<Registered>();
        configure->asynRegisterSite(*pf::URL::parse(text), [out](const std::shared_ptr<lunvex::SiteItem>& item,
                                                                 const std::shared_ptr<lunvex::DUZSitePlugProtocol>& site,
                                                                 bool siteDone) {
            std::lock_guard g(out->lock);
            out->calls = true;
            out->onMain = pf::DispatchQueue::isMainThread();
            out->item = item;
            out->site = site;
            out->siteDone = siteDone;
            out->done = true;
        });
        EXPECT_TRUE(lunvex::test::waitFor([&] { return out->done.load(); }, 20));
        return out;
    }
};

TEST_F(RegisterSite, AKnownSiteIsHandedOverOffTheMainThread) {
    ASSERT_TRUE(pf::DispatchQueue::isMainThread());
    auto r = registerURL("http://m.example.com/news/1.html");
    std::lock_guard g(r->lock);
    ASSERT_TRUE(r->item);
    EXPECT_EQ(r->item->pname, "ex");
    EXPECT_EQ(r->item->sid, "7");
    EXPECT_EQ(r->item->name, "Example");
    EXPECT_FALSE(r->onMain);
    // No corresponding site was given, so none comes back.
    EXPECT_FALSE(r->site);
    EXPECT_FALSE(r->siteDone);
}

TEST_F(RegisterSite, AnUnknownAddressAnswersNothing) {
    for (const char* text : {"http://unknown.test/page", "ftp://www.example.com/file"}) {
        SCOPED_TRACE(text);
        auto r = registerURL(text);
        std::lock_guard g(r->lock);
        EXPECT_TRUE(r->calls);
        EXPECT_FALSE(r->item);
        EXPECT_FALSE(r->site);
        EXPECT_FALSE(r->siteDone);
        EXPECT_FALSE(r->onMain);
    }
}

}  // namespace eg_configure_register_test_detail
}  // namespace
