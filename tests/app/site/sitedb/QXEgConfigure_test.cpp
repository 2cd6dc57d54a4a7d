// ctest-labels: unit asan
// ctest-asan-options: detect_leaks=0
// (LeakSanitizer cannot stop the threads of the TLS backend that these tests load.)
#include "app/site/sitedb/QXEgConfigure.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackServer.h"
#include "SiteDbTestSupport.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Folders.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/sql/Database.h"
#include "foundation/url/URL.h"
#include "foundation/value/UUID.h"

using lunvex::QXEgConfigure;
using lunvex::test::LoopbackServer;
namespace fs = std::filesystem;

namespace {
namespace eg_configure_test_detail {

using lunvex::site_db_test::kSiteDbSchema;

std::string egtDir() {
    fs::path dir = fs::path(pf::folders::tmpDir()) / ("egc-" + pf::uuidString());
    fs::create_directories(dir);
    return dir.string();
}

std::string egtMakeDB(const std::string& path, double version) {
    fs::remove(path);
    auto db = pf::sql::Database::open(path);
    db->executeScript(kSiteDbSchema);
    db->execute("insert into version (site_ver) values (?)", {pf::Value(version)});
    db->execute("insert into Browser_Site (site_id, site_desc, site_host, site_parser, site_type, site_disable, site_keyword)"
                " values ('7', 'Example', 'http://www.example.com', 'ex', 1, 0, 'news')");
    db->execute("insert into FadeWordkeys (keys, level) values ('a|b|a', 0)");
    db->execute("insert into MIMETYPE_MAP (mimetype, extension) values ('text/plain', 'txt')");
    return path;
}

std::string egtZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, file] : entries) {
        zip_source_t* src = zip_source_file(za, file.c_str(), 0, -1);
        zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    return path;
}

std::string egtRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct egtNotes {
    std::atomic<int> reset{0}, will{0}, did{0};
    std::vector<pf::NotificationCenter::Token> tokens;
    egtNotes() {
        auto& nc = pf::NotificationCenter::defaultCenter();
        tokens.push_back(nc.addObserver(lunvex::kResetSiteDBFileNotification, nullptr, nullptr, [this](const pf::Notification&) { ++reset; }));
        tokens.push_back(nc.addObserver(lunvex::kSiteDBWillUpdateNotification, nullptr, nullptr, [this](const pf::Notification&) { ++will; }));
        tokens.push_back(nc.addObserver(lunvex::kSiteDBDidUpdateNotification, nullptr, nullptr, [this](const pf::Notification&) { ++did; }));
    }
    ~egtNotes() {
        for (auto t : tokens) pf::NotificationCenter::defaultCenter().removeObserver(t);
    }
};

// A configured database of version 12 in a fresh folder.
std::shared_ptr<QXEgConfigure> egtOpened(const std::string& dir) {
    egtMakeDB(dir + "/shipped.sqlite", 12);
    auto c = std::make_shared<QXEgConfigure>(QXEgConfigure::Paths{dir + "/shipped.sqlite", dir + "/sitesdb"});
    c->openDB();
    return c;
}

// Runs one server check on a worker while the main loop turns.
std::pair<bool, bool> egtCheck(const std::shared_ptr<QXEgConfigure>& c) {
    pf::UserDefaults::standard()->removeObjectForKey(lunvex::kSiteDBUpdateDefaultsKey);
    std::atomic<bool> done{false};
    std::pair<bool, bool> out{false, false};
    std::thread worker([&] {
        c->checkDBFromServer([&](bool received, bool skipped) { out = {received, skipped}; });
        done = true;
    });
    lunvex::test::waitFor([&] { return done.load(); }, 60);
    worker.join();
    return out;
}

struct egtService {
    LoopbackServer server;
    std::string version = "13";
    std::string zip;
    egtService() : server(LoopbackServer::TLS{lunvex::test::TestCertificates::shared().good.certificateFile,
                                              lunvex::test::TestCertificates::shared().good.keyFile}) {
        server.handle("/db/browser/version.txt", [this](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.body = version;
            return r;
        });
        server.handle("/db/browser/db.zip", [this](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.headers = {{"Content-Type", "application/zip"}};
            r.body = egtRead(zip);
            return r;
        });
    }
    QXEgConfigure::Service service() {
        return {server.url("/db/browser/version.txt"), server.url("/db/browser/db.zip"),
                lunvex::test::TestCertificates::shared().caFile};
    }
};

}  // namespace eg_configure_test_detail
}  // namespace

using namespace eg_configure_test_detail;

TEST(QXEgConfigure, FirstStartInstallsTheShippedCopy) {
    egtNotes notes;
    std::string dir = egtDir();
    auto c = egtOpened(dir);
    EXPECT_TRUE(c->isOpen());
    EXPECT_FLOAT_EQ(c->siteDBVersion(), 12);
    EXPECT_TRUE(fs::exists(dir + "/sitesdb/sites.sqlite"));
    EXPECT_EQ(notes.reset, 1);
    // A second opening finds the local copy current.
    auto again = std::make_shared<QXEgConfigure>(QXEgConfigure::Paths{dir + "/shipped.sqlite", dir + "/sitesdb"});
    EXPECT_TRUE(again->openDB());
    EXPECT_EQ(notes.reset, 1);
}

TEST(QXEgConfigure, AHigherVersionFromTheServiceReplacesTheCopyAndKeepsOwnRows) {
    std::string dir = egtDir();
    auto c = egtOpened(dir);
    ASSERT_TRUE(c->insertRss("http://feeds.test/a.xml", "A", "3", "icon"));
    egtService svc;
    svc.version = " 13.5 \n";
    svc.zip = egtZip(dir + "/up.zip", {{"readme.txt", egtMakeDB(dir + "/readme-src", 1)}, {"db/sites.sqlite", egtMakeDB(dir + "/v13", 13.5)}});
    c->setService(svc.service());
    egtNotes notes;
    auto [received, skipped] = egtCheck(c);
    EXPECT_TRUE(received);
    EXPECT_FALSE(skipped);
    EXPECT_FLOAT_EQ(c->siteDBVersion(), 13.5f);
    EXPECT_EQ(notes.will, 1);
    EXPECT_EQ(notes.did, 1);
    EXPECT_TRUE(c->latestUpdate());
    auto db = pf::sql::Database::open(c->localDBPath(), pf::sql::Database::Mode::ReadOnly);
    EXPECT_EQ(db->longForQuery("select count(*) from RSS_RSite where url=?", {pf::Value("http://feeds.test/a.xml")}), 1);
    pf::UserDefaults::standard()->removeObjectForKey(lunvex::kSiteDBUpdateDefaultsKey);
}

TEST(QXEgConfigure, RefusedCandidatesLeaveTheOldCopyOpen) {
    std::string dir = egtDir();
    std::string corrupt = dir + "/corrupt.sqlite";
    std::ofstream(corrupt) << "SQLite format 3" << std::string(5000, 'z');
    std::string missingTables = dir + "/partial.sqlite";
    {
        auto db = pf::sql::Database::open(missingTables);
        db->executeScript("create table version (site_ver real); insert into version values (20);");
    }
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const Case cases[] = {
        {"an entry named ../x.sqlite", {{"../x.sqlite", egtMakeDB(dir + "/v20a", 20)}}},
        {"a corrupt database", {{"sites.sqlite", corrupt}}},
        {"an equal version", {{"sites.sqlite", egtMakeDB(dir + "/v12", 12)}}},
        {"a database without the tables", {{"sites.sqlite", missingTables}}},
    };
    int n = 0;
    for (const auto& k : cases) {
        std::string caseDir = dir + "/case" + std::to_string(n++);
        fs::create_directories(caseDir);
        auto c = egtOpened(caseDir);
        egtService svc;
        svc.version = "20";
        svc.zip = egtZip(caseDir + "/up.zip", k.entries);
        c->setService(svc.service());
        egtNotes notes;
        egtCheck(c);
        EXPECT_TRUE(c->isOpen()) << k.what;
        EXPECT_FLOAT_EQ(c->siteDBVersion(), 12) << k.what;
        EXPECT_EQ(notes.will, 0) << k.what;
        EXPECT_TRUE(c->getSiteItemFromID("7")) << k.what;
    }
    EXPECT_FALSE(fs::exists(fs::path(pf::folders::tmpDir()) / "x.sqlite"));
}

TEST(QXEgConfigure, OnlyTheConfiguredServiceOverHttpsIsAsked) {
    std::string dir = egtDir();
    auto c = egtOpened(dir);
    LoopbackServer plain;
    plain.handle("/v", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "99";
        return r;
    });
    c->setService({plain.url("/v"), plain.url("/z"), ""});
    auto [received, skipped] = egtCheck(c);
    EXPECT_FALSE(received);
    EXPECT_TRUE(skipped);
    EXPECT_EQ(plain.hits("/v"), 0);
    // A service whose certificate is not trusted gives nothing.
    egtService svc;
    auto untrusted = svc.service();
    untrusted.trustedCertificatesFile.clear();
    c->setService(untrusted);
    EXPECT_FALSE(egtCheck(c).first);
    EXPECT_FLOAT_EQ(c->siteDBVersion(), 12);
    // The due test: a replacement yesterday asks again only after the interval.
    c->setLatestUpdate(pf::Date::now().addingSeconds(-86400));
    EXPECT_FALSE(c->isCheckDue());
    EXPECT_DOUBLE_EQ(c->checkInterval(), lunvex::kSiteDBDefaultCheckInterval);
    pf::UserDefaults::standard()->removeObjectForKey(lunvex::kSiteDBUpdateDefaultsKey);
}

TEST(QXEgConfigure, SiteForAURLIsFoundThroughHostCandidatesAndLearned) {
    std::string dir = egtDir();
    auto c = egtOpened(dir);
    auto url = pf::URL::parse("http://m.example.com/path/page.html");
    auto item = c->getSiteItemFromURL(*url);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->pname, "ex");
    auto learned = c->urlSiteMap("ex");
    EXPECT_NE(std::find(learned.begin(), learned.end(), "example.com"), learned.end());
    EXPECT_NE(std::find(learned.begin(), learned.end(), "http://m.example.com/path/page"), learned.end());
    // A later page under that key is answered from the list.
    auto same = c->getSiteItemFromURL(*pf::URL::parse("http://m.example.com/path/page.html?x=1"), item);
    EXPECT_EQ(same, item);
    EXPECT_FALSE(c->getSiteItemFromURL(*pf::URL::parse("ftp://m.example.com/path")));
    EXPECT_EQ(QXEgConfigure::hostCandidates("a.b.example.co.uk"),
              (std::vector<std::string>{"a.b.example.co.uk", "b.example.co.uk", "example.co.uk"}));

    // Outside text stays data.
    EXPECT_TRUE(c->getSiteWithKeyword("\"; drop table Browser_Site; --").empty());
    EXPECT_EQ(c->getSiteWithKeyword("news").size(), 1u);
    EXPECT_TRUE(c->getSiteFromTable("Browser_Site; drop table version")->empty());
    EXPECT_EQ(c->fadeTitleWordkeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c->queryPathExtensionFromMIMEType("text/plain"), "txt");
    EXPECT_FLOAT_EQ(c->siteDBVersion(), 12);
}
