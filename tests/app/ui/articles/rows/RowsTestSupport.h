#pragma once
// A feed's article list over a news database of its own (temporary
// LUNVEX_HOME) shown by its rows in a table, with the row actions on the
// fixture's source manager.
#include <gtest/gtest.h>

#include "../list/ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/articles/rows/RBSCListRowActions.h"
#include "app/ui/articles/rows/RBSCListRows.h"

namespace lunvex::ui::rows_test {

using namespace lunvex::ui::article_list_test;
using namespace lunvex::source_manager_test;

struct ShownFeedList {
    Fixture fx;
    std::int64_t rid = 0;
    RBSourceItemPtr feed;
    RBSCListControllerPtr list = RBSCListController::make();
    std::shared_ptr<pf::ui::TableView> table;
    RBSCListRowsPtr rows;
    RBSCListRowActionsPtr actions;

    // articles of the feed, perDownload of them to a download group.
    ShownFeedList(const std::string& name, int articles, int perDownload, double height = 4000)
        : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        Settings::set()->setListNoImage(false);
        rid = addFeed(fx.news, "https://rows.example/feed");
        addArticles(fx.news, rid, articles, perDownload);
        fx.mg->loadDataFromDB(true, false);
        feed = fx.mg->getSourceItemFromRSSRId(rid);
        table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 420, height));
        rows = RBSCListRows::make(list);
        rows->attach(table);
        actions = RBSCListRowActions::make(rows, fx.mg);
        list->viewDidLoad();
    }
    ~ShownFeedList() { rows->detach(); }

    void open() {
        list->setSource(feed);
        ASSERT_TRUE(test::waitFor([&] { return list->dataSourceCount() > 0 && !list->isloadingOption(); }, 20));
        table->layoutSubviews();
    }
    std::shared_ptr<RBListSectionMiddle> cell(RBIndexPath p) const {
        return std::dynamic_pointer_cast<RBListSectionMiddle>(table->cellForRow(p));
    }
    std::int64_t column(const char* sql, std::int64_t nid) {
        std::int64_t value = -1;
        fx.news->dataDB()->inDatabase(
            [&](pf::sql::Database& db) { value = db.longForQuery(sql, {pf::Value(nid)}).value_or(-1); });
        return value;
    }
    std::int64_t nid(RBIndexPath p) { return nidAt(*list, p); }
};

}  // namespace lunvex::ui::rows_test
