// ctest-labels: unit
#include "app/ui/tables/RBTableViewController.h"

#include <gtest/gtest.h>

#include "YWKit/QXUtils/QXLocker.h"
#include "YWKit/UI/Category/UIScrollView+EX.h"
#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
namespace rb_table_view_controller_test_detail {
class TrackingTable : public RBTableViewController {
public:
    void tableViewScrollFromState(pf::ui::TableView&, std::int8_t from, std::int8_t to, bool, long) override {
        states.emplace_back(from, to);
    }
    std::vector<std::pair<int, int>> states;
};
class RowHeights : public QXWTableViewController {
public:
    void didLoadConfigTableRowHeight() override { ++configured; }
    int configured = 0;
};
class DownloadsList : public QXWTableViewController {
public:
    std::string className() const override { return "DownloadsListTest"; }
    std::optional<std::string> StoryboardWithName() const override { return "TableVariantsTest"; }
};
// Its scene is registered by hand to make the wrong class.
class MisfiledList : public QXWTableViewController {
public:
    std::string className() const override { return "MisfiledListTest"; }
    std::optional<std::string> StoryboardWithName() const override { return "TableVariantsTest"; }
};
}  // namespace rb_table_view_controller_test_detail
}  // namespace

using namespace rb_table_view_controller_test_detail;

TEST(RBTableViewController, TheTableIsTheRootViewAndRowsAreNeverLocked) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<TrackingTable>();
    controller->loadViewIfNeeded();
    auto table = controller->tableView();
    EXPECT_EQ(std::static_pointer_cast<pf::ui::View>(table), controller->view());
    EXPECT_TRUE(table->hasStyleClass("bgTView"));
    EXPECT_TRUE(table->dequeueReusableCell("UITableViewCell"));
    // A lock set by mistake is not taken: counting cannot block.
    controller->mDataSourceLocker = std::make_unique<yw::QXLocker>();
    controller->mDataSourceLocker->lock();
    controller->setDataSource({pf::Value("a"), pf::Value("b")});
    EXPECT_EQ(controller->dataSourceCount(), 2);
    controller->mDataSourceLocker->unlock();

    yw::track_scrollViewWillBeginDragging(*table);
    EXPECT_FALSE(controller->states.empty());
}

TEST(QXWTableViewController, InsetsOffARowPerEntryAndTheHeightHook) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<RowHeights>();
    controller->loadViewIfNeeded();
    EXPECT_EQ(controller->configured, 1);
    auto table = controller->tableView();
    EXPECT_EQ(table->contentInsetAdjustmentBehavior, pf::ui::ContentInsetAdjustmentBehavior::Never);
    controller->setDataSource({pf::Value("a"), pf::Value("b"), pf::Value("c")});
    EXPECT_EQ(controller->numberOfRows(*table, 0), 3);
    auto first = controller->cellForRow(*table, {0, 0});
    auto second = controller->cellForRow(*table, {0, 0});
    EXPECT_NE(first, second);  // never dequeued
    EXPECT_FALSE(controller->StoryboardWithName());
    controller->addGestureRecognizerForHideKeyBoard();
    EXPECT_FALSE(table->gestureRecognizers().empty());
}

TEST(QXWTableViewController, NewViewControllerMakesTheSceneNamedAfterTheClass) {
    pf::ui::test::startHeadless();
    // Not registered yet: nothing is made.
    EXPECT_FALSE(QXWTableViewController::NewViewController<DownloadsList>());
    QXWTableViewController::registerScene<DownloadsList>();
    EXPECT_TRUE(QXStoryboard::hasScene("TableVariantsTest", "DownloadsListTest"));
    auto first = QXWTableViewController::NewViewController<DownloadsList>();
    auto second = QXWTableViewController::NewViewController<DownloadsList>();
    ASSERT_TRUE(first);
    EXPECT_NE(first, second);  // a new screen each time
    first->loadViewIfNeeded();
    EXPECT_EQ(first->tableView()->contentInsetAdjustmentBehavior, pf::ui::ContentInsetAdjustmentBehavior::Never);

    // A class naming no storyboard registers nothing and makes nothing.
    QXWTableViewController::registerScene<RowHeights>();
    EXPECT_FALSE(QXStoryboard::hasScene("", "QXWTableViewController"));
    EXPECT_FALSE(QXWTableViewController::NewViewController<RowHeights>());

    // A scene that makes another class is refused, not cast.
    QXStoryboard::registerScene("TableVariantsTest", "MisfiledListTest", [] { return std::make_shared<DownloadsList>(); });
    EXPECT_FALSE(QXWTableViewController::NewViewController<MisfiledList>());
}
