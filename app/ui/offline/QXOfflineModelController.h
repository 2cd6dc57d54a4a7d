#pragma once
// QXOfflineModelController: a settings table that also shows its screen
// model's right button (title and action) and builds the model's rows once
// the model is attached. The offline-script screens use it. Main thread.
#include <memory>
#include <vector>

#include "app/ui/settings/QXSetTableViewController.h"

namespace lunvex::ui {

class QXOfflineModelController : public QXSetTableViewController {
public:
    std::string className() const override { return "QXOfflineModelController"; }
    // Attaches the model and builds its rows.
    static std::shared_ptr<QXOfflineModelController> NewViewController(const BSSettingVCModelPtr& model);
    std::optional<std::string> rightNavButtonTitle() const override;
    void rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control* button) override;

    // The bottom toolbar's items; none hides it.
    std::vector<pf::ui::BarButtonItemPtr> toolbar;
    bool haveBottomToolBar() const override { return !toolbar.empty(); }
    std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() override { return toolbar; }
};

}  // namespace lunvex::ui
