// ctest-labels: unit
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"

using lunvex::QXSiteXMLInfo;

namespace {
namespace site_xml_info_check_test_detail {

using CheckStore = lunvex::plug_test::LockedStore;

// Answers the version file with the given text, counting what is asked.
struct VersionServer {
    std::string version = "1.2";
    std::atomic<int> asked{0};
    QXSiteXMLInfo::ServerFetch fetch() {
        return [this](const std::string& url, std::size_t, QXSiteXMLInfo::FetchCompletion done) {
            ++asked;
            if (url.size() > 11 && url.compare(url.size() - 11, 11, "version.xml") == 0) return done(200, pf::Data(version));
            done(404, pf::Data(std::string("missing")));
        };
    }
};

// The plug-in fixtures as resources and the engine root on loopback.
struct CheckScope {
    lunvex::plug_test::ResourcesScope resources;
    lunvex::plug_test::EngineRootScope root;
};

struct Reports {
    std::mutex m;
    std::vector<std::pair<bool, bool>> calls;
    std::vector<std::int64_t> states;
    void add(bool ok, bool finished) {
        std::lock_guard lock(m);
        calls.emplace_back(ok, finished);
    }
    bool finished() {
        std::lock_guard lock(m);
        return !calls.empty() && calls.back().second;
    }
};

}  // namespace site_xml_info_check_test_detail
}  // namespace

using namespace site_xml_info_check_test_detail;

TEST(QXSiteXMLInfoCheck, AFirstStartInstallsTheShippedCopyThenAsksTheServer) {
    CheckScope scope;
    auto store = std::make_shared<CheckStore>();
    VersionServer server;
    auto info = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
    info->setServerFetch(server.fetch());
    Reports reports;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        lunvex::kQXSiteParserSetupStateNotification, info, nullptr, [&](const pf::Notification& n) {
            std::lock_guard lock(reports.m);
            reports.states.push_back(n.userInfo.get("value").integerValue());
        });
    ASSERT_TRUE(info->shouldCheck());
    info->backgroundCheckSiteInfo(true, false, [&](bool ok, bool finished) { reports.add(ok, finished); });
    // A second check while one runs starts nothing and answers at once.
    std::optional<std::pair<bool, bool>> second;
    info->checkSiteInfo([&](const std::shared_ptr<QXSiteXMLInfo>&, bool ok, bool finished) { second = {ok, finished}; });
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, std::make_pair(false, true));

    ASSERT_TRUE(lunvex::test::waitFor([&] { return reports.finished(); }, 20));
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    std::lock_guard lock(reports.m);
    // Installed from the bundle (intermediate), then the same version on the server (final).
    EXPECT_EQ(reports.calls, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_EQ(reports.states, (std::vector<std::int64_t>{1, 2, 0}));
    EXPECT_EQ(server.asked, 1);
    EXPECT_EQ(info->from, 1);
    EXPECT_TRUE(info->siteDoc());
    EXPECT_FLOAT_EQ(info->serverVersion.value_or(0), 1.2F);
    EXPECT_TRUE(info->lateServerCheckDate);
    EXPECT_FALSE(info->isChecking());
    EXPECT_GE(store->saves, 2);
    // Nothing is due any more.
    EXPECT_FALSE(info->shouldCheck());
}

TEST(QXSiteXMLInfoCheck, AUserPatchNeverReachesTheServerAndActiveReportsItsDocumentOnce) {
    CheckScope scope;
    auto store = std::make_shared<CheckStore>();
    VersionServer server;
    const std::string text =
        "<site version=\"1\" xmlns:parsers=\"https://lunvex.app/ns/site-rules/parsers\"><parsers:topic><html>"
        "<condition name=\"list\" xpath=\"//li\"/></html></parsers:topic></site>";
    ASSERT_TRUE(lunvex::DUZUtils::saveAppDocLocalPatchParser(pf::Data(text), std::string("checked")));
    auto info = std::make_shared<QXSiteXMLInfo>("checked", 21, std::nullopt, store);
    info->setServerFetch(server.fetch());
    std::mutex m;
    std::vector<bool> active;
    info->active([&](const std::shared_ptr<QXSiteXMLInfo>& i, bool loaded) {
        std::lock_guard lock(m);
        EXPECT_EQ(i, info);
        active.push_back(loaded);
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return info->loadStatus() == 0 && !info->isChecking(); }, 20));
    {
        std::lock_guard lock(m);
        EXPECT_EQ(active, std::vector<bool>{true});
    }
    EXPECT_EQ(server.asked, 0);
    EXPECT_FLOAT_EQ(info->plugVersion.value_or(0), 2.0F);
    EXPECT_TRUE(info->siteDoc());
    // With the document held, active answers at once.
    bool again = false;
    info->active([&](const std::shared_ptr<QXSiteXMLInfo>&, bool loaded) { again = loaded; });
    EXPECT_TRUE(again);
}

TEST(QXSiteXMLInfoCheck, AFetchMadeAsItsOwnerCancelsIsStoppedOnceItExists) {
    CheckScope scope;
    auto store = std::make_shared<CheckStore>();
    auto info = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, store);
    std::atomic<bool> stopped{false};
    QXSiteXMLInfo::FetchCompletion answer;  // the request's, held here: its cancel must not own it
    QXSiteXMLInfo* owner = info.get();
    // The owner ends while the request is being made: there is nothing yet
    // to stop. The request answers only once it is stopped.
    info->setServerFetch([owner, &stopped, &answer](const std::string&, std::size_t, QXSiteXMLInfo::FetchCompletion done)
                             -> QXSiteXMLInfo::FetchCancel {
        answer = std::move(done);
        owner->cancel();
        owner->cancelDownloadXMLData();
        return [&stopped, &answer] {
            stopped = true;
            auto done = std::exchange(answer, nullptr);
            if (done) done(0, std::nullopt);
        };
    });
    Reports reports;
    ASSERT_TRUE(info->shouldCheck());
    info->backgroundCheckSiteInfo(true, false, [&](bool ok, bool finished) { reports.add(ok, finished); });
    EXPECT_TRUE(lunvex::test::waitFor([&] { return reports.finished(); }, 20)) << "the fetch ran on after its owner";
    EXPECT_TRUE(stopped);
}
