// ctest-labels: unit
#include "app/sources/refresh/RBSourceManagerOPMLExport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "YWKit/Category/NS_Category/NSString+NodeText.h"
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

// A subscription candidate of one outline, as the import screen makes it:
// origin 6, the trimmed title (else text), the feed address as subtitle and
// the outline's attributes as site information.
RBAddOptionPtr candidateOf(const QXEOPMLOutline& o) {
    auto option = RBAddOption::make();
    option->from = 6;
    const std::string text = yw::p_stringByTrimming(o.text.value_or(""));
    const std::string title = o.title ? yw::p_stringByTrimming(*o.title) : text;
    option->title = title;
    option->siteUrl = o.xmlUrl.value_or("");
    option->subTitle = option->siteUrl;
    pf::Dictionary info;
    auto put = [&](const char* key, const OptText& v) {
        if (v) info.set(key, pf::Value(*v));
    };
    put("name", title.empty() ? OptText() : OptText(title));
    put("url", o.xmlUrl);
    put("desc", o.desc ? o.desc : (text.empty() ? OptText() : OptText(text)));
    put("text", text.empty() ? OptText() : OptText(text));
    put("rsstype", o.type);
    put("link", o.htmlUrl);
    put("icon", o.ex_icon);
    if (o.interval >= 1) info.set("ttl", pf::Value(o.interval));
    option->defaultSiteInfo = std::move(info);
    return option;
}

// The stored tree: folder names to member addresses in order, loose feeds
// in no folder, and each address's title and ttl.
struct StoredTree {
    std::map<std::string, std::vector<std::string>> folders;
    std::set<std::string> loose;
    std::map<std::string, std::pair<std::string, std::int64_t>> feeds;
};

StoredTree storedTree(RBSourceManager& mg) {
    StoredTree t;
    std::set<std::string> inFolders;
    for (const auto& a : mg.sourceAgItemList()) {
        if (a->isAppInnerNews() || a->isFilterFlag()) continue;
        auto& members = t.folders[a->title()];
        for (const auto& m : a->sourceItems()) {
            members.push_back(m->item()->url.value_or(""));
            inFolders.insert(members.back());
        }
    }
    for (const auto& s : mg.sourceItemList()) {
        auto r = s->item();
        const auto url = r->url.value_or("");
        t.feeds[url] = {r->title.value_or(""), r->ttl.value_or(0) >= 1 ? *r->ttl : 0};
        if (!inFolders.count(url)) t.loose.insert(url);
    }
    return t;
}

}  // namespace opml_export_test

using namespace opml_export_test;

TEST(RBSourceManagerOPMLExport, ARoundTripThroughTheImportQueueIntoAnEmptyHomeGivesTheSameTree) {
    Tree tree;
    auto& mg = tree.fx.mg;
    ASSERT_TRUE(test::waitFor([&] {
        return mg->sourceItemList().size() == std::size_t(Tree::kFolders * Tree::kPerFolder + Tree::kLoose);
    }, 60));
    const StoredTree before = storedTree(*mg);
    ASSERT_EQ(before.folders.size(), std::size_t(Tree::kFolders));
    ASSERT_EQ(before.loose.size(), std::size_t(Tree::kLoose));
    const auto file = tree.fx.home.dir / "round-trip.opml";
    std::atomic<bool> exported{false};
    asynExportAllSubscribeSourceToOPMLUrl(mg, file.string(), [&](const std::string&, bool ok, std::int64_t) {
        EXPECT_TRUE(ok);
        exported = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return exported.load(); }, 60));

    // An empty home of its own; the file goes through the import queue.
    auto emptyHome = freshHome("opml-import");
    {
        Fixture fx(emptyHome);
        fx.mg->loadDataFromDB(true, false);
        ASSERT_TRUE(fx.mg->sourceItemList().empty());
        auto documents = readBack(*fx.news, file.string());
        ASSERT_EQ(documents.size(), 1u);
        std::vector<RBAddOptionPtr> loose;
        std::int64_t stored = 0, folders = 0;
        for (const auto& o : documents[0]->outlines) {
            if (o->xmlUrl) {
                loose.push_back(candidateOf(*o));
                continue;
            }
            std::vector<RBAddOptionPtr> members;
            for (const auto& m : o->subOutlines.value_or(std::vector<QXEOPMLOutlinePtr>{}))
                members.push_back(candidateOf(*m));
            fx.mg->createSourceAggregate(o->text.value_or(""), members, nullptr,
                                         [&](const RBSourceAggregateItemPtr& a, bool ok, bool existed, std::int64_t n) {
                                             EXPECT_TRUE(a && ok && !existed);
                                             stored += n;
                                             ++folders;
                                         });
        }
        EXPECT_EQ(folders, Tree::kFolders);
        EXPECT_EQ(stored, Tree::kFolders * Tree::kPerFolder);
        std::int64_t added = -1, failed = -1;
        fx.mg->subscribeAddOptionList(loose, [&](const std::vector<RBAddOptionPtr>&, std::int64_t a, std::int64_t,
                                                 std::int64_t, std::int64_t f) {
            added = a;
            failed = f;
        });
        EXPECT_EQ(added, Tree::kLoose);
        EXPECT_EQ(failed, 0);
    }
    // As at the next start: the tree is read back from the new home's files.
    Fixture reopened(emptyHome);
    reopened.mg->loadDataFromDB(true, false);
    const StoredTree after = storedTree(*reopened.mg);
    EXPECT_EQ(after.folders, before.folders) << "folder names and members in order";
    EXPECT_EQ(after.loose, before.loose);
    EXPECT_EQ(after.feeds, before.feeds) << "addresses, titles and ttl";
}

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
