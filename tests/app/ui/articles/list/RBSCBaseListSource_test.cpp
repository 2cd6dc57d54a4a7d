// ctest-labels: unit
#include <gtest/gtest.h>

#include <map>

#include "../../sources/cells/SourceCellsTestSupport.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/articles/list/RBSCBaseListController.h"
#include "app/ui/common/url/URLForms.h"
#include "TestSupport.h"

namespace lunvex::ui {

namespace sc_base_source_test {

// A list that counts its hooks and answers the panel's settings the test sets.
class BaseProbeList : public RBSCBaseListController {
public:
    std::map<std::string, int> heard;
    bool force = false, panel = true, newestFirst = true;
    long prePage = 20;
    RBRssPtr resetWith;

    void souceChangeBefore() override { ++heard["before"]; }
    void souceChanged() override { ++heard["changed"]; }
    bool forceInitLoad() const override { return force; }
    void asynReLoadDataSource() override { ++heard["reload"]; }
    void _loadSkipToPreEndAction() override { ++heard["skipToNewest"]; }
    void _loadPreMoreAction() override { ++heard["newerPage"]; }
    bool enableTopFVPopView() const override { return panel; }
    bool modelListDBReverseOrder() const override { return newestFirst; }
    long loadPrePageSize() const override { return prePage; }
    void _sourceDownloadStateChanged() override { ++heard["downloadState"]; }
    void _sourceDownloadAddResultChanged() override { ++heard["downloadAddResult"]; }
    void _aggregateSourceListChanged() override { ++heard["members"]; }
    void _shouldResetUI(const RBRssPtr& s) override {
        ++heard["reset"];
        resetWith = s;
    }
    void sourceLastError() override { ++heard["lastError"]; }
    void sourceFilterChanged() override { ++heard["filter"]; }
};

// The screen side: what the list asked of it.
class BaseScreenProbe : public RBArticleListTable {
public:
    void reloadRows() override { ++reloads; }
    void applyChanges(const RBListChanges&) override {}
    std::vector<RBIndexPath> visibleRows() const override { return {}; }
    void scrollRowToTop(RBIndexPath) override {}
    void titleChanged(const std::string& t) override { titles.push_back(t); }
    void showTopPanel(const std::string& text, const std::string&, std::function<bool(int)> t) override {
        shown = true;
        panelText = text;
        tap = std::move(t);
        ++shows;
    }
    void setTopPanelText(const std::string& text) override { panelText = text; }
    void dismissTopPanel() override { shown = false; }
    double contentOffsetY() const override { return offset; }
    void scrollToTop(bool) override { ++scrollsToTop; }
    void showFailure(const std::string& text) override { failures.push_back(text); }
    void setActivityIndicatorRunning(bool on) override { indicator.push_back(on); }
    void closeScreen() override { ++closes; }
    // A click on the panel: it hides when the list answers so.
    bool click(int code) {
        const bool hides = tap(code);
        if (hides) shown = false;
        return hides;
    }

    int reloads = 0, shows = 0, scrollsToTop = 0, closes = 0;
    bool shown = false;
    double offset = 0;
    std::string panelText;
    std::function<bool(int)> tap;
    std::vector<std::string> titles, failures;
    std::vector<bool> indicator;
};

struct BaseProbe {
    std::shared_ptr<BaseProbeList> list = std::make_shared<BaseProbeList>();
    BaseScreenProbe screen;
    std::shared_ptr<test::FakeFeed> feed = std::make_shared<test::FakeFeed>();
    BaseProbe() { Settings::set()->setListNoImage(false); }
    ~BaseProbe() { list->setTable(nullptr); }
    void show() { list->setTable(&screen); }
    // The hooks run on the main queue: let them.
    void settle() { test::drainMain(); }
};

}  // namespace sc_base_source_test

using namespace sc_base_source_test;

TEST(RBSCBaseListBinding, OnlyANewSourceRunsTheHooksAndTheFirstResetsTheOption) {
    BaseProbe p;
    p.list->updateLoadingOption(3);
    p.list->setSource(p.feed);
    EXPECT_EQ(p.list->currentLoadingOption(), 0) << "binding the first source resets the option";
    EXPECT_EQ(p.list->heard["before"], 1);
    EXPECT_EQ(p.list->heard["changed"], 1);
    EXPECT_EQ(p.list->heard["reload"], 0) << "no forced load and no table: nothing loads";

    p.list->setSource(p.feed);
    EXPECT_EQ(p.list->heard["before"], 1) << "the bound source again runs nothing";

    p.list->force = true;
    p.list->updateLoadingOption(2);
    auto other = std::make_shared<test::FakeFeed>();
    p.list->setSource(other);
    EXPECT_EQ(p.list->currentLoadingOption(), 2) << "rebinding keeps the option";
    EXPECT_EQ(p.list->heard["reload"], 1);
    EXPECT_EQ(p.list->heard["changed"], 2);
    p.list->retSetloadingOption();

    // A list whose table is there loads without being forced.
    p.list->force = false;
    p.show();
    p.list->setSource(std::make_shared<test::FakeFeed>());
    EXPECT_EQ(p.list->heard["reload"], 2);
}

TEST(RBSCBaseListBinding, OnlyAFolderOrFilterSetIsTheListsAggregate) {
    BaseProbe p;
    p.list->setSource(p.feed);
    EXPECT_FALSE(p.list->getRssSourceAggregate());
    p.list->setSource(RBSourceAggregateItemAppNews::make());
    EXPECT_FALSE(p.list->getRssSourceAggregate()) << "the in-app news is not";
    auto folder = RBSourceAggregateItem::make();
    p.list->setSource(folder);
    EXPECT_EQ(p.list->getRssSourceAggregate(), folder);
}

TEST(RBSCBaseListChanges, EachChangedKeyRunsItsHookLaterOnTheMainQueue) {
    struct Case {
        const char* key;
        const char* hook;
    };
    const Case cases[] = {
        {"downloadState", "downloadState"},     {"downloadAddResult", "downloadAddResult"},
        {"addSource:", "members"},              {"removeSourcesInArray:", "members"},
        {"insertSource:atIndex:", "members"},   {"removeAllSources", "members"},
        {"deleteArticle:fromDB:", "reset"},     {"lastError", "lastError"},
        {"saveFilterStyles", "filter"},
    };
    for (const auto& c : cases) {
        BaseProbe p;
        p.show();
        p.list->setSource(p.feed);
        p.feed->signal(c.key);
        EXPECT_EQ(p.list->heard[c.hook], 0) << c.key << ": the hook runs later, not in the report";
        p.settle();
        EXPECT_EQ(p.list->heard[c.hook], 1) << c.key;
        if (std::string(c.hook) == "members") {
            EXPECT_EQ(p.screen.titles.size(), 1u) << c.key << " renames the list";
        }
        if (std::string(c.hook) == "reset") {
            EXPECT_EQ(p.list->resetWith, p.feed) << "the reset gets the list's source";
        }
    }

    BaseProbe p;
    p.show();
    p.list->setSource(p.feed);
    p.feed->titleText = "Renamed";
    p.feed->signal("remarks");
    p.feed->signal("someOtherKey");
    p.settle();
    ASSERT_EQ(p.screen.titles.size(), 1u);
    EXPECT_EQ(p.screen.titles.front(), "Renamed");
    EXPECT_EQ(p.screen.closes, 0);
    p.feed->signal("sourceItemDidRemove");
    p.settle();
    EXPECT_EQ(p.screen.closes, 1) << "a removed source closes its list";

    // The old source is not followed after rebinding.
    auto other = std::make_shared<test::FakeFeed>();
    p.list->setSource(other);
    p.feed->signal("lastError");
    p.settle();
    EXPECT_EQ(p.list->heard["lastError"], 0);
}

TEST(RBSCBaseListPanel, ThePanelShowsAboveFourPagesWaitingAndOnlyNewestFirst) {
    BaseProbe p;
    p.show();
    p.list->setPreMoreCount(80);
    EXPECT_FALSE(p.screen.shown) << "80 waiting only update the text of a hidden panel";
    EXPECT_EQ(p.screen.panelText, p.list->preMoreDesc());
    p.list->setPreMoreCount(81);
    EXPECT_TRUE(p.screen.shown);
    EXPECT_EQ(p.screen.panelText, p.list->preMoreDesc());
    p.list->setPreMoreCount(0);
    EXPECT_FALSE(p.screen.shown);

    p.list->newestFirst = false;
    p.list->setPreMoreCount(500);
    EXPECT_FALSE(p.screen.shown) << "oldest first: never";
    p.list->newestFirst = true;
    p.list->panel = false;
    p.list->setPreMoreCount(501);
    EXPECT_FALSE(p.screen.shown) << "a list without the panel";
}

TEST(RBSCBaseListPanel, TappingTheMessageLoadsOrScrollsAndTheCloseButtonEndsThePanel) {
    BaseProbe p;
    p.show();
    p.list->viewDidLoad();  // the pull-down header
    p.list->setPreMoreCount(100);
    ASSERT_TRUE(p.screen.tap);

    // At the top with more than a page waiting: up to the newest.
    EXPECT_FALSE(p.screen.click(0)) << "the panel stays while articles wait";
    EXPECT_EQ(p.list->heard["skipToNewest"], 1);
    EXPECT_EQ(p.list->heard["newerPage"], 0);

    // Scrolled down: back to the top only.
    p.screen.offset = 300;
    EXPECT_FALSE(p.screen.click(0));
    EXPECT_EQ(p.screen.scrollsToTop, 1);
    EXPECT_EQ(p.list->heard["skipToNewest"], 1);

    // At the top with no more than a page waiting: the pull-down refresh.
    p.screen.offset = 0;
    p.list->setPreMoreCount(20);
    EXPECT_FALSE(p.list->topPanelTapped(0));
    EXPECT_EQ(p.list->heard["newerPage"], 1);
    EXPECT_TRUE(p.list->isPreMoreRefreshing());

    // The close button: gone until the screen is made again.
    p.list->setPreMoreCount(100);
    EXPECT_TRUE(p.screen.click(1));
    EXPECT_TRUE(p.list->disableTipFlag());
    const int shows = p.screen.shows;
    p.list->setPreMoreCount(200);
    EXPECT_FALSE(p.screen.shown);
    EXPECT_EQ(p.screen.shows, shows);
}

TEST(RBSCBaseListButtons, TheListModeButtonTogglesTheImagesAndRedrawsLater) {
    BaseProbe p;
    p.show();
    p.feed->titleText = "Feed";
    p.list->setSource(p.feed);
    p.list->navItemsLoadWillAppear();
    // An unsubscribed source shows no settings button.
    ASSERT_EQ(p.list->rightBarButtonItems().size(), 1u);
    const std::string first = p.list->rightBarButtonItems()[0].image;
    EXPECT_EQ(first, "rbarbutton_tw_w");
    p.list->rightNavButtonMenuAction();
    EXPECT_TRUE(Settings::set()->listNoImage());
    EXPECT_EQ(p.list->rightBarButtonItems()[0].image, "rbarbutton_tw_t");
    EXPECT_EQ(p.screen.reloads, 0) << "the list redraws on a later turn";
    p.settle();
    EXPECT_EQ(p.screen.reloads, 1);
    p.list->rightNavButtonMenuAction();
    EXPECT_FALSE(Settings::set()->listNoImage());
    EXPECT_EQ(p.list->rightBarButtonItems()[0].image, first);
}

TEST(RBSCBaseListLoadingOption, TheIndicatorStopsWhenAReloadEnds) {
    BaseProbe p;
    p.show();
    p.list->updateLoadingOption(1);
    p.list->updateLoadingOption(1);  // again: only logged
    EXPECT_EQ(p.list->currentLoadingOption(), 1);
    EXPECT_TRUE(p.screen.indicator.empty());
    p.list->updateLoadingOption(0);
    p.settle();
    ASSERT_EQ(p.screen.indicator.size(), 1u);
    EXPECT_FALSE(p.screen.indicator.back()) << "a reload that ended with no rows stops the indicator";
    p.list->autoBeginActivityIndicator();
    p.list->updateLoadingOption(1);
    p.list->autoBeginActivityIndicator();
    p.settle();
    EXPECT_TRUE(p.screen.indicator.back()) << "a reload of an empty list runs it";
}

TEST(RBSCBaseListOpening, TheRowsSourceDecidesHowTheReadModelIsMade) {
    auto article = QXEModel::make();
    auto feed = RBSourceItem::make();
    feed->setBsubscribe(true);
    auto stranger = RBSourceItem::make();
    stranger->setBsubscribe(true);
    auto folder = RBSourceAggregateItem::make();
    folder->addSource(feed);
    auto beto = RBSourceAggregateItem::make();

    struct Case {
        const char* what;
        RBRssPtr list, row, beto;
        RBRssPtr source, aggregate;
        std::vector<RBRssPtr> later;
    };
    const std::vector<Case> cases = {
        {"a feed's own list", feed, feed, nullptr, feed, nullptr, {}},
        {"a member row of a folder", folder, feed, nullptr, feed, folder, {folder, nullptr}},
        {"a row of a feed the folder lacks", folder, stranger, nullptr, stranger, nullptr, {folder, nullptr}},
        {"an aggregate row", feed, folder, beto, nullptr, folder, {feed, beto}},
        {"a row without a source", feed, nullptr, beto, nullptr, nullptr, {feed, beto}},
        {"a member's list opened from a folder", feed, feed, folder, feed, nullptr, {}},
    };
    for (const auto& c : cases) {
        auto list = std::make_shared<BaseProbeList>();
        list->setSource(c.list);
        list->setBetoAaggregate(c.beto);
        const auto r = list->readRequestFor(article, c.row);
        EXPECT_EQ(r.article, article) << c.what;
        EXPECT_EQ(r.source, c.source) << c.what;
        EXPECT_EQ(r.aggregate, c.aggregate) << c.what;
        EXPECT_EQ(r.laterAggregates, c.later) << c.what;
    }
}

TEST(RBSCBaseListOpening, AnArticleWithoutDetailIsNotOpenedAndTheProviderHearsMinusOne) {
    BaseProbe p;
    p.show();
    p.list->setSource(p.feed);
    auto row = QXEModelDb::make();
    row->setDbUrl(URLSimulateNewsFrom("nothing here")->absoluteString());
    auto article = QXEModel::make();
    article->setCacheDBObject(row);
    ASSERT_FALSE(article->haveDetailContent());
    std::vector<std::int64_t> heard;
    bool answered = true;
    EXPECT_FALSE(p.list->_gotoShowModel(article, p.feed,
                                        [&](const pf::ObjectPtr& model, std::int64_t option, auto answer) {
                                            heard.push_back(option);
                                            answered = model || answer;
                                        }));
    EXPECT_EQ(heard, std::vector<std::int64_t>{-1});
    EXPECT_FALSE(answered) << "no article and no reply block";
    ASSERT_EQ(p.screen.failures.size(), 1u);
    EXPECT_EQ(p.screen.failures.front(), "没有详细内容");
}

}  // namespace lunvex::ui
