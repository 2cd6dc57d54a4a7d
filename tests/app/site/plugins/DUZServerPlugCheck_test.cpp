// ctest-labels: unit
#include "app/site/plugins/DUZServerPlugCheck.h"

#include <gtest/gtest.h>

#include <map>

#include "PlugTestSupport.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"

using lunvex::DUZServerPlugCheck;
using lunvex::QXSiteXMLInfo;

namespace {
namespace server_plug_check_test_detail {

const std::string kRoot = "http://127.0.0.1:8124/rssappcommon/sites/browser/new/srv/";

std::string ruleText(const std::string& version, const std::string& body) {
    return "<site version=\"" + version + "\" xmlns:parsers=\"https://lunvex.app/ns/site-rules/parsers\">" + body + "</site>";
}
const std::string kRuleBody = "<parsers:topic><html><condition name=\"l\" xpath=\"//li\"/></html></parsers:topic>";

using ServerStore = lunvex::plug_test::SingleCopyStore;

// A fake web service: answers by URL, honouring the size limit as the real front does.
struct FakeServer {
    std::map<std::string, std::pair<std::int64_t, std::string>> files;
    std::vector<std::string> asked;
    QXSiteXMLInfo::ServerFetch fetch() {
        return [this](const std::string& url, std::size_t maxBytes, QXSiteXMLInfo::FetchCompletion done) {
            asked.push_back(url);
            auto it = files.find(url);
            if (it == files.end()) return done(404, pf::Data(std::string("missing")));
            if (it->second.second.size() > maxBytes) return done(0, std::nullopt);
            done(it->second.first, pf::Data(it->second.second));
        };
    }
};

using lunvex::plug_test::EngineRootScope;

}  // namespace server_plug_check_test_detail
}  // namespace

using namespace server_plug_check_test_detail;

TEST(DUZServerPlugCheck, OnlyTheEngineRootIsTrusted) {
    EngineRootScope scope;
    EXPECT_TRUE(DUZServerPlugCheck::allowedURL(kRoot + "site.xml"));
    for (const char* url : {"http://127.0.0.1:8125/rssappcommon/sites/browser/new/srv/site.xml",
                            "http://localhost:8124/rssappcommon/sites/browser/new/srv/site.xml",
                            "https://127.0.0.1:8124/rssappcommon/x", "http://127.0.0.1:8124/other/site.xml",
                            "http://127.0.0.1:8124/rssappcommon/../etc/site.xml", "not a url"})
        EXPECT_FALSE(DUZServerPlugCheck::allowedURL(url)) << url;
    // A plain-http root anywhere but the loopback host is not trusted.
    pf::UserDefaults::standard()->setObject(pf::Value(std::string("http://example.invalid")),
                                            lunvex::kQXWebStationBaseServerKey);
    EXPECT_FALSE(DUZServerPlugCheck::allowedURL("http://example.invalid/rssappcommon/sites/browser/new/a/site.xml"));
}

TEST(DUZServerPlugCheck, RuleFilesMustBeCompleteSiteDocuments) {
    struct Case {
        std::string text;
        std::int64_t code;
    } cases[] = {
        {ruleText("2", kRuleBody), 0},
        {ruleText("2", kRuleBody).substr(0, 60), -2},           // truncated
        {"<html><body>maintenance</body></html>", -2},           // not a site document
        {ruleText("2", "<configure/>"), -2},                      // nothing to run
        {ruleText("1.5", kRuleBody), -2},                          // older than its version file
        {std::string(5 * 1024 * 1024, ' ') + ruleText("2", kRuleBody), -1},  // 5 MB
    };
    for (const auto& c : cases) {
        auto r = DUZServerPlugCheck::checkRuleData(pf::Data(c.text), 2.0F, "site.xml");
        EXPECT_EQ(r.code, c.code) << c.text.substr(0, 80);
        EXPECT_EQ(r.doc != nullptr, c.code == 0);
    }
    EXPECT_FALSE(DUZServerPlugCheck::checkVersionData(pf::Data(std::string(70 * 1024, '1'))));
    EXPECT_FLOAT_EQ(*DUZServerPlugCheck::checkVersionData(pf::Data(std::string("2.5\n"))), 2.5F);
}

TEST(DUZServerPlugCheck, ServerStageInstallsOnlyCheckedNewerCopies) {
    EngineRootScope scope;
    auto store = std::make_shared<ServerStore>();
    auto info = std::make_shared<QXSiteXMLInfo>("srv", 1, std::nullopt, store);
    info->plugVersion = 1.0F;
    info->from = 1;
    FakeServer server;
    std::int64_t code = 99;
    auto run = [&] {
        code = 99;
        info->private_setupOrUpdateFromServer(true, true, server.fetch(), [&](bool, std::int64_t c) { code = c; });
        return code;
    };

    // 304: same copy, the check date moves, no rule file is fetched.
    server.files[kRoot + "version.xml"] = {304, ""};
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(info->lateServerCheckDate);
    EXPECT_EQ(server.asked.size(), 1U);
    auto checked = info->lateServerCheckDate;

    // A newer version whose rule file is refused keeps the installed copy and the date.
    server.files[kRoot + "version.xml"] = {200, "2.0"};
    for (const std::string& bad : {ruleText("2", kRuleBody).substr(0, 50), std::string("<html/>"),
                                   std::string(5 * 1024 * 1024, ' ') + ruleText("2", kRuleBody)}) {
        server.files[kRoot + "site.xml"] = {200, bad};
        EXPECT_LT(run(), 0);
        EXPECT_FLOAT_EQ(*info->plugVersion, 1.0F);
        EXPECT_FALSE(store->stored);
        EXPECT_EQ(info->lateServerCheckDate->secondsSince1970, checked->secondsSince1970);
    }
    server.files[kRoot + "site.xml"] = {404, "gone"};
    EXPECT_EQ(run(), -1);

    // A good newer copy installs and replaces the document and its hash.
    server.files[kRoot + "site.xml"] = {200, ruleText("2", kRuleBody)};
    EXPECT_EQ(run(), 0);
    EXPECT_FLOAT_EQ(*info->plugVersion, 2.0F);
    EXPECT_EQ(info->from, 2);
    EXPECT_TRUE(store->stored);
    EXPECT_TRUE(info->siteDoc());
    EXPECT_EQ(info->siteDocHash().value_or("").size(), 32U);
    EXPECT_TRUE(info->lateServerUpdateDate);
    EXPECT_FALSE(info->isCheckingFromServer());

    // Not forced and checked just now: not due.
    info->private_setupOrUpdateFromServer(true, false, server.fetch(), [&](bool, std::int64_t c) { code = c; });
    EXPECT_EQ(code, -200);
}

TEST(DUZServerPlugCheck, PendingServerFetchesAreCancelledAndDropped) {
    EngineRootScope scope;
    auto info = std::make_shared<QXSiteXMLInfo>("srv", 1, std::nullopt, std::make_shared<ServerStore>());
    info->plugVersion = 1.0F;
    // Holds each fetch until it is cancelled; a cancelled fetch answers without a body.
    struct HeldFetches {
        std::vector<QXSiteXMLInfo::FetchCompletion> held;
        int cancels = 0;
    };
    auto fetches = std::make_shared<HeldFetches>();
    QXSiteXMLInfo::ServerFetch hold = [fetches](const std::string&, std::size_t, QXSiteXMLInfo::FetchCompletion done) {
        fetches->held.push_back(done);
        std::size_t index = fetches->held.size() - 1;
        return QXSiteXMLInfo::FetchCancel([fetches, index] {
            ++fetches->cancels;
            auto answer = std::move(fetches->held[index]);
            if (answer) answer(0, std::nullopt);
        });
    };
    std::int64_t code = 99;
    info->private_setupOrUpdateFromServer(true, true, hold, [&](bool, std::int64_t c) { code = c; });
    ASSERT_EQ(fetches->held.size(), 1U);
    EXPECT_EQ(code, 99);
    EXPECT_TRUE(info->isCheckingFromServer());
    info->cancelDownloadXMLData();
    EXPECT_EQ(fetches->cancels, 1);
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(info->isCheckingFromServer());
    info->cancelDownloadXMLData();  // dropped: nothing is cancelled twice
    EXPECT_EQ(fetches->cancels, 1);

    // A fetch that answered is not kept; a cancelled check starts no fetch.
    FakeServer server;
    server.files[kRoot + "version.xml"] = {304, ""};
    info->private_setupOrUpdateFromServer(true, true, server.fetch(), [&](bool, std::int64_t c) { code = c; });
    EXPECT_EQ(code, 1);
    info->cancel();
    info->private_setupOrUpdateFromServer(true, true, server.fetch(), [&](bool, std::int64_t c) { code = c; });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(server.asked.size(), 1U);
}
