// ctest-labels: unit
#include "app/ui/tables/VMTableViewController.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
namespace vm_table_view_controller_test_detail {
void showScreen(pf::ui::ViewController& controller, bool animated) {
    controller.beginAppearanceTransition(true, animated);
    controller.endAppearanceTransition();
}
}  // namespace vm_table_view_controller_test_detail
}  // namespace

using namespace vm_table_view_controller_test_detail;

TEST(VMTableViewController, TheTableIsTheRootViewAndServedByTheModel) {
    pf::ui::test::startHeadless();
    auto model = std::make_shared<VMViewControllerModel>();
    model->vmTable = std::make_shared<VMTableVCModel>();
    auto controller = VMTableViewController::initWithGroup(model);
    EXPECT_EQ(controller->vcModel(), model);
    controller->loadViewIfNeeded();
    auto table = controller->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(std::static_pointer_cast<pf::ui::View>(table), controller->view());
    EXPECT_EQ(table->style(), pf::ui::TableViewStyle::Grouped);
    EXPECT_EQ(table->frame(), pf::makeRect(0, 0, 320, 480));
    controller->view()->setFrame(pf::makeRect(0, 0, 500, 700));
    controller->viewDidLayoutSubviews();
    EXPECT_EQ(table->frame(), pf::makeRect(0, 0, 500, 700));
    EXPECT_EQ(model->vmTable->data()->table(), table);
}

TEST(VMTableViewController, TheFirstAppearanceLoadsNothing) {
    pf::ui::test::startHeadless();
    auto controller = VMTableViewController::initWithPlain(nullptr);
    controller->loadViewIfNeeded();
    showScreen(*controller, false);
    EXPECT_EQ(controller->updateEmptyCount(), 0);
    EXPECT_EQ(controller->tableView()->style(), pf::ui::TableViewStyle::Plain);
    // A model set after loading binds to the existing table.
    auto later = std::make_shared<VMViewControllerModel>();
    later->vmTable = std::make_shared<VMTableVCModel>();
    controller->setVcModel(later);
    EXPECT_EQ(later->vmTable->data()->table(), controller->tableView());
}
