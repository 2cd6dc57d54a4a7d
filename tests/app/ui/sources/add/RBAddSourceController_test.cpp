// ctest-labels: unit
#include "app/ui/sources/add/RBAddSourceController.h"

#include <gtest/gtest.h>

#include "AddTestSupport.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/ui/sources/add/RBAddOptionSubscribe.h"

namespace lunvex {
namespace {

using namespace add_test;
using namespace source_manager_test;

struct AddScreen {
    Fixture fx;
    std::shared_ptr<QXEgConfigure> db;
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<RBAddSourceController> c;
    int changes = 0;

    explicit AddScreen(const std::string& name) : fx(freshHome(name)) {
        fx.mg->loadDataFromDB(true, false);
        db = openSiteDB(fx.home.dir / "site");
        c = RBAddSourceController::create({fx.mg, db.get(), "file:///icons"});
        c->setPresenter(presenter);
        c->resultsChanged = [this] { ++changes; };
    }
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& o : c->results()) out.push_back(o->siteUrl.empty() ? o->className() : o->siteUrl);
        return out;
    }
    void search(const std::string& text) {
        int before = changes;
        c->updateSearchText(text);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return changes > before; }, 20)) << text;
    }
};

TEST(RBAddSourceSearch, AHostListsHttpThenHttpsThenTheDirectoryMatches) {
    AddScreen s("add-host");
    addFeed(s.fx.news, "https://example.com");
    s.fx.mg->loadDataFromDB(true, false);
    s.search("example.com");
    EXPECT_EQ(s.urls(), (std::vector<std::string>{"http://example.com", "https://example.com",
                                                  "https://example.com/feed.xml", "https://blog.example.com/atom"}));
    auto rows = s.c->results();
    // Each keyword candidate is marked by its own address.
    EXPECT_FALSE(rows[0]->isSubscribed());
    EXPECT_TRUE(rows[1]->isSubscribed());
    EXPECT_EQ(RBAddSourceController::cellKind(*rows[0]), RBAddCellKind::Keyword);
    EXPECT_EQ(RBAddSourceController::cellKind(*rows[2]), RBAddCellKind::Add);
    EXPECT_FALSE(RBAddSourceController::hasAddAction(RBAddCellKind::Keyword));
    EXPECT_EQ(rows[2]->from, kRBAddOptionFromSearch);
    EXPECT_EQ(rows[2]->headerImageUrl, "file:///icons/ex.png");
    EXPECT_TRUE(rows[3]->headerImageUrl.empty());  // its icon name leaves the folder

    // The same text again starts no search; spaces clear the list.
    const long started = s.c->searchesStarted();
    s.c->updateSearchText("  example.com ");
    EXPECT_EQ(s.c->searchesStarted(), started);
    s.search("   ");
    EXPECT_TRUE(s.c->results().empty());
    EXPECT_EQ(s.c->key().value_or("-"), "");
}

TEST(RBAddSourceSearch, AnAddressEqualToAMatchListsOnlyTheMatch) {
    AddScreen s("add-exact");
    s.search("https://exact.example.net/feed");
    EXPECT_EQ(s.urls(), (std::vector<std::string>{"https://exact.example.net/feed"}));
    EXPECT_EQ(s.c->results()[0]->title, "Exact");
    s.search("http");  // only the start of a scheme: no keyword rows
    for (const auto& o : s.c->results()) EXPECT_FALSE(isKeywordOption(*o)) << o->siteUrl;
    s.search("cxw");
    ASSERT_FALSE(s.c->results().empty());
    EXPECT_EQ(s.c->results().back()->className(), "RBAddOptionInnerAppNews");
}

TEST(RBAddSourceSearch, AnAnswerForAnOlderTextIsNeverShown) {
    AddScreen s("add-stale");
    s.c->updateSearchText("news");
    s.c->updateSearchText("blog.example");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.changes > 0 && s.c->results().size() == 3; }, 20));
    // Let any late answer of the first text arrive, then look again.
    lunvex::test::waitFor([] { return false; }, 0.3);
    for (const auto& o : s.c->results()) EXPECT_EQ(o->siteUrl.find("news"), std::string::npos) << o->siteUrl;
    // The cancel test of a worker answers true once the key moved on.
    auto found = s.c->searchSiteKeyword("example", [](const std::string&) { return true; });
    EXPECT_FALSE(found);
}

TEST(RBAddSourceTap, AFeedAddressWithAScriptAsksAndSubscribesNothingOnCancel) {
    AddScreen s("add-feedurl");
    const std::string typed = "feed://app?url=https%3A%2F%2Fscripted.example%2Ffeed&condition=//item&script=steal()";
    s.search(typed);
    ASSERT_FALSE(s.c->results().empty());
    ASSERT_EQ(s.c->results()[0]->siteUrl, typed);
    s.presenter->confirmAnswer = false;
    s.c->didSelectResult(0);
    ASSERT_EQ(s.presenter->confirms.size(), 1u);
    EXPECT_NE(s.presenter->confirms[0].second.find("script: steal()"), std::string::npos);
    EXPECT_NE(s.presenter->confirms[0].second.find("condition: //item"), std::string::npos);
    EXPECT_TRUE(s.presenter->details.empty());
    EXPECT_FALSE(s.fx.mg->isSubscribeForUrl("https://scripted.example/feed"));

    // The subscribe action asks the same and goes no further on cancel.
    auto option = AddOptionFromVFeedURL(*pf::URL::parse(typed));
    optionSubscribe(option, s.presenter, s.fx.mg, [](const RBAddOptionPtr&, bool) { ADD_FAILURE(); });
    EXPECT_EQ(s.presenter->confirms.size(), 2u);
    EXPECT_TRUE(s.presenter->sheets.empty());
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_FALSE(s.fx.mg->isSubscribeForUrl("https://scripted.example/feed"));

    // Accepted, the tap opens the feed's page.
    s.presenter->confirmAnswer = true;
    s.c->didSelectResult(0);
    ASSERT_EQ(s.presenter->details.size(), 1u);
    EXPECT_EQ(s.presenter->details[0].second->siteUrl, "https://scripted.example/feed");
    // An address that cannot be read says so.
    s.search("feed://nowhere?x=1");
    s.c->didSelectResult(0);
    EXPECT_EQ(s.presenter->lastToast().second, "Invalid");
}

TEST(RBAddSourceTap, MenuRowsRouteByType) {
    AddScreen s("add-menu");
    std::vector<std::int64_t> chosen;
    s.c->menuEntryChosen = [&](const std::shared_ptr<RBAddSelectOption>& o) { chosen.push_back(o->type); };
    for (long row = 0; row < 8; ++row) s.c->didSelectMenuRow(row);
    EXPECT_EQ(chosen, (std::vector<std::int64_t>{0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(RBAddSourceController::sourceOptionOps(0), 2);
    EXPECT_EQ(RBAddSourceController::sourceOptionOps(2), 1);
    EXPECT_FALSE(RBAddSourceController::sourceOptionOps(5));
    EXPECT_EQ(RBAddSourceController::rowHeight(RBAddCellKind::Menu), 74);
    EXPECT_EQ(RBAddSourceController::rowHeight(RBAddCellKind::Keyword), 70);
}

TEST(RBAddOptionSubscribeOutcomes, TheTablesOfToasts) {
    struct Case {
        std::int64_t added, existed, invalid, failed;
        const char* text;
        bool done;
    } cases[] = {{1, 0, 0, 0, "订阅成功", true}, {1, 0, 1, 1, "订阅成功", true}, {0, 1, 1, 0, "添加失败", false},
                 {0, 1, 0, -1, "添加失败", false}, {0, 1, 0, 0, "已经添加", true}, {0, 0, 0, 0, "无效源", false}};
    for (const auto& c : cases) {
        auto o = subscribeOutcome(c.added, c.existed, c.invalid, c.failed);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.done, c.done);
    }
    EXPECT_EQ(folderAddOutcome(true, 2, 1).text, "订阅成功");
    EXPECT_EQ(folderAddOutcome(true, 0, 1).text, "添加失败");
    EXPECT_EQ(folderAddOutcome(true, 0, 0).text, "已经添加");
    auto no = folderAddOutcome(false, 0, 0);
    EXPECT_EQ(no.text, "添加失败");
    EXPECT_FALSE(no.done);
}

TEST(RBAddOptionSubscribeAction, SubscribeAndFolderOutcomesGiveTheirToasts) {
    AddScreen s("add-outcomes");
    s.search("news");
    ASSERT_GE(s.c->results().size(), 3u);
    auto match = s.c->results()[2];
    ASSERT_EQ(match->siteUrl, "https://news.example.org/rss");

    struct Result {
        int calls = 0;
        bool done = false;
    };
    auto run = [&](const RBAddOptionPtr& option, long sheet) {
        auto r = std::make_shared<Result>();
        s.presenter->sheetAnswer = sheet;
        const auto toasts = s.presenter->toastCount();
        optionSubscribe(option, s.presenter, s.fx.mg, [r](const RBAddOptionPtr&, bool done) {
            ++r->calls;
            r->done = done;
        });
        if (sheet >= 2) EXPECT_TRUE(lunvex::test::waitFor([&] { return r->calls == 1; }, 20));
        else lunvex::test::waitFor([] { return false; }, 0.2);
        EXPECT_EQ(s.presenter->toastCount(), toasts + (sheet >= 2 ? 1 : 0));
        return r;
    };
    // The add button of the match subscribes it.
    s.presenter->sheetAnswer = 3;
    s.c->addAction(match);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.presenter->toastCount() == 1; }, 20));
    EXPECT_EQ(s.presenter->lastToast().second, "订阅成功");
    EXPECT_EQ(s.presenter->lastToast().first, RBToastKind::Success);
    EXPECT_TRUE(match->isSubscribed());
    EXPECT_TRUE(lunvex::test::waitFor([&] { return s.presenter->touchesOn == 1; }));
    EXPECT_EQ(s.presenter->touchesOff, 1);
    EXPECT_EQ(s.presenter->sheets.back(), (std::vector<std::string>{"加入兴趣夹", "Subscribe"}));

    // Again for the same address: already there.
    auto again = run(AddOptionFromWebUrl("https://news.example.org/rss"), 3);
    EXPECT_EQ(s.presenter->lastToast().second, "已经添加");
    EXPECT_TRUE(again->done);
    // An address the manager cannot use.
    auto bad = RBAddOption::make();
    bad->siteUrl = "ftp://x.example/feed";
    auto failed = run(bad, 3);
    EXPECT_EQ(s.presenter->lastToast().second, "添加失败");
    EXPECT_FALSE(failed->done);
    // Cancel: no toast, no completion.
    auto cancelled = run(AddOptionFromWebUrl("https://c.example/rss"), 0);
    EXPECT_EQ(cancelled->calls, 0);

    // Into a folder.
    s.presenter->folder = s.fx.mg->createNullSourceAggregateName("Reading");
    ASSERT_TRUE(s.presenter->folder);
    auto added = run(AddOptionFromWebUrl("https://folder.example/rss"), 2);
    EXPECT_EQ(s.presenter->lastToast().second, "订阅成功");
    EXPECT_TRUE(added->done);
    EXPECT_EQ(s.presenter->pickerDismissed, 1);
    // A cancelled picker still closes and nothing is reported.
    s.presenter->folderCancelled = true;
    s.presenter->sheetAnswer = 2;
    optionSubscribe(AddOptionFromWebUrl("https://folder2.example/rss"), s.presenter, s.fx.mg,
                    [](const RBAddOptionPtr&, bool) { ADD_FAILURE(); });
    EXPECT_EQ(s.presenter->pickerDismissed, 2);
    EXPECT_FALSE(s.fx.mg->isSubscribeForUrl("https://folder2.example/rss"));
}

TEST(RBAddOptionSubscribeAction, TheInAppNewsChannelNeverShowsTheSheet) {
    AddScreen s("add-appnews");
    auto news = RBAddOptionInnerAppNews::AddOptionInnerAppNewsForKey(*s.fx.mg, "cxw");
    ASSERT_TRUE(news);
    EXPECT_FALSE(RBAddOptionInnerAppNews::AddOptionInnerAppNewsForKey(*s.fx.mg, "cxw "));
    s.presenter->confirmAnswer = false;
    optionSubscribe(news, s.presenter, s.fx.mg, [](const RBAddOptionPtr&, bool) { ADD_FAILURE(); });
    EXPECT_EQ(s.presenter->confirms.size(), 1u);
    EXPECT_TRUE(s.presenter->sheets.empty());
    news->setIsSubscribed(true);
    bool done = false;
    optionSubscribe(news, s.presenter, s.fx.mg, [&](const RBAddOptionPtr&, bool d) { done = d; });
    EXPECT_TRUE(done);
    EXPECT_EQ(s.presenter->lastToast().second, "已经添加");
    EXPECT_TRUE(s.presenter->sheets.empty());
}

}  // namespace
}  // namespace lunvex

namespace lunvex {
namespace {

TEST(RBAddOptionBinding, TheMarkFollowsTheBoundSource) {
    AddScreen s("add-binding");
    addFeed(s.fx.news, "https://bound.example/rss");
    s.fx.mg->loadDataFromDB(true, false);
    auto option = AddOptionFromWebUrl("https://bound.example/rss");
    std::shared_ptr<RBSourceItem> source;
    option->getExistSourceItem(*s.fx.mg, [&](const RBAddOptionPtr&, const std::shared_ptr<RBSourceItem>& found,
                                             bool existed) {
        source = found;
        EXPECT_TRUE(existed);
    });
    ASSERT_TRUE(source);
    int changes = 0;
    bindSourceState(option, source, [&] { ++changes; });
    EXPECT_EQ(getBindSourceState(*option), source);
    EXPECT_TRUE(option->isSubscribed());
    // Another change value leaves the mark alone; "bsubscribe" copies it again.
    option->setIsSubscribed(false);
    source->setChangedSelectorStr(std::string("nextMoreCount"));
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_FALSE(option->isSubscribed());
    source->setChangedSelectorStr(std::string("bsubscribe"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return changes == 1; }, 20));
    EXPECT_TRUE(option->isSubscribed());
    // Unbinding clears the mark and stops following.
    bindSourceState(option, nullptr);
    EXPECT_FALSE(option->isSubscribed());
    EXPECT_FALSE(getBindSourceState(*option));
    source->setChangedSelectorStr(std::string("other"));
    source->setChangedSelectorStr(std::string("bsubscribe"));
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace lunvex
