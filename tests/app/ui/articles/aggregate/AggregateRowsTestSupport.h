#pragma once
// An aggregate's article list over a news database of its own (temporary
// LUNVEX_HOME) shown by its rows in a headless table, with the row actions
// on the fixture's source manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "../list/ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/aggregate/RBSAggregateListRows.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "app/ui/articles/rows/RBSCListRowActions.h"

namespace lunvex::ui::aggregate_rows_test {

using namespace lunvex::ui::article_list_test;
using namespace lunvex::source_manager_test;

// One stored column of an article.
inline std::int64_t storedColumn(Fixture& fx, const char* sql, std::int64_t nid) {
    std::int64_t value = -1;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) { value = db.longForQuery(sql, {pf::Value(nid)}).value_or(-1); });
    return value;
}

inline std::int64_t nidAt(RBSAggregateListController& list, RBIndexPath p) {
    auto article = list.articleAt(p);
    return article ? articleNid(*article).value_or(-1) : -1;
}

// Chooses an item of a row's context menu as the user would; false when the menu has none.
inline bool chooseMenuItem(RBModelCellAdapter& adapter, const std::string& identifier) {
    auto menu = adapter.buildMenu();
    if (!menu) return false;
    auto found = std::find_if(menu->children.begin(), menu->children.end(), [&](const auto& element) {
        auto action = std::get_if<std::shared_ptr<pf::ui::MenuAction>>(&element);
        return action && (*action)->propertyList.asString() == identifier;
    });
    if (found == menu->children.end()) return false;
    std::get<std::shared_ptr<pf::ui::MenuAction>>(*found)->perform();
    return true;
}

struct ShownAggregate {
    Fixture fx;
    std::vector<std::int64_t> rids;
    std::vector<RBSourceItemPtr> feeds;
    RBSourceAggregateItemPtr aggregate;
    RBSAggregateListControllerPtr list = RBSAggregateListController::make();
    std::shared_ptr<pf::ui::TableView> table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 420, 6000));
    RBSAggregateListRowsPtr rows = RBSAggregateListRows::make(list);
    RBSCListRowActionsPtr actions;

    ShownAggregate(const std::string& name, int members, int perFeed, bool filterSet = false) : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        Settings::set()->setListNoImage(false);
        for (int i = 0; i < members; ++i) {
            rids.push_back(addFeed(fx.news, "https://agg-rows.example/feed" + std::to_string(i)));
            addArticles(fx.news, rids.back(), perFeed, perFeed);
        }
        // A stored folder (its members can be taken out); a filter set without
        // members shows the whole database, filtered.
        std::int64_t folderId = 0;
        if (!filterSet) {
            std::string ids;
            for (auto rid : rids) ids += (ids.empty() ? "" : ",") + sid(rid);
            folderId = addFolder(fx.news, "Folder", ids);
        }
        fx.mg->loadDataFromDB(true, false);
        for (auto rid : rids) feeds.push_back(fx.mg->getSourceItemFromRSSRId(rid));
        aggregate = filterSet ? fx.mg->createNullFilterSourceAggregateName("Filters")
                              : std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(folderId)));
        rows->attach(table);
        list->setTable(rows.get());
        actions = RBSCListRowActions::make(rows, fx.mg);
        actions->setMenuDeleteDelay(RBSAggregateListRows::kMenuDeleteDelay);
        list->viewDidLoad();
    }
    ~ShownAggregate() {
        list->setTable(nullptr);
        rows->detach();
    }

    // Opens the list and waits until every block (the flat list) holds articles.
    void open(long articlesPerBlock) {
        list->setSource(aggregate);
        ASSERT_TRUE(test::waitFor(
            [&] {
                table->layoutSubviews();
                if (list->isloadingOption() || list->runningSectionLoads() > 0 || list->sectionCount() == 0) return false;
                for (long c : list->sectionRowCounts())
                    if (c < articlesPerBlock + (list->globalFilterModel() ? 0 : 2)) return false;
                return true;
            },
            20));
        table->layoutSubviews();
    }
    std::shared_ptr<RBListSectionMiddle> cell(RBIndexPath p) const {
        return std::dynamic_pointer_cast<RBListSectionMiddle>(table->cellForRow(p));
    }
    std::int64_t column(const char* sql, std::int64_t nid) { return storedColumn(fx, sql, nid); }
    std::int64_t nid(RBIndexPath p) { return nidAt(*list, p); }
    // The table's rows agree with the list's, section by section.
    bool tableMatchesList() const {
        auto counts = list->sectionRowCounts();
        if (table->numberOfSections() != static_cast<long>(counts.size())) return false;
        for (std::size_t s = 0; s < counts.size(); ++s)
            if (table->numberOfRows(static_cast<long>(s)) != counts[s]) return false;
        return true;
    }
};

}  // namespace lunvex::ui::aggregate_rows_test
