// ctest-labels: unit
#include "app/ui/sources/preview/RBImportRSSURLController.h"

#include <gtest/gtest.h>

#include <set>

#include "../ImportFixture.h"
#include "LoopbackServer.h"
#include "app/update/QXEItem.h"

namespace lunvex::ui {

using namespace import_test;

namespace {

test::LoopbackServer::Response feedResponse(std::string body) {
    test::LoopbackServer::Response r;
    r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"}};
    r.body = std::move(body);
    return r;
}

struct Recorded {
    std::vector<std::pair<RBToastKind, std::string>> toasts;
    int leaves = 0;
    std::vector<std::string> sheets;
    std::function<void(int)> sheetAnswer;
    bool has(const std::string& text) const {
        for (const auto& t : toasts)
            if (t.second == text) return true;
        return false;
    }
};

std::shared_ptr<RBImportRSSURLController> loadedPreview(ImportHome& home, std::optional<std::string> file,
                                                        const std::string& origin, Recorded& seen) {
    auto screen = RBImportRSSURLController::NewImportFileController(file, origin, std::nullopt,
                                                                    {home.mg, home.news, home.engine});
    screen->feedback.toast = [&seen](RBToastKind kind, const std::string& text) { seen.toasts.emplace_back(kind, text); };
    screen->feedback.leave = [&seen] { ++seen.leaves; };
    screen->feedback.sheet = [&seen](const std::vector<std::string>& titles, std::function<void(int)> answer) {
        seen.sheets = titles;
        seen.sheetAnswer = std::move(answer);
    };
    screen->startLoading();
    EXPECT_TRUE(test::waitFor([&] { return screen->state() != 0 && !screen->documentLoading(); }, 20));
    return screen;
}

}  // namespace

TEST(RBImportRSSURLController, AFeedFromTheLoopbackServerListsItsChannelAndArticles) {
    ImportHome home("preview-net");
    test::LoopbackServer server;
    server.handle("/feed.xml", [](const auto&) { return feedResponse(rss("Loop News", 3, "https://loop.example/a")); });
    Recorded seen;
    auto screen = loadedPreview(home, std::nullopt, server.url("/feed.xml"), seen);

    EXPECT_EQ(screen->state(), 1);
    ASSERT_EQ(screen->numberOfSections(), 2u);
    EXPECT_GT(screen->numberOfRows(0), 0u) << "channel details";
    ASSERT_EQ(screen->numberOfRows(1), 3u);
    EXPECT_EQ(screen->cornerType(1, 0), 1);
    EXPECT_EQ(screen->cornerType(1, 1), 0);
    EXPECT_EQ(screen->cornerType(1, 2), 2);
    std::set<std::string> titles;
    for (const auto& article : screen->articles()) titles.insert(article->showTitle().value_or(""));
    EXPECT_EQ(titles, (std::set<std::string>{"Loop News 0", "Loop News 1", "Loop News 2"}));
    EXPECT_EQ(screen->title(), "Loop News,(3)");
    EXPECT_TRUE(seen.has("Loading Completed"));

    // The preview record: stored, disabled and unsubscribed.
    auto record = screen->qxeItem();
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->rid);
    auto stored = home.news->getUserItemNotScribteFromUrl(server.url("/feed.xml"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rid, record->rid);
    EXPECT_EQ(stored->disable.value_or(-1), 1);
    EXPECT_EQ(stored->bSubscribe.value_or(-1), 0);
    EXPECT_FALSE(home.mg->isSubscribeForUrl(server.url("/feed.xml")));

    // The next preview of the address takes the same record up again.
    Recorded again;
    auto second = loadedPreview(home, std::nullopt, server.url("/feed.xml"), again);
    ASSERT_TRUE(second->qxeItem());
    EXPECT_EQ(second->qxeItem()->rid, record->rid);
}

TEST(RBImportRSSURLController, AStoredPreviewRecordIsRepairedOnlyWhenItsFlagsDiffer) {
    ImportHome home("preview-repair");
    test::LoopbackServer server;
    server.handle("/f.xml", [](const auto&) { return feedResponse(rss("Repair", 1, "https://r.example/")); });
    const std::string url = server.url("/f.xml");
    auto record = QXEItem::RSSItemWithUrlString(url);
    record->gid = home.news->userGroup()->gid;
    record->cateid = home.news->userCategory()->cateid;
    record->bSubscribe = 0;
    record->disable = 0;
    record->del = 1;
    home.news->synItemToDB(*record);
    ASSERT_TRUE(record->rid);
    Recorded seen;
    auto screen = loadedPreview(home, std::nullopt, url, seen);
    ASSERT_TRUE(screen->qxeItem());
    EXPECT_EQ(screen->qxeItem()->rid, record->rid);
    auto stored = home.news->getUserItemNotScribteFromUrl(url);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->disable.value_or(-1), 1);
    EXPECT_EQ(stored->del.value_or(-1), 0);
}

TEST(RBImportRSSURLController, AFileWithoutArticlesShowsThePlaceholderAndAZeroCount) {
    ImportHome home("preview-empty");
    const auto path = test::makeTempDir("empty-feed") / "news.xml";
    writeFile(path, "not a feed at all");
    Recorded seen;
    auto screen = loadedPreview(home, path.string(), "http://127.0.0.1:1/news.xml", seen);
    EXPECT_EQ(screen->state(), -1);
    EXPECT_EQ(screen->numberOfSections(), 0u);
    EXPECT_EQ(screen->title(), "news,(0)");
    EXPECT_TRUE(screen->emptyShown());
    EXPECT_TRUE(seen.has("Loading Completed")) << "reported for an empty load too";
    screen->emptyAction();
    EXPECT_EQ(seen.leaves, 1);
}

TEST(RBImportRSSURLController, TheReaderStepsThroughArticlesAndNeverDeletes) {
    ImportHome home("preview-paging");
    const auto path = test::makeTempDir("paging-feed") / "three.xml";
    writeFile(path, rss("Three", 3, "https://three.example/"));
    Recorded seen;
    auto screen = loadedPreview(home, path.string(), "http://127.0.0.1:1/three.xml", seen);
    ASSERT_EQ(screen->numberOfRows(1), 3u);
    const auto articles = screen->articles();
    auto paging = screen->pagingBlock();
    struct Reply {
        std::optional<RBImportRSSURLController::Page> page;
        std::int64_t state = 99;
    };
    auto ask = [&](std::size_t from, std::int64_t direction) {
        Reply r;
        paging(RBImportRSSURLController::Page{articles[from], screen->sourceItem(), false}, direction,
               [&r](const auto& page, std::int64_t state) { r = {page, state}; });
        return r;
    };
    auto next = ask(0, 1);
    EXPECT_EQ(next.state, 0);
    ASSERT_TRUE(next.page);
    EXPECT_EQ(next.page->article, articles[1]);
    EXPECT_EQ(ask(1, 0).page->article, articles[0]);
    EXPECT_EQ(ask(2, 1).state, 1) << "nothing after the last row";
    EXPECT_EQ(ask(0, 0).state, 1);
    EXPECT_EQ(ask(1, 2).state, -1) << "the preview deletes nothing";
    EXPECT_EQ(screen->numberOfRows(1), 3u);
    EXPECT_EQ(ask(1, 7).state, 2);
    // A tap opens through the program's hook unless the screen has its own.
    std::vector<std::string> opened;
    RBImportRSSURLController::openArticle = [&](const RBImportRSSURLController::Page& page, auto paging) {
        opened.push_back(page.article == articles[0] && paging ? "program" : "wrong");
    };
    screen->_gotoShowMode(articles[0]);
    screen->showArticle = [&](const RBImportRSSURLController::Page&, auto) { opened.push_back("own"); };
    screen->_gotoShowMode(articles[0]);
    RBImportRSSURLController::openArticle = nullptr;
    EXPECT_EQ(opened, (std::vector<std::string>{"program", "own"}));
    screen.reset();
    Reply gone;
    paging(RBImportRSSURLController::Page{articles[0], nullptr, false}, 1,
           [&gone](const auto& page, std::int64_t state) { gone = {page, state}; });
    EXPECT_EQ(gone.state, 2);
}

TEST(RBImportRSSURLController, SubscribingTurnsThePreviewRecordIntoASubscribedSource) {
    ImportHome home("preview-subscribe");
    const auto path = test::makeTempDir("sub-feed") / "sub.xml";
    writeFile(path, rss("Sub", 2, "https://sub.example/"));
    const std::string origin = "http://127.0.0.1:1/sub.xml";
    Recorded seen;
    auto screen = loadedPreview(home, path.string(), origin, seen);
    screen->subscribeRss();
    ASSERT_EQ(seen.sheets.size(), 2u);
    EXPECT_EQ(seen.sheets[1], "Subscribe");
    seen.sheetAnswer(3);
    ASSERT_TRUE(test::waitFor([&] { return seen.has("订阅成功"); }, 20));
    EXPECT_TRUE(home.mg->isSubscribeForUrl(origin));
    // A second ask is only acknowledged.
    seen.sheets.clear();
    screen->subscribeRss();
    EXPECT_TRUE(seen.has("Subscribed"));
    EXPECT_TRUE(seen.sheets.empty());
}

TEST(RBImportRSSURLController, ALiveSourceOfTheAddressIsTheOneShownAndIsNotSubscribedTwice) {
    ImportHome home("preview-live");
    const std::string origin = "https://live.example/feed.xml";
    home.storedFeed(origin, "Live");
    home.load();
    ASSERT_TRUE(home.mg->isSubscribeForUrl(origin));
    const auto path = test::makeTempDir("live-feed") / "live.xml";
    writeFile(path, rss("Live", 2, "https://live.example/"));
    Recorded seen;
    auto screen = loadedPreview(home, path.string(), origin, seen);
    ASSERT_TRUE(screen->sourceItem());
    EXPECT_EQ(screen->sourceItem(), home.mg->getExistSourceItemFromURL(origin));
    screen->subscribeRss();
    EXPECT_TRUE(seen.has("Subscribed"));
    EXPECT_TRUE(seen.sheets.empty());
}

TEST(RBImportRSSURLController, ChannelRowsCopyOnlyAfterConfirmation) {
    ImportHome home("preview-copy");
    const auto path = test::makeTempDir("copy-feed") / "copy.xml";
    writeFile(path, rss("Copy", 1, "https://copy.example/"));
    Recorded seen;
    auto screen = loadedPreview(home, path.string(), "https://copy.example/feed.xml", seen);
    const auto rows = screen->channelRows();
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> copied;
    std::function<void(bool)> answer;
    std::string asked;
    screen->feedback.copy = [&](const std::string& text) { copied.push_back(text); };
    screen->feedback.message = [&](const std::string& title, const std::string&, std::function<void(bool)> a) {
        asked = title;
        answer = std::move(a);
    };
    screen->selectChannelRow(0);
    EXPECT_EQ(asked, "Select Option");
    answer(false);
    EXPECT_TRUE(copied.empty());
    screen->selectChannelRow(0);
    answer(true);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], rows[0].value.empty() ? rows[0].name : rows[0].value);
    EXPECT_TRUE(seen.has("Succeed"));
}

}  // namespace lunvex::ui
