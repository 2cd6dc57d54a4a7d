#pragma once
// A news database of its own under a fresh LUNVEX_HOME, seeded with feeds
// and folders, and a source manager over it.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::source_manager_test {

struct Home {
    std::filesystem::path dir;
    std::shared_ptr<pf::UserDefaults> defaults;
};

inline std::shared_ptr<QXNewsManager> openReady(const Home& h) {
    auto mg = QXNewsManager::makeForTesting(h.defaults);
    // The ready block is kept and called again after an upgrade, from the
    // upgrade's thread, so what it writes must outlive this function.
    auto called = std::make_shared<std::atomic<bool>>(false);
    mg->readyLoading([called](bool, bool, std::int64_t) { *called = true; });
    lunvex::test::waitFor([&] { return called->load(); });
    if (mg->needUpdateDataBase) {
        auto updated = std::make_shared<std::atomic<bool>>(false);
        mg->backgroundUpdateDB([updated](bool) { *updated = true; });
        lunvex::test::waitFor([&] { return updated->load(); });
    }
    return mg;
}

inline Home freshHome(const std::string& name) {
    static int counter = 0;
    Home h;
    h.dir = lunvex::test::makeTempDir(name);
    setenv("LUNVEX_HOME", h.dir.c_str(), 1);
    h.defaults = std::make_shared<pf::UserDefaults>("srcmg-" + name + "-" + std::to_string(++counter));
    return h;
}

// A subscribed feed record stored in feeds.db; answers its record id.
inline std::int64_t addFeed(const std::shared_ptr<QXNewsManager>& mg, const std::string& url, bool top = false) {
    auto item = std::make_shared<BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = url;
    item->title = url;
    item->bSubscribe = 1;
    if (top) item->btopFlag = 1;
    mg->synItemToDB(*item);
    return item->rid.value_or(0);
}

inline std::int64_t addFolder(const std::shared_ptr<QXNewsManager>& mg, const std::string& name,
                              const std::string& ids) {
    auto a = QXEAggregate::make();
    a->name = name;
    a->setIds(ids);
    a->bSubscribe = 1;
    mg->synAggregateToDB(a);
    return a->aggid.value_or(0);
}

inline std::string sid(std::int64_t rid) { return "s_" + std::to_string(rid) + "_s"; }
inline std::string aid(std::int64_t aggid) { return "a_" + std::to_string(aggid) + "_a"; }

// A manager over a reopened database (as at the next start), its own
// notification centre and a recorded "bSubscribeAppRss".
struct Fixture {
    Home home;
    std::shared_ptr<QXNewsManager> news;
    pf::NotificationCenter center;
    std::atomic<bool> subscribeAppRss{false};
    std::shared_ptr<RBSourceManager> mg;

    explicit Fixture(Home h) : home(std::move(h)) {
        news = openReady(home);
        RBSourceManager::Environment env;
        env.news = news;
        env.center = &center;
        env.setSubscribeAppRss = [this](bool on) { subscribeAppRss = on; };
        env.subscribeAppRss = [this] { return subscribeAppRss.load(); };
        mg = RBSourceManager::create(env);
    }
    // The manager leaves its observers on the centre when it goes: work still
    // holding it on a worker must let it go before the centre does.
    ~Fixture() {
        lunvex::test::waitFor([&] { return mg.use_count() <= 1; }, 20);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
};

// Counts the notifications of one name posted on a centre while it lives.
struct NotificationCount {
    pf::NotificationCenter& center;
    std::atomic<int> count{0};
    pf::NotificationCenter::Token token;
    NotificationCount(pf::NotificationCenter& c, const char* name) : center(c) {
        token = center.addObserver(name, nullptr, nullptr, [this](const pf::Notification&) { ++count; });
    }
    ~NotificationCount() { center.removeObserver(token); }
    NotificationCount(const NotificationCount&) = delete;
    NotificationCount& operator=(const NotificationCount&) = delete;
};

// A folder that records the events it hears.
struct RecordingAggregate : RBSourceAggregateItem {
    struct Heard {
        RBRssPtr source;
        std::int64_t code;
        pf::Dictionary info;
    };
    mutable std::mutex m;
    std::vector<Heard> heard;
    static std::shared_ptr<RecordingAggregate> make(std::int64_t aggid) {
        auto a = std::shared_ptr<RecordingAggregate>(new RecordingAggregate());
        auto record = QXEAggregate::make();
        record->aggid = aggid;
        record->bSubscribe = 1;
        a->setItem(record);
        return a;
    }
    void sourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) override {
        std::lock_guard lock(m);
        heard.push_back({source, code, info});
    }
    std::vector<Heard> copy() const {
        std::lock_guard lock(m);
        return heard;
    }
};

}  // namespace lunvex::source_manager_test
