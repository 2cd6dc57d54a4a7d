#pragma once
// VMTopBarModel and VMViewControllerModel: a screen described by a model. The
// top bar model gives the title and one right-hand item; the controller model
// holds the screen's table models and passes the appearance calls to the
// main one. Main thread only, except the top bar's plain fields.
#include <functional>
#include <memory>
#include <string>

#include "app/ui/tables/VMTableVCModel.h"

namespace lunvex::ui {

class VMTopBarModel {
public:
    std::string title;
    std::string navRightItemTitle;
    std::string navRightItemImage;
    std::function<void(const std::shared_ptr<void>& sender)> navRightItemAction;
};

class VMViewControllerModel {
public:
    virtual ~VMViewControllerModel() = default;
    std::weak_ptr<pf::ui::ViewController> vc;
    // Made on first read.
    VMTopBarModel& topView() {
        if (!topView_) topView_ = std::make_unique<VMTopBarModel>();
        return *topView_;
    }
    VMTableVCModelPtr vmTable;
    VMTableVCModelPtr searchTable;

    void viewDidLoad() {
        if (vmTable) vmTable->viewDidLoad();
    }
    void viewWillAppear(bool animated) {
        if (vmTable) vmTable->viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) {
        if (vmTable) vmTable->viewDidAppear(animated);
    }
    void viewWillDisappear(bool animated) {
        if (vmTable) vmTable->viewWillDisappear(animated);
    }
    void viewDidDisappear(bool animated) {
        if (vmTable) vmTable->viewDidDisappear(animated);
    }
    void viewNavRightItemAction(const std::shared_ptr<void>& sender) {
        if (topView_ && topView_->navRightItemAction) topView_->navRightItemAction(sender);
    }

private:
    std::unique_ptr<VMTopBarModel> topView_;
};
using VMViewControllerModelPtr = std::shared_ptr<VMViewControllerModel>;

}  // namespace lunvex::ui
