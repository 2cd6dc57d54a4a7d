#pragma once
// A real news database under a fresh LUNVEX_HOME, an update engine over it and
// a loopback feed server, for the update engine's tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "tests/app/update/ClosedEngineRoot.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXHostGate.h"
#include "app/update/QXUpdateEnvironment.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::update_test {

// An RSS 2.0 document with `count` items whose links start with `prefix`.
inline std::string rss(const std::string& title, int count, const std::string& prefix, int from = 0) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>" + title +
                    "</title><link>https://site.example/</link><description>d</description>";
    for (int i = from; i < from + count; ++i) {
        const std::string n = std::to_string(i);
        s += "<item><title>" + title + " " + n + "</title><link>" + prefix + n + "</link><guid>" + prefix + n +
             "</guid><description>Body " + n + "</description></item>";
    }
    return s + "</channel></rss>";
}

inline test::LoopbackServer::Response feedResponse(std::string body) {
    test::LoopbackServer::Response r;
    r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"}};
    r.body = std::move(body);
    return r;
}

// A clock the test moves by hand.
struct ManualClock {
    std::shared_ptr<std::atomic<double>> now = std::make_shared<std::atomic<double>>(1'800'000'000.0);
    ManualClock() {
        auto n = now;
        setQXUpdateClock([n] { return n->load(); });
    }
    ~ManualClock() { setQXUpdateClock(nullptr); }
    void advance(double seconds) { *now = now->load() + seconds; }
};

struct UpdateHome {
    ClosedEngineRoot root;  // destroyed after the engine
    std::shared_ptr<QXNewsManager> mg;
    QXAppSiteMgPtr engine;

    std::filesystem::path dir;
    std::string defaultsName;

    // A fresh home, or the given one (another process's files).
    explicit UpdateHome(const std::string& name, std::filesystem::path existing = {}, std::string existingDefaults = {}) {
        static int counter = 0;
        dir = existing.empty() ? test::makeTempDir("update-" + name) : existing;
        defaultsName = existingDefaults.empty() ? "update-" + name + "-" + std::to_string(++counter) : existingDefaults;
        setenv("LUNVEX_HOME", dir.c_str(), 1);
        auto defaults = std::make_shared<pf::UserDefaults>(defaultsName);
        defaults->setBool(true, "_app_isFirstLaunch");  // a fresh installation: no migration pending
        mg = QXNewsManager::makeForTesting(defaults);
        mg->queueDB();
        mg->dataDB();
        // The manager keeps the ready block (an upgrade calls it again).
        auto ready = std::make_shared<std::atomic<bool>>(false);
        mg->readyLoading([ready](bool, bool, std::int64_t) { *ready = true; });
        EXPECT_TRUE(test::waitFor([&] { return ready->load() && mg->dbReadyFinished(); }));
        engine = QXAppSiteMg::initWithAppName("Lunvex", "9999999", "app_rss", mg);
        QXHostGate::shared().reset();
    }

    // A stored, subscribed feed of the user's category.
    QXEItemPtr feed(const std::string& url, const std::string& name) {
        auto item = QXEItem::RSSItemWithUrlString(url);
        item->gid = mg->userGroup()->gid;
        item->cateid = mg->userCategory()->cateid;
        item->bSubscribe = 1;
        item->setName(name);
        item->setTitle(name);
        EXPECT_GE(mg->synItemToDB(*item), 0);
        EXPECT_TRUE(item->rid);
        return item;
    }

    std::int64_t articles(std::int64_t rid) {
        std::int64_t n = -1;
        mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
            n = db.longForQuery("select count(*) from manews where ifid=?", {pf::Value(rid)}).value_or(-1);
        });
        return n;
    }
};

struct CategoryEnd {
    std::atomic<int> calls{0};
    bool success = false, cancelled = false;
    std::int64_t given = -1, savedFeeds = -1, savedArticles = -1;
    std::vector<QXEItemPtr> withNew;
};

// Runs one category refresh and waits for its end report.
inline std::shared_ptr<CategoryEnd> refresh(UpdateHome& home, const std::vector<QXEItemPtr>& items,
                                            QXDownloadCategoryBlocks blocks = {}, pf::Dictionary userInfo = {},
                                            bool wait = true) {
    auto end = std::make_shared<CategoryEnd>();
    // As the source manager does before it queues sources: a finished state
    // that no run holds goes back to idle, so only the gates decide.
    for (const auto& item : items)
        if (item->inDownloadQueueCount() == 0) item->setDownloadState(0);
    blocks.onEnd = [end](const std::vector<QXEItemPtr>&, const std::vector<QXEItemPtr>& withNew, bool success,
                         bool cancelled, std::int64_t given, std::int64_t feeds, std::int64_t articles) {
        end->success = success;
        end->cancelled = cancelled;
        end->given = given;
        end->savedFeeds = feeds;
        end->savedArticles = articles;
        end->withNew = withNew;
        ++end->calls;
    };
    home.engine->downloadSameCategoryItems(items, 2, nullptr, userInfo, std::move(blocks));
    if (wait) {
        EXPECT_TRUE(test::waitFor([&] { return end->calls.load() >= 1; }, 30));
    }
    return end;
}

}  // namespace lunvex::update_test
