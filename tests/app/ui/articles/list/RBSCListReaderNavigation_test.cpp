// ctest-labels: unit
#include "app/ui/articles/list/RBSCListReaderNavigation.h"

#include <gtest/gtest.h>

#include <thread>

#include "../ReadModelTestSupport.h"
#include "ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/list/RBArticleReadModels.h"
#include "app/ui/articles/rows/RBSCListRowActions.h"
#include "app/ui/articles/rows/RBSCListRows.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;
using namespace read_model_test;

namespace reader_nav_test {

struct NavigatedFeed {
    Fixture fx;
    std::int64_t rid = 0;
    RBSCListControllerPtr list = RBSCListController::make();
    std::unique_ptr<MirrorTable> table;
    RBSCListRowsPtr rows;
    RBSCListRowActionsPtr actions;

    // count articles, perDownload to a download date; newest extra ones in a download of their own.
    NavigatedFeed(const std::string& name, int count, int perDownload, int newestAlone)
        : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        rid = addFeed(fx.news, "https://list.example/navigated");
        addArticles(fx.news, rid, count, perDownload);
        if (newestAlone > 0) addArticles(fx.news, rid, newestAlone, newestAlone, 1000);
        fx.mg->loadDataFromDB(true, false);
        setArticleReadModelFactory([](const QXEModelPtr& m) {
            return std::make_shared<IdReadModel>(m ? articleNid(*m) : std::nullopt);
        });
        rows = RBSCListRows::make(list);
        actions = RBSCListRowActions::make(rows, fx.mg);
        table = std::make_unique<MirrorTable>(*list);
        list->setTable(table.get());
        list->viewDidLoad();
        list->setSource(fx.mg->getSourceItemFromRSSRId(rid));
        EXPECT_TRUE(test::waitFor([&] { return table->reloads > 0 && !list->isloadingOption(); }, 20));
    }
    ~NavigatedFeed() {
        list->setTable(nullptr);
        setArticleReadModelFactory(nullptr);
    }
    RBReaderNavigationBlock feedList() {
        std::weak_ptr<RBSCListRowActions> weak = actions;
        return RBSCListReaderNavigation::feedList(
            list, [weak](bool search, RBIndexPath row, RBSCListReaderNavigation::RemoveCompletion done) {
                if (auto a = weak.lock()) a->_removeTableView(search, row, false, nullptr, done);
            });
    }
    RBReaderNavigationReply ask(std::int64_t nid, RBReaderNavigationAction action) {
        return askNavigation(feedList(), nid, action, [this] { return !list->isloadingOption(); });
    }
};

}  // namespace reader_nav_test

using namespace reader_nav_test;

TEST(RBSCListReaderNavigation, FeedListAnswersTheNeighbourAndStateForEachActionAndPosition) {
    using A = RBReaderNavigationAction;
    struct Case {
        const char* what;
        int newestAlone;  // articles in a newest download of their own (a first section)
        A action;
        std::int64_t shown;
        std::int64_t answer;
        std::int64_t state;
        std::optional<RBIndexPath> burn;  // remembered for burn-after-reading afterwards
    };
    // 30 articles, 10 to a download: the first page shows 30..21 and 20..16.
    const Case cases[] = {
        {"previous", 0, A::Previous, 29, 30, kRBReaderNavigationFound, RBIndexPath::make(0, 0)},
        {"next", 0, A::Next, 29, 28, kRBReaderNavigationFound, RBIndexPath::make(2, 0)},
        {"next into the next section", 0, A::Next, 21, 20, kRBReaderNavigationFound, RBIndexPath::make(0, 1)},
        {"previous of the first, nothing newer", 0, A::Previous, 30, -1, kRBReaderNavigationNone, std::nullopt},
        {"next of the last loaded loads a page", 0, A::Next, 16, 15, kRBReaderNavigationFound, RBIndexPath::make(5, 1)},
        {"nothing to show", 0, A::None, 29, -1, kRBReaderNavigationCannot, std::nullopt},
        {"delete moves to the one above", 0, A::DeleteAndMove, 29, 30, kRBReaderNavigationFound,
         RBIndexPath::make(0, 0)},
        {"delete of the first row moves below", 0, A::DeleteAndMove, 30, 29, kRBReaderNavigationFound,
         RBIndexPath::make(0, 0)},
        {"delete of the only article of the first section", 1, A::DeleteAndMove, 31, 30, kRBReaderNavigationFound,
         RBIndexPath::make(0, 0)},
        {"delete of one already removed", 0, A::DeleteAndMove, 3, -1, kRBReaderNavigationNotInList, std::nullopt},
    };
    for (const auto& c : cases) {
        NavigatedFeed f("reader-nav", 30, 10, c.newestAlone);
        const auto before = f.table->listCounts();
        auto reply = f.ask(c.shown, c.action);
        EXPECT_EQ(readModelNid(reply.model), c.answer) << c.what;
        EXPECT_EQ(reply.state, c.state) << c.what;
        if (c.burn) {
            EXPECT_TRUE(test::waitFor([&] { return f.list->shouldCheckBurnAfterReadingIndexPath() == c.burn; }, 20))
                << c.what;
            EXPECT_EQ(readModelNid(articleReadModel(f.list->_rowDataAtIndexPath(*c.burn))), c.answer) << c.what;
        }
        if (c.action == A::DeleteAndMove && c.state == kRBReaderNavigationFound) {
            EXPECT_FALSE(RBSCListReaderNavigation::indexPathForModel(*f.list, std::make_shared<IdReadModel>(c.shown)))
                << c.what;
            std::int64_t deleted = -1;
            f.fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
                deleted = db.longForQuery("select count(*) from manews where del > 0 and nid = ?", {c.shown}).value_or(-1);
            });
            EXPECT_EQ(deleted, 1) << c.what;
        }
        if (c.state == kRBReaderNavigationNotInList) {
            EXPECT_EQ(f.table->listCounts(), before) << c.what;
        }
    }
}

TEST(RBSCListReaderNavigation, TheNeighbourOfADeletedRowMovesUpWithTheRemoval) {
    using P = RBIndexPath;
    struct Case {
        P neighbour, removed;
        bool sectionRemoved, below;
        P expected;
    };
    const Case cases[] = {
        {P::make(0, 0), P::make(1, 0), false, false, P::make(0, 0)},  // above: stays
        {P::make(2, 0), P::make(1, 0), false, true, P::make(1, 0)},   // below: takes the row
        {P::make(0, 1), P::make(0, 0), true, true, P::make(0, 0)},    // the section went: one up
        {P::make(4, 0), P::make(0, 1), true, false, P::make(4, 0)},   // last of the section above
    };
    for (const auto& c : cases)
        EXPECT_EQ(RBSCListReaderNavigation::correctedIndexPath(c.neighbour, c.removed, c.sectionRemoved, c.below),
                  c.expected);
}

TEST(RBSCListReaderNavigation, TheRoutersOptionsBecomeActionsAndTheReplyComesBack) {
    using A = RBReaderNavigationAction;
    const std::pair<std::int64_t, A> cases[] = {{0, A::Previous}, {1, A::Next}, {2, A::DeleteAndMove},
                                                {-1, A::None},    {3, A::None}};
    for (const auto& [option, action] : cases) {
        std::optional<A> asked;
        auto block = RBSCListReaderNavigation::moreModels(
            [&](const shell::RBReadModelPtr& current, A a, RBReaderNavigationCompletion done) {
                asked = a;
                done(RBReaderNavigationReply{current, kRBReaderNavigationNone});
            });
        std::int64_t state = 99;
        shell::RBReadModelPtr got;
        auto shown = std::make_shared<IdReadModel>(7);
        block(shown, option, [&](const shell::RBReadModelPtr& m, std::int64_t code) {
            got = m;
            state = code;
        });
        EXPECT_EQ(asked, action) << option;
        EXPECT_EQ(state, kRBReaderNavigationNone) << option;
        EXPECT_EQ(got, shown) << option;
    }
}

}  // namespace lunvex::ui
