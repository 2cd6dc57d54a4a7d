// ctest-labels: unit
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "../ReadModelTestSupport.h"
#include "../list/ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"
#include "app/ui/articles/list/RBArticleReadModels.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;
using namespace read_model_test;

namespace agg_nav_test {

class NavBlockTable : public RBArticleListTable {
public:
    void reloadRows() override {}
    void applyChanges(const RBListChanges&) override {}
    std::vector<RBIndexPath> visibleRows() const override { return {}; }
    void scrollRowToTop(RBIndexPath) override {}
};

enum class Variant { Sectioned, GlobalFilter, Search };

// A folder of three feeds of five articles and one of a single article (or a
// filter set over them all), its list open; the reader asks from its own thread.
struct NavAggregate {
    Fixture fx;
    std::vector<RBSourceItemPtr> feeds;
    RBSourceAggregateItemPtr aggregate;
    RBSAggregateListControllerPtr list = RBSAggregateListController::make();
    NavBlockTable table;
    RBReaderNavigationBlock navigation;

    NavAggregate(const std::string& name, Variant variant) : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        std::vector<std::int64_t> rids;
        for (int i = 0; i < 4; ++i) {
            rids.push_back(addFeed(fx.news, "https://aggnav.example/feed" + std::to_string(i)));
            addArticles(fx.news, rids.back(), i < 3 ? 5 : 1, 5, i);
        }
        fx.mg->loadDataFromDB(true, false);
        for (auto rid : rids) feeds.push_back(fx.mg->getSourceItemFromRSSRId(rid));
        const bool flat = variant == Variant::GlobalFilter;
        aggregate = flat ? fx.mg->createNullFilterSourceAggregateName("Filters")
                         : fx.mg->createNullSourceAggregateName("Folder");
        if (!flat)
            for (auto& f : feeds) aggregate->addSource(f);
        setArticleReadModelFactory([](const QXEModelPtr& m) {
            return std::make_shared<IdReadModel>(m ? articleNid(*m) : std::nullopt);
        });
        list->setTable(&table);
        list->viewDidLoad();
        list->setSource(aggregate);
        EXPECT_TRUE(test::waitFor([&] { return !list->sectionRowCounts().empty() && !list->isloadingOption(); }, 20));
        if (flat) {
            EXPECT_TRUE(list->globalFilterModel());
        } else {
            EXPECT_TRUE(test::waitFor([&] { return loadedNids().size() == 10; }, 20)) << "3 + 3 + 3 + 1 first articles";
        }
        if (variant == Variant::Search) {
            list->searchTypeChange(1);
            list->updateSearchText("Article");
            EXPECT_TRUE(test::waitFor([&] { return list->searchResults().size() == 16; }, 20));
        }
        navigation = variant == Variant::Search ? list->searchReaderNavigation() : list->readerNavigation();
    }
    ~NavAggregate() {
        list->setTable(nullptr);
        setArticleReadModelFactory(nullptr);
    }
    // The articles of the list now (or of the search results), in order.
    std::vector<std::int64_t> loadedNids() {
        std::vector<std::int64_t> out;
        const auto counts = list->sectionRowCounts();
        for (long s = 0; s < static_cast<long>(counts.size()); ++s)
            for (long r = 0; r < counts[static_cast<std::size_t>(s)]; ++r)
                if (auto m = list->articleAt(RBIndexPath::make(r, s))) out.push_back(articleNid(*m).value_or(-1));
        return out;
    }
    std::vector<std::int64_t> searchNids() {
        std::vector<std::int64_t> out;
        for (const auto& o : list->searchResults())
            if (auto m = std::dynamic_pointer_cast<QXEModel>(o)) out.push_back(articleNid(*m).value_or(-1));
        return out;
    }
    RBReaderNavigationReply ask(std::int64_t nid, RBReaderNavigationAction action) {
        // Then a while longer: no second answer.
        return askNavigation(navigation, nid, action, [this] { return !list->isloadingOption(); }, 0.1);
    }
    std::int64_t deletedFlag(std::int64_t nid) {
        std::int64_t v = -1;
        fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
            v = db.longForQuery("select del from manews where nid = ?", {pf::Value(nid)}).value_or(-1);
        });
        return v;
    }
};

}  // namespace agg_nav_test

using namespace agg_nav_test;

TEST(RBSAggregateReaderNavigation, EachVariantAnswersTheNeighbourAndStateForEachActionAndPosition) {
    using A = RBReaderNavigationAction;
    // Positions are places in the list (or results) before the step; -1 no
    // article, -2 an article not loaded before, -3 an article not in the list.
    struct Case {
        const char* what;
        Variant variant;
        A action;
        int shown;
        int answer;
        std::int64_t state;
    };
    // Folder: 5 4 3 | 10 9 8 | 15 14 13 | 16 (list places 0..9).
    // Filter set: the 10 newest of all 16. Search: all 16.
    const Case cases[] = {
        {"sectioned previous", Variant::Sectioned, A::Previous, 1, 0, kRBReaderNavigationFound},
        {"sectioned next", Variant::Sectioned, A::Next, 1, 2, kRBReaderNavigationFound},
        {"sectioned previous never leaves the block", Variant::Sectioned, A::Previous, 3, -1, kRBReaderNavigationNone},
        {"sectioned next of the block's last loads its page", Variant::Sectioned, A::Next, 2, -2,
         kRBReaderNavigationFound},
        {"sectioned next at the feed's end", Variant::Sectioned, A::Next, 9, -1, kRBReaderNavigationNone},
        {"sectioned delete moves above", Variant::Sectioned, A::DeleteAndMove, 1, 0, kRBReaderNavigationFound},
        {"sectioned delete of a block's first moves below", Variant::Sectioned, A::DeleteAndMove, 3, 4,
         kRBReaderNavigationFound},
        {"sectioned delete of the only article of a section", Variant::Sectioned, A::DeleteAndMove, 9, -1,
         kRBReaderNavigationNone},
        {"sectioned delete of one already removed", Variant::Sectioned, A::DeleteAndMove, -3, -1,
         kRBReaderNavigationNotInList},
        {"sectioned nothing to show", Variant::Sectioned, A::None, 1, -1, kRBReaderNavigationCannot},
        {"filter previous", Variant::GlobalFilter, A::Previous, 1, 0, kRBReaderNavigationFound},
        {"filter next of the last loaded loads a page", Variant::GlobalFilter, A::Next, 9, -2,
         kRBReaderNavigationFound},
        {"filter delete of the first moves below", Variant::GlobalFilter, A::DeleteAndMove, 0, 1,
         kRBReaderNavigationFound},
        {"filter delete of one already removed", Variant::GlobalFilter, A::DeleteAndMove, -3, -1,
         kRBReaderNavigationNotInList},
        {"search next", Variant::Search, A::Next, 0, 1, kRBReaderNavigationFound},
        {"search previous of the first", Variant::Search, A::Previous, 0, -1, kRBReaderNavigationNone},
        {"search delete moves below", Variant::Search, A::DeleteAndMove, 0, 1, kRBReaderNavigationFound},
        {"search delete of the last moves above", Variant::Search, A::DeleteAndMove, 15, 14, kRBReaderNavigationFound},
    };
    for (const auto& c : cases) {
        NavAggregate a("agg-reader-nav", c.variant);
        const auto before = c.variant == Variant::Search ? a.searchNids() : a.loadedNids();
        ASSERT_GT(before.size(), 9u) << c.what;
        const std::int64_t shown = c.shown == -3 ? 99999 : before[static_cast<std::size_t>(c.shown)];
        auto reply = a.ask(shown, c.action);
        EXPECT_EQ(reply.state, c.state) << c.what;
        const std::int64_t got = readModelNid(reply.model);
        if (c.answer >= 0) {
            EXPECT_EQ(got, before[static_cast<std::size_t>(c.answer)]) << c.what;
        } else if (c.answer == -2) {
            EXPECT_GT(got, 0) << c.what;
            EXPECT_EQ(std::count(before.begin(), before.end(), got), 0) << c.what << ": a newly loaded article";
        } else {
            EXPECT_EQ(got, -1) << c.what;
        }
        const auto after = c.variant == Variant::Search ? a.searchNids() : a.loadedNids();
        if (c.action == A::DeleteAndMove && c.state != kRBReaderNavigationNotInList) {
            EXPECT_EQ(std::count(after.begin(), after.end(), shown), 0) << c.what << ": its row went";
            EXPECT_TRUE(test::waitFor([&] { return a.deletedFlag(shown) > 0; }, 20)) << c.what << ": stored deleted";
            if (c.variant != Variant::Search && reply.model) {
                // The reader's new article is the one remembered for burn-after-reading.
                auto pending = a.list->shouldCheckBurnAfterReadingIndexPath();
                ASSERT_TRUE(pending) << c.what;
                auto m = a.list->articleAt(*pending);
                EXPECT_EQ(m ? articleNid(*m).value_or(-1) : -1, got) << c.what;
            }
        }
        if (c.state == kRBReaderNavigationNotInList) {
            EXPECT_EQ(after, before) << c.what << ": nothing removed";
        }
    }
}

}  // namespace lunvex::ui
