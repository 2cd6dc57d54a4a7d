// ctest-labels: unit
#include <gtest/gtest.h>

#include <map>

#include "../cells/ArticleCellsTestSupport.h"
#include "RowsTestSupport.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using namespace rows_test;

namespace {
namespace row_description_test {

bool offersDescription(RBModelCellAdapter& adapter) {
    auto menu = adapter.buildMenu();
    if (!menu) return false;
    for (const auto& element : menu->children)
        if (auto action = std::get_if<std::shared_ptr<pf::ui::MenuAction>>(&element))
            if ((*action)->propertyList.asString() == "alldesc") return true;
    return false;
}

}  // namespace row_description_test
}  // namespace

// The rows are read without the body table; the menu's "View Description" and the
// long press on a long description still follow the body's length.
TEST(RBSCListRowDescription, TheMenuAndTheDescriptionHitFollowTheBodyLengthWithoutReadingTheBodies) {
    namespace D = row_description_test;
    pf::ui::test::startHeadless();
    {
        ShownFeedList f("rows-description", 12, 3);
        // In a window, so that the rows lay out their labels.
        auto root = std::make_shared<pf::ui::ViewController>();
        root->setView(f.table);
        auto window = pf::ui::Window::create(pf::makeRect(0, 0, 420, 4000));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Bodies of three lengths by nid: none, at the menu's limit, past the hit's limit.
        std::map<std::int64_t, std::int64_t> lengths;
        f.fx.news->dataDB()->inTransaction([&](pf::sql::Database& db) {
            std::vector<std::int64_t> nids;
            auto rs = db.query("select nid from manews order by nid");
            while (rs && rs->next()) nids.push_back(rs->integer(0));
            rs.reset();
            for (auto nid : nids) {
                const std::int64_t length = nid % 3 == 0 ? 80 : nid % 3 == 1 ? 5 : 0;
                lengths[nid] = length;
                if (length == 0) continue;
                EXPECT_TRUE(
                    db.execute("insert into manews_content (mid,rid,excontent,excontentlen) "
                               "values (?,?,?,?)",
                               {nid, f.rid, std::string(static_cast<std::size_t>(length), 'd'), length}));
                EXPECT_TRUE(db.execute("update manews set ifcontentid=? where nid=?", {db.lastInsertRowId(), nid}));
            }
            return true;
        });
        f.fx.news->dataDB()->inDatabase([](pf::sql::Database& db) {
            ASSERT_TRUE(db.execute("DROP TRIGGER IF EXISTS m_c_trigger_niddelete"));
            ASSERT_TRUE(db.execute("DROP TABLE manews_content"));
        });
        f.open();

        int shown = 0, offered = 0, hits = 0;
        for (long section = 0; section < f.list->dataSourceCount(); ++section)
            for (long row = 0; row < f.list->_sectionDataListCountAtIndexPath(section); ++row) {
                const auto at = RBIndexPath::make(row, section);
                auto cell = f.cell(at);
                if (!cell) continue;
                cell->layoutIfNeeded();
                ++shown;
                const std::int64_t length = lengths.at(f.nid(at));
                EXPECT_EQ(f.list->_rowDataAtIndexPath(at)->allDescLength(), length) << f.nid(at);
                auto adapter = f.rows->menuAdapterForRow(*f.table, at);
                ASSERT_TRUE(adapter);
                const bool menu = D::offersDescription(*adapter);
                EXPECT_EQ(menu, length > 5) << f.nid(at);
                offered += menu;
                ASSERT_FALSE(cell->objectView()->detailLabel()->isHidden());
                auto hit = cell->pointContentInformation(article_cells_test::centreInCell(*cell->objectView()->detailLabel(), *cell));
                EXPECT_EQ(hit.has_value(), length > 50) << f.nid(at);
                if (hit) {
                    EXPECT_EQ((*hit)["type"].integerValue(), 1);
                    ++hits;
                }
            }
        EXPECT_GE(shown, 9);
        EXPECT_GT(offered, 0);
        EXPECT_GT(hits, 0);
    }
    pf::ui::Application::shared().resetForTesting();
}

}  // namespace lunvex::ui
