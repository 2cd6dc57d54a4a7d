// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>

#include <fstream>
#include <sstream>

#include "LoopbackServer.h"
#include "ReaderTestSupport.h"
#include "app/ui/reader/RBArticleExtractor.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/browser/QXBrowserRequest.h"
#include "foundation/notification/NotificationCenter.h"
#include "app/ui/browser/QXOpenURLWebTask.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "foundation/dispatch/DispatchQueue.h"

using namespace lunvex;
using namespace lunvex::reader;

namespace {
namespace rb_read_model_test {

// Waits on the main loop until the model reports the part.
bool loadPart(const RBReadModelPtr& model, std::int64_t part, bool* success = nullptr) {
    auto done = std::make_shared<std::atomic<int>>(0);
    auto ok = std::make_shared<std::atomic<bool>>(false);
    model->setReadyDataFinished([done, ok, part](const RBReadModelPtr&, std::int64_t p, bool s, const pf::Dictionary&) {
        if (p != part) return;
        ok->store(s);
        done->fetch_add(1);
    });
    model->asynReadyData(true, part);
    const bool arrived = lunvex::test::waitFor([&] { return done->load() > 0; }, 20);
    if (success) *success = ok->load();
    model->setReadyDataFinished(nullptr);
    return arrived;
}

std::string newsPage() {
    std::ifstream in(lunvex::test::sourceDir() / "tests/app/offline/fixtures/news_article.html", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace rb_read_model_test
}  // namespace

namespace rrmt = rb_read_model_test;

TEST(RBReadModel, PartialFeedLoadsItsExtractedTextAndThePageShowsIt) {
    auto home = reader_test::freshNews("partial");
    const std::string summary(40, 's');
    const std::string extract = "<p>" + std::string(1993, 'e') + "</p>";
    auto stored = reader_test::store(home, reader_test::article("https://news.test/a/1.html", summary, extract));
    ASSERT_TRUE(stored);
    auto model = RBReadModel::initWithModel(stored);
    ASSERT_TRUE(model);
    // Stored bodies are not in memory until asked for.
    EXPECT_FALSE(model->currentExtractContentValid());
    EXPECT_FALSE(model->pageExtractHtml());
    EXPECT_TRUE(model->havePageHtml());
    bool ok = false;
    ASSERT_TRUE(rrmt::loadPart(model, 0, &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(model->currentContentValid());
    EXPECT_TRUE(model->readyDataFinishedFor(0));
    auto page = model->pageHtml();
    ASSERT_TRUE(page);
    EXPECT_EQ(model->lastHtmPageFillTyle(), 0);
    EXPECT_NE(page->find(summary), std::string::npos);
    // Above 90 characters of extracted text the page has the block with its buttons.
    EXPECT_NE(page->find("data-show-expand=\"1\""), std::string::npos);
    EXPECT_NE(page->find(std::string(1993, 'e')), std::string::npos);
    EXPECT_TRUE(model->shouldUseOptionData(2));
    ASSERT_TRUE(rrmt::loadPart(model, 2, &ok));
    EXPECT_TRUE(ok);
    auto injected = model->pageExtractHtml();
    ASSERT_TRUE(injected);
    EXPECT_EQ(*injected, extract);
}

TEST(RBReadModel, TheExtractedBlockNeedsMoreThanNinetyCharacters) {
    auto home = reader_test::freshNews("block");
    for (std::size_t length : {90u, 91u}) {
        auto stored = reader_test::store(
            home, reader_test::article("https://news.test/b/" + std::to_string(length), std::string(60, 'c'),
                                       std::string(length, 'x')));
        ASSERT_TRUE(stored);
        auto model = RBReadModel::initWithModel(stored);
        ASSERT_TRUE(rrmt::loadPart(model, 0));
        auto page = model->pageHtml();
        ASSERT_TRUE(page);
        const bool block = page->find(std::string(length, 'x')) != std::string::npos;
        EXPECT_EQ(block, length == 91) << length;
        EXPECT_EQ(page->find("data-show-expand=\"1\"") != std::string::npos, length == 91) << length;
    }
}

TEST(RBReadModel, FullDescriptionChosenFillsTheWholePage) {
    auto home = reader_test::freshNews("alldesc");
    auto stored = reader_test::store(home, reader_test::article("https://news.test/a/1.html", std::string(60, 'c'), std::nullopt,
                                                            "<p>the whole description</p>"));
    ASSERT_TRUE(stored);
    auto model = RBReadModel::initWithModel(stored);
    model->setShowAllDesc(true);
    auto page = model->pageHtml();
    ASSERT_TRUE(page);
    EXPECT_EQ(model->lastHtmPageFillTyle(), 2);
    EXPECT_NE(page->find("the whole description"), std::string::npos);
    EXPECT_EQ(page->find(std::string(60, 'c')), std::string::npos);
    EXPECT_FALSE(model->browsedSetAccess());
    model->browsedSetAllowAccess();
    EXPECT_TRUE(model->browsedSetAccess());
}

TEST(RBReadModel, UnsafeTitlesBodiesAndLinksNeverReachThePageAsMarkup) {
    auto home = reader_test::freshNews("unsafe");
    auto stored = reader_test::store(
        home, reader_test::article("javascript:alert(1)",
                             "<p>body</p><img src=\"https://img.test/x.png\" onerror=\"alert(2)\">" + std::string(50, 'b'),
                             std::nullopt, std::nullopt, "<script>alert('t')</script>"));
    ASSERT_TRUE(stored);
    auto model = RBReadModel::initWithModel(stored);
    ASSERT_TRUE(rrmt::loadPart(model, 0));
    auto page = model->pageHtml();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->find("<script>alert"), std::string::npos);
    EXPECT_NE(page->find("&lt;script&gt;alert(&#39;t&#39;)&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(page->find("onerror"), std::string::npos);
    EXPECT_NE(page->find("<img src=\"https://img.test/x.png\">"), std::string::npos);
    // No web address: both links take the no-link form, the host the app's.
    EXPECT_EQ(page->find("safarijavascript"), std::string::npos);
    EXPECT_NE(page->find("href=\"safarifeedlunvex://\""), std::string::npos);
    EXPECT_NE(page->find("data-host=\"readerlunvex://app\""), std::string::npos);
}

TEST(RBReadModel, LinksAndSubtitleFollowTheArticle) {
    auto home = reader_test::freshNews("links");
    auto stored = reader_test::store(home, reader_test::article("https://news.test/c/1", std::string(60, 'c')));
    ASSERT_TRUE(stored);
    stored->cacheDBObject()->setDbSource(std::string("Feed name"));
    auto model = RBReadModel::initWithModel(stored);
    ASSERT_TRUE(rrmt::loadPart(model, 0));
    auto page = model->pageHtml();
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("href=\"safarihttps://news.test/c/1\""), std::string::npos);
    EXPECT_NE(page->find("href=\"safaribhttps://news.test/c/1\""), std::string::npos);
    EXPECT_NE(page->find("data-host=\"https://news.test\""), std::string::npos);
    EXPECT_NE(page->find(">Feed name"), std::string::npos);
}

TEST(RBReadModel, APartStillLoadingIsNotAskedTwice) {
    auto home = reader_test::freshNews("twice");
    auto stored = reader_test::store(home, reader_test::article("https://news.test/t/1", std::string(80, 'c'), std::string(100, 'x')));
    auto model = RBReadModel::initWithModel(stored);
    EXPECT_TRUE(model->testAndAddCommpand(2));
    EXPECT_FALSE(model->testAndAddCommpand(2));
    EXPECT_TRUE(model->isExeCommpand(2));
    EXPECT_FALSE(model->readyDataFinishedFor(2));
    std::atomic<int> calls{0};
    model->setReadyDataFinished([&](const RBReadModelPtr&, std::int64_t, bool, const pf::Dictionary&) { ++calls; });
    model->asynReadyData(true, 2);  // dropped: part 2 is marked
    model->removeCommpand(2);
    EXPECT_FALSE(model->isExeCommpand(2));
    model->asynReadyData(true, 2);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return calls.load() == 1; }, 20));
    EXPECT_FALSE(lunvex::test::waitFor([&] { return calls.load() > 1; }, 0.3));
    EXPECT_TRUE(model->readyDataFinishedFor(2));
}

TEST(RBReadModel, DecisionsOfTheBodyLengthsAndTheAddress) {
    auto home = reader_test::freshNews("decide");
    struct Case {
        const char* url;
        std::size_t content, extract;
        bool havePage, wantsExtract;
    } cases[] = {
        {"https://news.test/d/1", 49, 49, false, true},
        {"https://news.test/d/2", 50, 0, true, false},
        {"https://news.test/d/3", 10, 50, true, true},
        {"https://news.test/d/4.MD", 60, 60, true, false},
        {"https://news.test/d/5", 60, 9, true, false},
    };
    for (const auto& c : cases) {
        auto a = reader_test::article(c.url, std::string(c.content, 'c'));
        if (c.extract) a.extract = std::string(c.extract, 'x');
        auto model = RBReadModel::initWithModel(reader_test::store(home, a));
        ASSERT_TRUE(model) << c.url;
        EXPECT_EQ(model->havePageHtml(), c.havePage) << c.url;
        EXPECT_EQ(model->needExtractContent(), c.wantsExtract) << c.url;
    }
    EXPECT_FALSE(RBReadModel::initWithModelId(987654));
    auto sourceOnly = RBReadModel::initWithSource(nullptr, nullptr);
    EXPECT_FALSE(sourceOnly->pageHtml());
    EXPECT_EQ(sourceOnly->webOpenType(), -1);
    // Option 2 answers at once; unknown options never call back.
    int calls = 0;
    EXPECT_EQ(sourceOnly->tryOptionNumber(2, [&](const auto&, std::int64_t o, std::int64_t r) { calls += int(o == 2 && r == 0); }), 0);
    EXPECT_EQ(sourceOnly->tryOptionNumber(7, [&](const auto&, std::int64_t, std::int64_t) { calls += 10; }), -1);
    EXPECT_EQ(calls, 1);
}

TEST(RBReadModel, AnArticleWithoutTextButWithAnAddressOpensAtOnce) {
    auto home = reader_test::freshNews("nothing");
    auto model = RBReadModel::initWithModel(reader_test::store(home, reader_test::article("https://news.test/e/1")));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->webOpenType(), 0);
    EXPECT_TRUE(model->readyDataFinishedFor(0));
    EXPECT_FALSE(model->pageHtml());
}

TEST(RBReadModel, TheBrowserTaskCarriesTheStoredPageOnceLoaded) {
    auto home = reader_test::freshNews("task");
    auto a = reader_test::article("https://news.test/f/1", std::string(60, 'c'));
    a.page = "<html><body>stored page</body></html>";
    auto model = RBReadModel::initWithModel(reader_test::store(home, a));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->needReloadOrginalData());
    auto task = model->_openUrlWebTask();
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->dataPreparing);
    EXPECT_EQ(task->method, 0);
    ASSERT_TRUE(task->url);
    EXPECT_EQ(task->url->absoluteString(), "https://news.test/f/1");
    EXPECT_TRUE(lunvex::browser::browser_Source(task->userInfo).isObject());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return task->dataReady; }, 20));
    EXPECT_EQ(task->htmlDoc, a.page);
    // Now in memory: the next task is ready at once; a temporary source opens as the next tab.
    model->setTempSource(true);
    auto info = model->webInfo();
    auto again = lunvex::browser::browser_Task(info);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->dataPreparing);
    EXPECT_EQ(again->htmlDoc, a.page);
    EXPECT_EQ(again->method, 3);
}

TEST(RBReadModel, OptionsAndAccessGoThroughTheSourceManager) {
    auto home = reader_test::freshNews("options");
    auto item = std::make_shared<BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = std::string("https://news.test/feed.xml");
    item->title = std::string("Options feed");
    item->bSubscribe = 1;
    home.news->synItemToDB(*item);
    const std::int64_t rid = item->rid.value_or(0);
    ASSERT_GT(rid, 0);
    pf::NotificationCenter center;
    RBSourceManager::Environment env;
    env.news = home.news;
    env.center = &center;
    env.subscribeAppRss = [] { return false; };
    env.setSubscribeAppRss = [](bool) {};
    auto manager = RBSourceManager::create(env);
    manager->loadDataFromDB(true, false);
    RBReadModel::setServices({home.news, manager, false, nullptr});

    auto stored = reader_test::store(home, reader_test::article("https://news.test/o/1", std::string(60, 'c')), rid);
    ASSERT_TRUE(stored);
    // As a list reads it back: the row knows it is stored.
    auto model = RBReadModel::initWithModelId(stored->cacheDBObject()->dbNid().value_or(0));
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->source());
    EXPECT_EQ(model->siteTitle(), "Options feed");
    EXPECT_EQ(model->sourceTitle(), "Options feed");
    EXPECT_EQ(model->from(), std::string("Options feed"));

    std::atomic<int> favoured{-1};
    EXPECT_EQ(model->tryOptionNumber(1, [&](const auto& m, std::int64_t o, std::int64_t r) {
        EXPECT_EQ(m, model);
        EXPECT_EQ(o, 1);
        favoured = int(r);
    }), 1);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return favoured.load() >= 0; }, 20));
    EXPECT_EQ(favoured.load(), 1);
    std::int64_t mark = -1;
    EXPECT_EQ(model->tryOptionNumber(2, [&](const auto&, std::int64_t, std::int64_t r) { mark = r; }), 1);
    EXPECT_EQ(mark, 1);

    std::atomic<int> deleted{-1};
    EXPECT_EQ(model->tryOptionNumber(3, [&](const auto&, std::int64_t o, std::int64_t r) {
        if (o == 3) deleted = int(r);
    }), -1);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return deleted.load() >= 0; }, 20));
    EXPECT_EQ(deleted.load(), 1);
    RBReadModel::setServices({home.news, nullptr, false, nullptr});
}

TEST(RBReadModel, APartialFeedsStoredPageIsExtractedWhenOpened) {
    auto home = reader_test::freshNews("extract");
    lunvex::test::LoopbackServer server;
    const std::string page = rrmt::newsPage();
    server.handle("/a/*", [&](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = page;
        return r;
    });
    auto extractor = RBArticleExtractor::create(home.news);
    std::atomic<int> extractions{0};
    auto hook = extractor->hook();
    RBReadModel::setServices({home.news, nullptr, false,
                              [&extractions, hook](const auto& m, const auto& c, const auto& s, std::function<void()> done) {
                                  ++extractions;
                                  hook(m, c, s, std::move(done));
                              }});
    auto feed = reader_test::storedFeed(home, true);
    const std::int64_t rid = feed->item()->rid.value_or(0);
    ASSERT_GE(rid, 5000);
    const std::string url = server.url("/a/1");
    auto downloaded = reader_test::fetchText(url);
    ASSERT_EQ(downloaded, page);
    auto a = reader_test::article(url, std::string(40, 's'));
    a.page = downloaded;
    auto stored = reader_test::store(home, a, rid);
    ASSERT_TRUE(stored);
    auto model = RBReadModel::initWithModel(stored, feed);
    ASSERT_TRUE(rrmt::loadPart(model, 0));
    EXPECT_FALSE(model->currentExtractContentValid());
    bool ok = false;
    ASSERT_TRUE(rrmt::loadPart(model, 2, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(extractions.load(), 1);
    EXPECT_TRUE(model->shouldUseOptionData(2));
    auto injected = model->pageExtractHtml();
    ASSERT_TRUE(injected);
    EXPECT_NE(injected->find("voted eleven to two"), std::string::npos);
    EXPECT_NE(injected->find("Work on the foundations"), std::string::npos);
    EXPECT_EQ(injected->find("Most read"), std::string::npos);

    // The text was stored: the next opening loads it without extracting again.
    auto again = RBReadModel::initWithModelId(stored->cacheDBObject()->dbNid().value_or(0));
    ASSERT_TRUE(again);
    ASSERT_TRUE(rrmt::loadPart(again, 0));
    ASSERT_TRUE(rrmt::loadPart(again, 2, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(extractions.load(), 1);
    ASSERT_TRUE(again->pageExtractHtml());
    EXPECT_NE(again->pageExtractHtml()->find("voted eleven to two"), std::string::npos);

    // A feed whose offline style does not ask for extraction is left alone.
    auto plain = reader_test::storedFeed(home, false, "Plain feed");
    auto b = reader_test::article(server.url("/a/2"), std::string(40, 's'));
    b.page = page;
    auto other = RBReadModel::initWithModel(reader_test::store(home, b, plain->item()->rid.value_or(0)), plain);
    ASSERT_TRUE(rrmt::loadPart(other, 0));
    ASSERT_TRUE(rrmt::loadPart(other, 2, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(extractions.load(), 1);
    EXPECT_FALSE(other->pageExtractHtml());
    RBReadModel::setServices({home.news, nullptr, false, nullptr});
}

TEST(RBReadModel, AnExtractionThatCannotStartAnswersOnce) {
    auto home = reader_test::freshNews("noextract");
    auto extractor = RBArticleExtractor::create(home.news);
    auto stored = reader_test::store(home, reader_test::article("https://news.test/x/1", std::string(40, 's')));
    std::atomic<int> answers{0};
    // No stored page, and no article at all.
    extractor->extract(stored, QXEModelContent::initWithModel(stored), nullptr, [&] { ++answers; });
    extractor->extract(nullptr, nullptr, nullptr, [&] { ++answers; });
    EXPECT_EQ(answers.load(), 2);
}

TEST(RBReadModel, AMarkdownFileArticleGetsTheMarkdownPage) {
    auto home = reader_test::freshNews("markdown");
    const auto dir = lunvex::test::makeTempDir("reader-md");
    const std::string url = "file://" + (dir / "Notes.md").string();
    auto model = RBReadModel::initWithModel(reader_test::store(home, reader_test::article(url, "# From the feed\n\ntext")));
    ASSERT_TRUE(model);
    ASSERT_TRUE(rrmt::loadPart(model, 0));
    EXPECT_TRUE(model->isMarkdownDocument());
    auto page = model->pageHtml();
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("data-use-markdown=\"1\""), std::string::npos);
    EXPECT_NE(page->find("Notes"), std::string::npos);
    EXPECT_FALSE(model->needExtractContent());
}
