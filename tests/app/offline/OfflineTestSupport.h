#pragma once
// A news database of its own under a fresh LUNVEX_HOME, feeds for the
// offline pass and articles saved the way the update engine saves them.
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/offline/scheduler/RBSourceManagerOffline.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::offline_test {

struct Home {
    std::filesystem::path dir;
    std::shared_ptr<pf::UserDefaults> defaults;
    std::shared_ptr<QXNewsManager> mg;
};

inline Home freshHome(const std::string& name, std::filesystem::path dir = {}) {
    static int counter = 0;
    Home h;
    h.dir = dir.empty() ? lunvex::test::makeTempDir(name) : dir;
    setenv("LUNVEX_HOME", h.dir.c_str(), 1);
    h.defaults = std::make_shared<pf::UserDefaults>("offline-" + name + "-" + std::to_string(++counter));
    h.mg = QXNewsManager::makeForTesting(h.defaults);
    // The ready block is kept and called again after an upgrade, from the
    // upgrade's thread, so what it writes must outlive this function.
    auto called = std::make_shared<std::atomic<bool>>(false);
    h.mg->readyLoading([called](bool, bool, std::int64_t) { *called = true; });
    lunvex::test::waitFor([&] { return called->load(); });
    // Pending update steps of a new data.db (the missing-task step among them).
    if (h.mg->needUpdateDataBase) {
        auto updated = std::make_shared<std::atomic<bool>>(false);
        h.mg->backgroundUpdateDB([updated](bool) { *updated = true; });
        lunvex::test::waitFor([&] { return updated->load(); });
    }
    return h;
}

// Saves the articles of one source; answers their ids in order.
inline std::vector<std::int64_t> saveArticles(const std::shared_ptr<QXNewsManager>& mg, std::int64_t rid,
                                              const std::vector<std::string>& urls, const std::string& desc = "") {
    std::vector<QXEModelPtr> items;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        auto m = QXEModel::make();
        auto r = QXEModelDb::make();
        r->setDbIfid(rid);
        r->setDbUrl(urls[i]);
        r->setDbTitle("Article " + std::to_string(i) + " of " + std::to_string(rid));
        r->setDbDesc(desc);
        r->setDbPermaLink(1);
        r->setDbCdate(pf::Date::now());
        m->setCacheDBObject(r);
        r->setDbUUID(r->makeUUID());
        items.push_back(m);
    }
    QXSaveSource source;
    source.rid = rid;
    auto saved = mg->addRssNews(items, source, QXSaveRange{}, false);
    std::vector<std::int64_t> ids;
    for (const auto& m : saved) ids.push_back(m->cacheDBObject()->dbNid().value_or(0));
    return ids;
}

inline QXEOfflineSourcePtr feed(std::int64_t rid, bool offline = true, bool extract = true) {
    auto s = std::make_shared<QXEOfflineSource>();
    s->rid = rid;
    s->style.bOffline = offline;
    s->style.bContentExtract = extract;
    s->style.bOnlyNoRead = false;
    s->style.iSummaryMinLen = 0;
    s->style.allowsCellularAccess = true;
    return s;
}

// Waits until no follow-up of the offline queue runs on a global queue, so
// nothing of a test outlives it.
inline void settle(const std::shared_ptr<RBSourceManagerOffline>& s) {
    if (!s) return;
    s->OL_TaskEnd();
    if (s->opdQueue()) lunvex::test::waitFor([&] { return s->opdQueue()->followUpsInFlight() == 0; });
}

// The source manager's feed list; `unlisted` feeds are found by id only.
class Directory : public QXEOfflineSourceDirectory {
public:
    std::vector<QXEOfflineSourcePtr> feeds;
    std::vector<QXEOfflineSourcePtr> unlisted;
    std::mutex mutex;
    std::int64_t _sourceItemListCount() override {
        std::lock_guard lock(mutex);
        return static_cast<std::int64_t>(feeds.size());
    }
    QXEOfflineSourcePtr _sourceItemListAt(std::int64_t i) override {
        std::lock_guard lock(mutex);
        return i >= 0 && i < static_cast<std::int64_t>(feeds.size()) ? feeds[static_cast<std::size_t>(i)] : nullptr;
    }
    QXEOfflineSourcePtr getSourceItemFromRSSRId(std::int64_t rid) override {
        std::lock_guard lock(mutex);
        for (const auto& list : {feeds, unlisted})
            for (const auto& f : list)
                if (f->rid == rid) return f;
        return nullptr;
    }
};

}  // namespace lunvex::offline_test
