#include "app/ui/tables/VMTableViewController.h"

namespace lunvex::ui {

namespace vm_table_view_controller_detail {

std::shared_ptr<VMTableViewController> make(pf::ui::TableViewStyle style, VMViewControllerModelPtr model) {
    auto controller = std::make_shared<VMTableViewController>(style);
    controller->setVcModel(std::move(model));
    return controller;
}

}  // namespace vm_table_view_controller_detail

std::shared_ptr<VMTableViewController> VMTableViewController::initWithPlain(VMViewControllerModelPtr model) {
    return vm_table_view_controller_detail::make(pf::ui::TableViewStyle::Plain, std::move(model));
}

std::shared_ptr<VMTableViewController> VMTableViewController::initWithGroup(VMViewControllerModelPtr model) {
    return vm_table_view_controller_detail::make(pf::ui::TableViewStyle::Grouped, std::move(model));
}

void VMTableViewController::loadView() {
    // The table is the root view, as a table controller's is.
    auto table = tableView();
    table->setFrame(pf::makeRect(0, 0, 320, 480));
    table->addStyleClass(customCasClass().empty() ? defaultCasClass() : customCasClass());
    setView(table);
}

}  // namespace lunvex::ui
