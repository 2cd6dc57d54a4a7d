#pragma once
// VMTableViewController: the model-described table screen on a table
// controller — its table is its root view. Otherwise as the common variant:
// the screen model's table model serves the table, a new screen model binds
// once the view is loaded; the first appearance loads nothing and rows are
// never deselected by the controller. Main thread only.
#include <memory>
#include <string>

#include "app/ui/tables/VMTableCommonViewController.h"

namespace lunvex::ui {

class VMTableViewController : public VMTableCommonViewController {
public:
    using VMTableCommonViewController::VMTableCommonViewController;
    // initWithPlain: and initWithGroup:, with a screen model.
    static std::shared_ptr<VMTableViewController> initWithPlain(VMViewControllerModelPtr model);
    static std::shared_ptr<VMTableViewController> initWithGroup(VMViewControllerModelPtr model);
    std::string className() const override { return "VMTableViewController"; }
    std::string defaultCasClass() const override { return "bgTView"; }

    void loadView() override;
    void autoLoadTableView() override {}

protected:
    void _autoDeselectedTableViewRow(bool) override {}
};

}  // namespace lunvex::ui
