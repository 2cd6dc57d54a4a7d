#pragma once
// RBModelBaseNVC: a navigation controller around a model-built root screen
// that closes itself with a left "Cancel" item while it shows only its root.
// Main thread only.
#include <functional>
#include <string>

#include "app/ui/framework/controllers/RBBaseNVC.h"

namespace lunvex::ui {

class RBModelBaseNVC : public RBBaseNVC {
public:
    using RBBaseNVC::RBBaseNVC;
    std::string className() const override { return "RBModelBaseNVC"; }

    // The closing item's title (empty: the localized "Cancel").
    std::string leftBtnTitleString;
    // Runs before the controller closes.
    std::function<void()> leftBtnAction;
    // Gets the root once, at the first appearance that finds one.
    std::function<void(pf::ui::ViewController&)> rootViewLoadedBlock;

    // The storyboard of the model-built navigation controllers.
    static constexpr const char* kStoryboardName = "RBModelNav";
    // A new controller of the scene named className in "RBModelNav" (a
    // subclass registers its own scene and passes its name); nullptr when
    // there is none or it is no RBModelBaseNVC.
    static std::shared_ptr<RBModelBaseNVC> StoryboardModeNavVC(const std::string& className = "RBModelBaseNVC");

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void backaction();
    // Presented as a form sheet, the bar keeps its origin and width and is 64 high.
    void fixedSheetNavBarHeight();
    static constexpr double kSheetBarHeight = 64;
    void viewDidLayoutSubviews() override;

private:
    void runRootLoaded();
};

}  // namespace lunvex::ui
