#pragma once
// BaseTabViewController: the base of the tab bar controller. Its status bar
// follows the selected tab; dismissals are relayed to what it presents and
// then to every tab. Main thread only.
#include <functional>
#include <string>

#include "app/ui/framework/controllers/QXBaseVCProtocols.h"
#include "ui/TabBarController.h"

namespace lunvex::ui {

class BaseTabViewController : public pf::ui::TabBarController, public QXBaseViewControllerDismissProtocol {
public:
    std::string className() const override { return "BaseTabViewController"; }
    pf::ui::ViewControllerPtr cdismissVc;

    virtual std::string customCasClass() const { return {}; }
    virtual bool isLightStatusBar() const;
    virtual bool isHideStatusBar() const { return false; }
    void updateStatusBar();
    pf::ui::StatusBarStyle preferredStatusBarStyle() const override;
    bool prefersStatusBarHidden() const override;

    void loadView() override;
    void viewDidLoad() override;

    void willDismissViewControllerAnimated(bool animated) override;
    void didDismissViewControllerAnimated(bool animated, bool dismissFlag) override;
    void dismissVCSuccess(pf::ui::ViewController*) override {}
    // Dismisses what this controller presents, reporting to it; the success hook runs after the completion.
    void dismissViewController(bool animated, std::function<void()> completion = {});
};

}  // namespace lunvex::ui
