#pragma once
// Fixtures of the feeds list tests: a news database under a fresh
// LUNVEX_HOME with titled feeds, its source manager, and a display stand-in
// that records what the list asked and holds its questions until answered.
#include "tests/app/ui/sources/SiteIconsOffline.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/sources/lists/RBSourceListViewController.h"
#include "app/sources/manager/RBSourceItem.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "tests/app/sources/manager/SourceManagerTestSupport.h"

namespace lunvex::feeds_list_test {

// A subscribed feed of the default group, at "https://<host>/<n>.xml".
inline std::int64_t addTitledFeed(const std::shared_ptr<QXNewsManager>& mg, const std::string& title, int n,
                                  const std::string& host = "feeds.example") {
    auto item = std::make_shared<BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = "https://" + host + "/" + std::to_string(n) + ".xml";
    item->title = title;
    item->bSubscribe = 1;
    mg->synItemToDB(*item);
    return item->rid.value_or(0);
}

struct RecordingPeer : ui::RBSourceListPeer {
    std::vector<std::string> log;
    std::vector<std::function<void(bool)>> pending;  // questions not yet answered
    std::vector<std::string> questions;
    int reloads = 0;
    void reloadData() override { ++reloads; }
    void deleteRow(pf::ui::IndexPath p) override {
        log.push_back("row " + std::to_string(p.section) + "," + std::to_string(p.row));
    }
    void deleteSection(long s) override { log.push_back("section " + std::to_string(s)); }
    void confirmSheet(const std::string& title, const std::string&, std::function<void(bool)> answer) override {
        questions.push_back(title);
        pending.push_back(std::move(answer));
    }
    void confirmMessage(const std::string& message, const std::string&, std::function<void(bool)> answer) override {
        questions.push_back(message);
        pending.push_back(std::move(answer));
    }
    void answer(bool yes) {
        auto a = std::move(pending.front());
        pending.erase(pending.begin());
        a(yes);
    }
};

// The manager's workers may still reach their fixture (its centre, its
// settings) after a test ends: fixtures stay for the whole run.
inline source_manager_test::Fixture& keptFixture(const std::string& name) {
    static auto* kept = new std::vector<std::unique_ptr<source_manager_test::Fixture>>();
    kept->push_back(std::make_unique<source_manager_test::Fixture>(source_manager_test::freshHome(name)));
    return *kept->back();
}

// Feeds with the given titles in a loaded manager and a feeds list over it.
struct FeedsList {
    source_manager_test::Fixture& fx;
    std::shared_ptr<ui::RBSourceListViewController> list;
    std::shared_ptr<RecordingPeer> peer = std::make_shared<RecordingPeer>();

    using Maker = std::function<std::shared_ptr<ui::RBSourceListViewController>(ui::RBSourceListEnvironment)>;
    FeedsList(const std::string& name, const std::vector<std::string>& titles, Maker make = nullptr)
        : fx(keptFixture(name)) {
        int n = 0;
        for (const auto& t : titles) addTitledFeed(fx.news, t, ++n);
        fx.mg->loadDataFromDB(true, false);
        ui::RBSourceListViewController::Environment env;
        env.manager = fx.mg;
        env.center = &fx.center;
        env.rowUpdateDelay = std::chrono::milliseconds(10);
        list = make ? make(env) : ui::RBSourceListViewController::make(env);
        list->setPeer(peer);
        list->viewWillAppear();
        lunvex::test::waitFor([&] { return list->numberOfSections() > 0; }, 20);
    }

    std::vector<std::string> titlesUnder(const std::string& key) const {
        std::vector<std::string> out;
        for (const auto& [k, rows] : list->dataSource())
            if (k == key)
                for (const auto& r : rows) out.push_back(r->title());
        return out;
    }
    ui::RBSourceListViewController::Row rowTitled(const std::string& title) const {
        for (const auto& [k, rows] : list->dataSource())
            for (const auto& r : rows)
                if (r->title() == title) return r;
        return nullptr;
    }
};

}  // namespace lunvex::feeds_list_test
