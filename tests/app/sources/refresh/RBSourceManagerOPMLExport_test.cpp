// ctest-labels: unit
#include "app/sources/refresh/RBSourceManagerOPMLExport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/opml/QXEOPMLDocument.h"
#include "tests/app/sources/manager/SourceManagerTestSupport.h"

namespace lunvex {

using namespace source_manager_test;

namespace opml_export_test {

struct Tree {
    static constexpr int kFolders = 25, kPerFolder = 40, kLoose = 100;
    Fixture fx{freshHome("opml-export")};
    std::vector<std::string> folderNames;
    std::map<std::string, std::vector<std::string>> folderUrls;  // in member order
    std::vector<std::string> looseUrls;
    std::map<std::string, std::int64_t> ttl;

    std::int64_t feed(const std::string& url, std::int64_t feedTtl) {
        auto item = std::make_shared<BTDBItem>();
        item->gid = 1000;
        item->cateid = 1000;
        item->conf = 1;
        item->url = url;
        item->title = "T " + url;
        item->ttl = feedTtl;
        item->bSubscribe = 1;
        fx.news->synItemToDB(*item);
        // A ttl below 1 is written as none, which reads back as 0.
        ttl[url] = feedTtl >= 1 ? feedTtl : 0;
        return item->rid.value_or(0);
    }

    Tree() {
        int n = 0;
        for (int f = 0; f < kFolders; ++f) {
            std::string ids;
            const std::string name = "Folder " + std::to_string(f);
            // Members in an order of their own, not the order the feeds were stored in.
            std::vector<std::int64_t> rids;
            for (int i = 0; i < kPerFolder; ++i) {
                const auto url = "https://f" + std::to_string(f) + ".example/feed" + std::to_string(i);
                rids.push_back(feed(url, n++ % 3 == 0 ? 0 : 30));
                folderUrls[name].push_back(url);
            }
            std::reverse(rids.begin(), rids.end());
            std::reverse(folderUrls[name].begin(), folderUrls[name].end());
            for (auto rid : rids) ids += (ids.empty() ? "" : ",") + sid(rid);
            addFolder(fx.news, name, ids);
            folderNames.push_back(name);
        }
        for (int i = 0; i < kLoose; ++i) {
            const auto url = "https://loose.example/feed" + std::to_string(i);
            feed(url, 15);
            looseUrls.push_back(url);
        }
        fx.mg->loadDataFromDB(true, false);
    }
};

std::vector<std::shared_ptr<QXEOPMLDocument>> readBack(QXNewsManager& news, const std::string& path) {
    std::atomic<bool> done{false};
    std::vector<std::shared_ptr<QXEOPMLDocument>> documents;
    news._paserOPMLFiles({path}, nullptr,
                         [&](const std::vector<std::shared_ptr<QXEOPMLDocument>>& read, long, long, bool) {
                             documents = read;
                             done = true;
                         });
    EXPECT_TRUE(test::waitFor([&] { return done.load(); }, 30));
    return documents;
}

}  // namespace opml_export_test

using namespace opml_export_test;

TEST(RBSourceManagerOPMLExport, AllSubscriptionsKeepTheirFoldersThroughARoundTrip) {
    Tree tree;
    auto& mg = tree.fx.mg;
    ASSERT_TRUE(test::waitFor([&] {
        return mg->sourceItemList().size() == std::size_t(Tree::kFolders * Tree::kPerFolder + Tree::kLoose) &&
               mg->sourceAgItemList().size() >= std::size_t(Tree::kFolders);
    }, 60));
    const std::string path = (tree.fx.home.dir / "all.opml").string();
    std::atomic<bool> done{false}, ok{false};
    std::atomic<std::int64_t> count{0};
    std::string url;
    asynExportAllSubscribeSourceToOPMLUrl(mg, path, [&](const std::string& u, bool s, std::int64_t c) {
        url = u;
        ok = s;
        count = c;
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done.load(); }, 60));
    EXPECT_TRUE(ok);
    EXPECT_EQ(url, path);
    EXPECT_EQ(count, Tree::kFolders * Tree::kPerFolder + Tree::kLoose);

    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find("interval=\"0\""), std::string::npos);
        EXPECT_EQ(text.str().find("interval=\"-1\""), std::string::npos);
    }
    auto documents = readBack(*tree.fx.news, path);
    ASSERT_EQ(documents.size(), 1u);
    const auto& outlines = documents[0]->outlines;
    std::map<std::string, std::vector<std::string>> folders;
    std::vector<std::string> loose;
    std::size_t checkedTtl = 0;
    auto check = [&](const QXEOPMLOutlinePtr& o) {
        ASSERT_TRUE(o->xmlUrl);
        EXPECT_EQ(o->title.value_or(""), "T " + *o->xmlUrl);
        EXPECT_EQ(o->interval, tree.ttl[*o->xmlUrl]) << *o->xmlUrl;
        ++checkedTtl;
    };
    for (const auto& o : outlines) {
        if (!o->xmlUrl && o->subOutlines) {
            for (const auto& m : *o->subOutlines) {
                check(m);
                folders[o->text.value_or("")].push_back(m->xmlUrl.value_or(""));
            }
        } else {
            check(o);
            loose.push_back(o->xmlUrl.value_or(""));
        }
    }
    EXPECT_EQ(checkedTtl, std::size_t(Tree::kFolders * Tree::kPerFolder + Tree::kLoose));
    EXPECT_EQ(folders, tree.folderUrls);
    EXPECT_EQ(loose, tree.looseUrls);
}

TEST(RBSourceManagerOPMLExport, AnEmptyFolderOrTheInAppNewsWritesNothingAndTheDefaultNameHasADate) {
    Fixture fx{freshHome("opml-empty")};
    auto empty = fx.mg->createNullSourceAggregateName("Empty");
    auto news = RBSourceAggregateItemAppNews::make();
    for (const auto& aggregate : {RBSourceAggregateItemPtr(empty), RBSourceAggregateItemPtr(news)}) {
        std::atomic<bool> done{false};
        bool ok = true;
        std::int64_t count = -1;
        std::string url = "unset";
        asynExportAggregateTo(fx.mg, aggregate, std::nullopt,
                              [&](const RBSourceAggregateItemPtr& a, const std::string& u, bool s, std::int64_t c) {
                                  EXPECT_EQ(a, aggregate);
                                  url = u;
                                  ok = s;
                                  count = c;
                                  done = true;
                              });
        ASSERT_TRUE(test::waitFor([&] { return done.load(); }));
        EXPECT_FALSE(ok);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(url, "");
    }
    const pf::Date date{1'700'000'000};
    const auto text = opmlExportDateText(date);
    EXPECT_EQ(text, opmlExportDateText(date));
    EXPECT_EQ(text.find('/'), std::string::npos);
    const auto all = opmlExportFileURL(kRBOPMLAllName, date);
    EXPECT_EQ(all.substr(all.rfind('/') + 1), "LVX-ALL-" + text + ".opml");
    EXPECT_EQ(all.rfind("file://", 0), 0u);
}

}  // namespace lunvex
