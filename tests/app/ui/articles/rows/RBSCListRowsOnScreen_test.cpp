// ctest-labels: gui
#include <gtest/gtest.h>

#include "RowsTestSupport.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using namespace rows_test;

TEST(RBSCListRowsOnScreen, AFeedListDrawsItsRowsAndAStarAndADeleteChangeThemInPlace) {
    pf::ui::test::startGtk();
    {
        ShownFeedList f("rows-on-screen", 60, 3, 700);
        auto root = std::make_shared<pf::ui::ViewController>();
        root->setView(f.table);
        auto window = pf::ui::Window::create(pf::makeRect(0, 0, 420, 700));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window, 20));
        f.open();
        ASSERT_TRUE(test::waitFor([&] { return f.cell(RBIndexPath::make(2, 0)) != nullptr; }, 20));
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window, 20));
        EXPECT_TRUE(f.rows->isVisible());
        EXPECT_EQ(f.cell(RBIndexPath::make(0, 0))->objectView()->topTitle()->text(),
                  f.list->_rowDataAtIndexPath(RBIndexPath::make(0, 0))->showTitle().value_or(""));

        // Star the first row from its menu.
        const std::int64_t starred = f.nid(RBIndexPath::make(0, 0));
        f.actions->contextMenu("favor", RBIndexPath::make(0, 0), false);
        ASSERT_TRUE(test::waitFor([&] { return f.column("select liked from manews where nid=?", starred) == 1; }, 20));
        ASSERT_TRUE(test::waitFor([&] { return f.rows->userInteractionEnabled(); }, 20));
        EXPECT_FALSE(f.cell(RBIndexPath::make(0, 0))->objectView()->favorMarkImageView()->isHidden());

        // Delete the last of the first group's three rows.
        bool finished = false;
        f.actions->_removeTableView(false, RBIndexPath::make(2, 0), false, nullptr,
                                    [&](const QXEModelPtr&, RBIndexPath, bool, bool ok) { finished = ok; });
        ASSERT_TRUE(test::waitFor([&] { return finished; }, 20));
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window, 20));
        EXPECT_EQ(f.table->numberOfRows(0), 2);
        ASSERT_TRUE(f.cell(RBIndexPath::make(1, 0)));
        EXPECT_EQ(f.cell(RBIndexPath::make(1, 0))->cornerType(), 2);

        auto home = std::filesystem::path(getenv("LUNVEX_HOME"));
        auto shot = pf::ui::test::snapshot(*window, (home / "feed_rows.png").string());
        ASSERT_FALSE(shot.isEmpty());
        EXPECT_GT(shot.inkCount(pf::makeRect(0, 0, 420, 700)), 2000) << "the rows are not blank";
        EXPECT_GT(shot.inkCount(pf::makeRect(8, 60, 300, 40)), 50) << "the first row's title is drawn";
        window->setHidden(true);
    }
    pf::ui::Application::shared().resetForTesting();
}

}  // namespace lunvex::ui
