#pragma once
// Fixtures of the folder contents tests: a news database under a fresh
// LUNVEX_HOME with five titled feeds, a folder "Reading" of four of them,
// articles of its first feed, the folder's screen controller over that
// database, and a display stand-in that records what the controller asked
// and holds its sheets until answered.
#include "tests/app/ui/sources/SiteIconsOffline.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/lists/RBComSourcesController.h"
#include "tests/app/ui/sources/lists/FeedsListTestSupport.h"
#include "tests/app/sources/manager/SourceManagerTestSupport.h"

namespace lunvex::folder_screen_test {

struct RecordingPeer : ui::RBComSourcesPeer {
    std::vector<std::string> log, infos, fails;
    std::vector<std::vector<std::string>> sheets;
    std::vector<std::function<void(long)>> pending;
    int reloads = 0, resultChanges = 0, closes = 0, hides = 0;
    void reloadData() override { ++reloads; }
    void deleteRow(long row) override { log.push_back("delete " + std::to_string(row)); }
    void searchResultsChanged() override { ++resultChanges; }
    void searchRowDeleted(long row) override { log.push_back("result " + std::to_string(row)); }
    void searchTextCleared() override { log.push_back("text cleared"); }
    void hideAndClean() override { ++hides; }
    void hudInfo(const std::string& text) override { infos.push_back(text); }
    void hudFail(const std::string& text) override { fails.push_back(text); }
    void actionSheet(const std::vector<std::string>& titles, std::function<void(long)> answer) override {
        sheets.push_back(titles);
        pending.push_back(std::move(answer));
    }
    void closeScreen() override { ++closes; }
    void answer(long index) {
        auto a = std::move(pending.front());
        pending.erase(pending.begin());
        a(index);
    }
};

inline std::int64_t addTitledFeed(const std::shared_ptr<QXNewsManager>& news, const std::string& title, int n) {
    return feeds_list_test::addTitledFeed(news, title, n, "folder.example");
}

// count articles of the feed titled "<word> n", newest last.
inline void addArticles(const std::shared_ptr<QXNewsManager>& news, std::int64_t rid, int count,
                        const std::string& word) {
    news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (int i = 0; i < count; ++i)
            db.execute(
                "insert into manews (url,title,desc,ifid,ddate,access,liked,del,readed,subscribe) values "
                "(?,?,?,?,?,0,0,0,0,1)",
                {"https://folder.example/" + std::to_string(rid) + "/" + word + "/" + std::to_string(i),
                 word + " " + std::to_string(i), std::string("summary"), rid, 1.7e9 + 60.0 * i});
        return true;
    });
}

struct Folder {
    source_manager_test::Fixture fx;
    std::vector<RBSourceItemPtr> feeds;  // Alpha, Beta, Gamma, Delta (members), Outside
    RBSourceAggregateItemPtr folder;
    std::shared_ptr<ui::RBComSourcesController> screen;
    std::shared_ptr<RecordingPeer> peer = std::make_shared<RecordingPeer>();

    // articles: of Alpha, titled "Needle n"; folderName may be empty.
    Folder(const std::string& name, int articles = 0, const std::string& folderName = "Reading")
        : fx(source_manager_test::freshHome(name)) {
        std::vector<std::int64_t> rids;
        int n = 0;
        for (const char* title : {"Alpha", "Beta", "Gamma", "Delta", "Outside"})
            rids.push_back(addTitledFeed(fx.news, title, ++n));
        std::string ids;
        for (int i = 0; i < 4; ++i) ids += (i ? "," : "") + source_manager_test::sid(rids[static_cast<std::size_t>(i)]);
        const auto folderId = source_manager_test::addFolder(fx.news, folderName, ids);
        if (articles > 0) addArticles(fx.news, rids[0], articles, "Needle");
        fx.mg->loadDataFromDB(true, false);
        for (auto rid : rids) feeds.push_back(fx.mg->getSourceItemFromRSSRId(rid));
        folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(
            fx.mg->getSourceItemFromRSSId(source_manager_test::aid(folderId)));
        ui::RBComSourcesController::Environment env;
        env.manager = fx.mg;
        env.center = &fx.center;
        env.menuDelay = std::chrono::milliseconds(10);
        env.articleRowDelay = std::chrono::milliseconds(10);
        env.searchHideDelay = std::chrono::milliseconds(10);
        screen = ui::RBComSourcesController::make(folder, env);
        screen->setPeer(peer);
        screen->viewDidLoad();
    }
    ~Folder() { screen.reset(); }

    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& s : screen->dataSource()) out.push_back(s->title());
        return out;
    }
    std::vector<std::string> resultTitles() const {
        std::vector<std::string> out;
        for (const auto& r : screen->searchResults()) out.push_back(r.source ? r.source->title() : std::string());
        return out;
    }
};

}  // namespace lunvex::folder_screen_test
