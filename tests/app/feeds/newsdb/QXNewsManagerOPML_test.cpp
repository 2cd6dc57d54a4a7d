// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

#include "NewsDbQueryTestSupport.h"
#include "app/feeds/opml/QXEOPMLDocument.h"

namespace lunvex {

TEST(QXNewsManagerOPML, ExportWritesOneOutlinePerSource) {
    auto home = newsdb_test::freshHome("opml-export");
    auto mg = newsdb_test::open(home);
    auto a = std::make_shared<BTDBItem>();
    a->name = std::string("Alpha");
    a->url = std::string("https://a.example/feed");
    a->ttl = 0;
    auto b = std::make_shared<BTDBItem>();
    b->title = std::string("Beta title");
    b->url = std::string("https://b.example/atom");
    b->ttl = 30;
    std::string path = (home.dir / "out.opml").string();
    std::string gotUrl;
    bool ok = false;
    std::int64_t n = -1;
    QXNewsManager::QXOPMLItemTraits traits;
    traits.isAtom = [](const BTDBItem& i) { return i.url && i.url->find("atom") != std::string::npos; };
    mg->exportItemList({a, b}, std::string("My feeds"), path, [&](const std::string& u, bool s, std::int64_t c) {
        gotUrl = u;
        ok = s;
        n = c;
    }, traits);
    EXPECT_TRUE(ok);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(gotUrl, path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    EXPECT_NE(xml.find("My feeds"), std::string::npos);
    EXPECT_NE(xml.find("text=\"Alpha\""), std::string::npos);
    EXPECT_NE(xml.find("title=\"Beta title\""), std::string::npos);
    EXPECT_EQ(xml.find("text=\"Beta title\""), std::string::npos) << "no name, no text";
    EXPECT_NE(xml.find("type=\"atom\""), std::string::npos);
    EXPECT_NE(xml.find("interval=\"30\""), std::string::npos);
    EXPECT_EQ(xml.find("interval=\"0\""), std::string::npos) << "a ttl of 0 is written as unset";

    std::string empty = (home.dir / "empty.opml").string();
    ok = true;
    mg->exportItemList({}, std::string("none"), empty, [&](const std::string&, bool s, std::int64_t c) {
        ok = s;
        n = c;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(std::filesystem::exists(empty));
}

TEST(QXNewsManagerOPML, ImportListsEachReadDocumentUntilTheRunEnds) {
    auto home = newsdb_test::freshHome("opml-import");
    auto mg = newsdb_test::open(home);
    auto write = [&](const std::string& name, const std::string& text) {
        auto path = (home.dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    const std::string two = R"(<?xml version="1.0"?><opml version="2.0"><head><title>T</title></head><body>
<outline text="A" xmlUrl="http://a.test/feed"/><outline text="B" xmlUrl="http://b.test/feed"/></body></opml>)";
    auto first = write("first.opml", two);
    auto broken = write("broken.opml", std::string("\x01\x02 not xml \xff", 12));
    auto last = write("last.opml", two);

    // The cancel question is asked while a file is read: by the third file the first is listed.
    std::atomic<std::size_t> listedWhileReading{0};
    struct Result {
        std::vector<std::string> files;
        long success, failed;
        bool cancelled;
    };
    std::promise<Result> promise;
    auto done = promise.get_future();
    mg->_paserOPMLFiles(
        {first, broken, last},
        [&] {
            auto n = mg->opmlImportDocuments().size();
            if (n > listedWhileReading) listedWhileReading = n;
            return false;
        },
        [&](const std::vector<std::shared_ptr<QXEOPMLDocument>>& docs, long success, long failed, bool cancelled) {
            Result r{{}, success, failed, cancelled};
            for (const auto& d : docs) r.files.push_back(d->fileURL());
            promise.set_value(r);
        });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    auto r = done.get();
    EXPECT_EQ(r.success, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_FALSE(r.cancelled);
    ASSERT_EQ(r.files.size(), 2u) << "only documents that were read";
    EXPECT_NE(r.files[0].find("first.opml"), std::string::npos);
    EXPECT_NE(r.files[1].find("last.opml"), std::string::npos);
    EXPECT_EQ(listedWhileReading.load(), 1u);
    EXPECT_TRUE(mg->opmlImportDocuments().empty()) << "the run's documents leave the list at its end";

    std::promise<long> cancelledRun;
    auto cancelledDone = cancelledRun.get_future();
    mg->_paserOPMLFiles({first, last}, [] { return true; },
                        [&](const std::vector<std::shared_ptr<QXEOPMLDocument>>& docs, long success, long, bool cancelled) {
                            EXPECT_TRUE(cancelled);
                            EXPECT_TRUE(docs.empty());
                            cancelledRun.set_value(success);
                        });
    ASSERT_EQ(cancelledDone.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(cancelledDone.get(), 0);
    EXPECT_TRUE(mg->opmlImportDocuments().empty());
}

}  // namespace lunvex
