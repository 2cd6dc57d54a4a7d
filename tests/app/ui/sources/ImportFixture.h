#pragma once
// A fresh LUNVEX_HOME with a ready news database, an update engine and a
// source manager over it, for the preview, picker and OPML import tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXHostGate.h"
#include "tests/app/update/ClosedEngineRoot.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::ui::import_test {

// An RSS 2.0 document with count items.
inline std::string rss(const std::string& title, int count, const std::string& prefix) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>" + title +
                    "</title><link>https://site.example/</link><description>About " + title + "</description>";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        s += "<item><title>" + title + " " + n + "</title><link>" + prefix + n + "</link><guid>" + prefix + n +
             "</guid><description>Body " + n + "</description></item>";
    }
    return s + "</channel></rss>";
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct ImportHome {
    update_test::ClosedEngineRoot root;  // destroyed after the engine
    std::filesystem::path dir;
    std::shared_ptr<pf::UserDefaults> defaults;
    std::shared_ptr<QXNewsManager> news;
    std::shared_ptr<QXAppSiteMg> engine;
    pf::NotificationCenter center;
    std::shared_ptr<RBSourceManager> mg;

    explicit ImportHome(const std::string& name) {
        static int counter = 0;
        dir = test::makeTempDir(name);
        setenv("LUNVEX_HOME", dir.c_str(), 1);
        defaults = std::make_shared<pf::UserDefaults>("srcc-" + name + "-" + std::to_string(++counter));
        defaults->setBool(true, "_app_isFirstLaunch");
        news = QXNewsManager::makeForTesting(defaults);
        news->queueDB();
        news->dataDB();
        auto ready = std::make_shared<std::atomic<bool>>(false);
        news->readyLoading([ready](bool, bool, std::int64_t) { *ready = true; });
        EXPECT_TRUE(test::waitFor([&] { return ready->load() && news->dbReadyFinished(); }, 20));
        engine = QXAppSiteMg::initWithAppName("Lunvex", "9999999", "app_rss", news);
        QXHostGate::shared().reset();
        RBSourceManager::Environment env;
        env.news = news;
        env.center = &center;
        env.engine = engine;
        env.setSubscribeAppRss = [](bool) {};
        env.subscribeAppRss = [] { return false; };
        // Subscribing stores only: no download runs after a batch.
        env.batchSubscribeAfterUpdate = [] { return false; };
        mg = RBSourceManager::create(env);
    }

    // A subscribed feed stored before the manager loads its sources.
    std::int64_t storedFeed(const std::string& url, const std::string& title) {
        auto item = std::make_shared<BTDBItem>();
        item->gid = news->userGroup()->gid;
        item->cateid = news->userCategory()->cateid;
        item->conf = 1;
        item->conftype = 10;
        item->url = url;
        item->title = title;
        item->bSubscribe = 1;
        news->synItemToDB(*item);
        return item->rid.value_or(0);
    }
    void load() { mg->loadDataFromDB(true, false); }

    // The engine checks its site plug-in on a worker as soon as it is made;
    // a check left running would still be making its request at exit.
    ~ImportHome() {
        auto site = engine ? engine->site() : nullptr;
        if (auto plug = site ? site->plug() : nullptr) {
            EXPECT_TRUE(test::waitFor([&] { return !plug->isChecking(); }, 20)) << "the plug-in check never ended";
        }
    }
    ImportHome(const ImportHome&) = delete;
    ImportHome& operator=(const ImportHome&) = delete;
};

}  // namespace lunvex::ui::import_test
