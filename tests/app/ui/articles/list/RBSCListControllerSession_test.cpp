// ctest-labels: unit
#include <gtest/gtest.h>

#include "../../sources/cells/SourceCellsTestSupport.h"
#include "ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/shell/ListMenu.h"
#include "app/update/QXEItem.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;

namespace sc_session_test {

// The mirror table, also recording what the session asks of the screen.
class SessionTable : public MirrorTable {
public:
    using MirrorTable::MirrorTable;
    void scrollToEdge(bool bottom, bool searchTable, bool) override {
        edges.push_back((bottom ? "bottom" : "top") + std::string(searchTable ? " of the results" : ""));
    }
    void titleViewChanged() override { ++titleChanges; }
    void showSourceMessage(const std::string& text, const std::string& subtitle) override {
        messages.push_back(text + "|" + subtitle);
    }
    void showFailure(const std::string& text) override { failures.push_back(text); }
    bool isVisible() const override { return visible; }
    double contentOffsetY() const override { return offset; }

    std::vector<std::string> edges, messages, failures;
    int titleChanges = 0;
    bool visible = true;
    double offset = 0;
};

struct SessionList {
    Fixture fx;
    std::int64_t rid = 0;
    RBSourceItemPtr feed;
    RBSCListControllerPtr list = RBSCListController::make();
    SessionTable table{*list};

    explicit SessionList(const std::string& name, int articles = 30) : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        rid = addFeed(fx.news, "https://session.example/feed");
        addArticles(fx.news, rid, articles, 10);
        fx.mg->loadDataFromDB(true, false);
        feed = fx.mg->getSourceItemFromRSSRId(rid);
        list->setTable(&table);
        list->viewDidLoad();
    }
    ~SessionList() { list->setTable(nullptr); }
    void open() {
        list->setSource(feed);
        ASSERT_TRUE(test::waitFor([&] { return list->dataSourceCount() > 0 && !list->isloadingOption(); }, 20));
    }
    std::shared_ptr<QXEItem> record() { return std::dynamic_pointer_cast<QXEItem>(feed->item()); }
};

// A feed whose download state and update count the test sets.
struct CountingFeed : test::FakeFeed {
    std::int64_t updated = 0;
    std::int64_t lastUpdateNumber() const override { return updated; }
};

}  // namespace sc_session_test

using namespace sc_session_test;

TEST(RBSCListSession, GoToCommandsActOnTheFirstKeyAndOnlyOnAVisibleList) {
    SessionList s("session-goto");
    s.open();
    pf::Dictionary both;
    both.set("top", pf::Value(std::int64_t(1)));
    both.set("end", pf::Value(std::int64_t(1)));
    pf::NotificationCenter::defaultCenter().post(shell::kListGotoNotification, nullptr, both);
    ASSERT_TRUE(test::waitFor([&] { return !s.table.edges.empty(); }, 5));
    EXPECT_EQ(s.table.edges, std::vector<std::string>{"top"}) << "top wins and nothing loads to the end";
    EXPECT_FALSE(s.list->isloadingOption());

    s.table.visible = false;
    pf::Dictionary bottom;
    bottom.set("bottom", pf::Value(std::int64_t(1)));
    s.list->menuGotoNotification(bottom);
    EXPECT_EQ(s.table.edges.size(), 1u) << "a hidden list does nothing";
    s.table.visible = true;
    s.list->setKeyword(std::string("Article"));
    s.list->menuGotoNotification(bottom);
    EXPECT_EQ(s.table.edges.back(), "bottom of the results");
}

TEST(RBSCListSession, ADownloadThatAddedArticlesSpeaksUnlessTheFeedIsQuiet) {
    SessionList s("session-added");
    s.open();
    auto record = s.record();
    ASSERT_TRUE(record) << "feeds keep a download record";
    record->setDownloadAddResult(3);
    s.list->_sourceDownloadAddResultChanged();
    ASSERT_EQ(s.table.messages.size(), 1u);
    EXPECT_EQ(s.table.messages.front(), "3 articles added|" + s.feed->title());

    record->bDotDisturb = 1;
    record->bremindFlag = 0;
    s.list->_enableNextMoreRefresh(true);
    s.list->_sourceDownloadAddResultChanged();
    EXPECT_EQ(s.table.messages.size(), 1u) << "do-not-disturb: no message";

    record->setDownloadAddResult(0);
    s.list->_sourceDownloadAddResultChanged();
    EXPECT_EQ(s.table.messages.size(), 1u);
}

TEST(RBSCListSession, ATimedOutDownloadShowsItsFailureOtherErrorsNothing) {
    SessionList s("session-error");
    s.open();
    auto record = s.record();
    ASSERT_TRUE(record);
    record->setLastError(pf::Error("NSURLErrorDomain", -1002));
    s.list->sourceLastError();
    EXPECT_TRUE(s.table.failures.empty());
    record->setLastError(pf::Error("NSURLErrorDomain", -1001));
    s.list->sourceLastError();
    ASSERT_EQ(s.table.failures.size(), 1u);
    EXPECT_EQ(s.table.failures.front().rfind("下载失败", 0), 0u);
}

TEST(RBSCListSession, TheTitleShowsTheDownloadThenTheNewArticlesAndItsTapLoadsOrScrolls) {
    SessionList s("session-title", 0);
    auto feed = std::make_shared<CountingFeed>();
    feed->loading = true;
    s.list->setSource(feed);
    s.list->_safeCheckSourceState(false);
    EXPECT_EQ(s.list->navTitleView(), RBSCListController::TitleView::Loading);

    feed->loading = false;
    feed->updated = 7;
    s.list->setPreMoreCount(5);
    s.list->_safeCheckSourceState(false);
    EXPECT_EQ(s.list->navTitleView(), RBSCListController::TitleView::Result);
    EXPECT_NE(s.list->navTitleResultText().find('5'), std::string::npos) << s.list->navTitleResultText();
    EXPECT_EQ(s.list->navTitleResultText().find('7'), std::string::npos) << "the smaller count";

    // Scrolled down, newest first: to the first row.
    s.table.offset = 200;
    s.list->tapNavResultViewAction();
    EXPECT_EQ(s.table.edges, std::vector<std::string>{"top"});
    // At the top: the earlier page.
    s.table.offset = 0;
    s.list->tapNavResultViewAction();
    EXPECT_TRUE(s.list->isPreMoreRefreshing());

    // Nothing waits any more: the title view goes.
    s.list->setPreMoreCount(0);
    EXPECT_TRUE(s.list->_updateNavTitleResultView());
    EXPECT_EQ(s.list->navTitleView(), RBSCListController::TitleView::None);
    EXPECT_FALSE(s.list->_updateNavTitleResultView());
}

TEST(RBSCListSession, AFilterChangeEmptiesTheListAndLoadsItAgain) {
    SessionList s("session-reset");
    s.open();
    const int reloads = s.table.reloads;
    ASSERT_TRUE(s.record());
    s.record()->totalModels = 30;
    s.list->sourceFilterChanged();
    EXPECT_GT(s.table.reloads, reloads) << "the emptied list is shown";
    EXPECT_EQ(s.list->preMoreCount(), 0);
    ASSERT_TRUE(test::waitFor([&] { return s.list->dataSourceCount() > 0 && !s.list->isloadingOption(); }, 20))
        << "a subscribed feed with articles loads again";
}

TEST(RBSCListSession, LeavingDropsTheFeedsCachedFilterSet) {
    SessionList s("session-end");
    s.open();
    auto cached = s.feed->item()->filterStyles();
    ASSERT_TRUE(cached);
    EXPECT_EQ(s.feed->item()->filterStyles(), cached);
    s.list->didPopViewControllerAnimated();
    EXPECT_NE(s.feed->item()->filterStyles(), cached) << "read again on the next visit";
}

TEST(RBSCListSession, LeavingKeepsTheFirstVisibleArticleForTheNextVisit) {
    SessionList s("session-position");
    s.open();
    s.table.scrollRowToTop(RBIndexPath::make(3, 0));
    const auto expected = nidAt(*s.list, RBIndexPath::make(3, 0));
    s.list->didPopViewControllerAnimated();
    ASSERT_TRUE(s.feed->item()->llsid);
    EXPECT_EQ(*s.feed->item()->llsid, expected);

    // The next visit opens there.
    Settings::set()->setListLastSessionLocation(true);
    auto again = RBSCListController::make();
    SessionTable table(*again);
    again->setTable(&table);
    again->viewDidLoad();
    again->setSource(s.feed);
    ASSERT_TRUE(test::waitFor([&] { return again->dataSourceCount() > 0 && !again->isloadingOption(); }, 20));
    bool found = false;
    again->_synDataSource([&](RBSections& ds) {
        for (const auto& sec : ds)
            for (const auto& m : sec->modes)
                if (articleNid(*m) == expected) found = true;
    });
    EXPECT_TRUE(found);
    again->setTable(nullptr);
    Settings::set()->setListLastSessionLocation(false);
}

}  // namespace lunvex::ui
