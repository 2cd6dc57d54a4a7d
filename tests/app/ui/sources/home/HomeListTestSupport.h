#pragma once
// Fixtures of the home list tests: a news database under a fresh LUNVEX_HOME
// with titled feeds on the home session, its source manager, a refresh over
// a recording host, and a display stand-in that records what the list asked
// and holds its questions until answered.
#include "tests/app/ui/sources/SiteIconsOffline.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sources/refresh/RBSourceRefresh.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/value/JSON.h"
#include "tests/app/sources/manager/SourceManagerTestSupport.h"
#include "tests/app/sources/refresh/RefreshTestSupport.h"

namespace lunvex::home_list_test {

struct RecordingPeer : ui::RBMainListPeer {
    std::vector<std::string> log;
    std::vector<std::function<void(long)>> pending;  // sheets not yet answered
    std::vector<std::string> sheets, messages;
    int reloads = 0, resultChanges = 0;
    bool searching = false;
    void reloadData() override { ++reloads; }
    void moveRow(long from, long to) override { log.push_back("move " + std::to_string(from) + ">" + std::to_string(to)); }
    void deleteRow(long row) override { log.push_back("delete " + std::to_string(row)); }
    void reloadRow(long row) override { log.push_back("cell " + std::to_string(row)); }
    void updateSubTitles() override { log.push_back("subtitles"); }
    void beginRefreshing() override { log.push_back("begin"); }
    void endRefreshing() override { log.push_back("end"); }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void actionSheet(const std::string& title, const std::string& destructive, const std::vector<std::string>& others,
                     std::function<void(long)> answer) override {
        std::string s = title + "|" + destructive;
        for (const auto& o : others) s += "|" + o;
        sheets.push_back(s);
        pending.push_back(std::move(answer));
    }
    void searchResultsChanged() override { ++resultChanges; }
    bool searchActive() const override { return searching; }
    void answer(long index) {
        auto a = std::move(pending.front());
        pending.erase(pending.begin());
        a(index);
    }
};

inline std::vector<std::int64_t> seedFeeds(const std::shared_ptr<QXNewsManager>& news, int count) {
    std::vector<std::int64_t> rids;
    pf::Array normal;
    for (int n = 1; n <= count; ++n) {
        auto item = std::make_shared<BTDBItem>();
        item->gid = 1000;
        item->cateid = 1000;
        item->conf = 1;
        item->url = "https://feeds.example/" + std::to_string(n) + ".xml";
        item->title = "Feed " + std::to_string(n);
        item->bSubscribe = 1;
        news->synItemToDB(*item);
        rids.push_back(item->rid.value_or(0));
        normal.emplace_back(source_manager_test::sid(rids.back()));
    }
    news->setMGKV(kRSMSessionNormalKey, *pf::jsonSerialize(pf::Value(normal)));
    return rids;
}

// Feeds on the home session of a loaded manager and a home list over it.
struct HomeList {
    source_manager_test::Fixture fx;
    std::shared_ptr<refresh_test::FakeHost> host = std::make_shared<refresh_test::FakeHost>();
    std::shared_ptr<RBSourceRefresh> refresh;
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(2'000'000'000.0);
    std::shared_ptr<pf::UserDefaults> defaults;
    std::shared_ptr<ui::RBMainViewController> list;
    std::shared_ptr<RecordingPeer> peer = std::make_shared<RecordingPeer>();
    bool ready = true;

    HomeList(const std::string& name, int feeds) : fx(source_manager_test::freshHome(name)) {
        seedFeeds(fx.news, feeds);
        fx.mg->loadDataFromDB(true, false);
        static int counter = 0;
        defaults = std::make_shared<pf::UserDefaults>("home-" + name + "-" + std::to_string(++counter));
        host->candidates.records = {refresh_test::record("http://a/1", 1)};
        RBSourceRefresh::Options o;
        auto c = clock;
        o.clock = [c] { return c->load(); };
        o.defaults = defaults;
        refresh = RBSourceRefresh::create(host, o);
        ui::RBMainViewController::Environment env;
        env.manager = fx.mg;
        env.center = &fx.center;
        env.refresh = refresh;
        env.defaults = defaults;
        env.dataReady = [this] { return ready; };
        env.rowUpdateDelay = std::chrono::milliseconds(10);
        env.taskDelay = std::chrono::milliseconds(10);
        env.menuDelay = std::chrono::milliseconds(10);
        list = ui::RBMainViewController::make(env);
        list->setPeer(peer);
        list->viewWillAppear();
        if (feeds > 0) lunvex::test::waitFor([&] { return list->dataSourceCount() == feeds; }, 20);
        else lunvex::test::waitFor([&] { return !list->inloading(); }, 20);
    }
    ~HomeList() {
        lunvex::test::waitFor([] { return RBSourceRefresh::activeLoadingCount().value() == 0; }, 20);
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& s : list->dataSourceList()) out.push_back(s->title());
        return out;
    }
    RBRssPtr titled(const std::string& title) const {
        for (const auto& s : list->dataSourceList())
            if (s->title() == title) return s;
        return nullptr;
    }
};

}  // namespace lunvex::home_list_test
