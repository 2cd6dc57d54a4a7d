#include "app/ui/framework/controllers/RBModelBaseNVC.h"

#include "app/ui/framework/controllers/QXStoryboard.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

std::shared_ptr<RBModelBaseNVC> RBModelBaseNVC::StoryboardModeNavVC(const std::string& className) {
    if (!QXStoryboard::hasScene(kStoryboardName, "RBModelBaseNVC"))
        QXStoryboard::registerScene(kStoryboardName, "RBModelBaseNVC", [] { return std::make_shared<RBModelBaseNVC>(); });
    return std::dynamic_pointer_cast<RBModelBaseNVC>(
        QXStoryboard::ViewControllerForStoryboardWithName(kStoryboardName, QXStoryboardClass{className}));
}

void RBModelBaseNVC::runRootLoaded() {
    auto root = rootViewController();
    if (!root || !rootViewLoadedBlock) return;
    auto block = std::move(rootViewLoadedBlock);
    rootViewLoadedBlock = nullptr;
    block(*root);
}

void RBModelBaseNVC::viewWillAppear(bool animated) {
    RBBaseNVC::viewWillAppear(animated);
    runRootLoaded();
}

void RBModelBaseNVC::viewDidAppear(bool animated) {
    RBBaseNVC::viewDidAppear(animated);
    runRootLoaded();
    if (viewControllers().size() != 1) return;
    auto root = viewControllers().front();
    std::weak_ptr<RBModelBaseNVC> weak = pf::ui::sharedFrom(this);
    auto item = std::make_shared<pf::ui::BarButtonItem>(
        leftBtnTitleString.empty() ? yw::localized("Cancel") : leftBtnTitleString, [weak](pf::ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->backaction();
        });
    root->navigationItem().leftBarButtonItems = {item};
}

void RBModelBaseNVC::viewDidLayoutSubviews() {
    RBBaseNVC::viewDidLayoutSubviews();
    fixedSheetNavBarHeight();
}

void RBModelBaseNVC::fixedSheetNavBarHeight() {
    if (modalPresentationStyle == pf::ui::ModalPresentationStyle::FormSheet) setNavigationBarHeight(kSheetBarHeight);
}

void RBModelBaseNVC::backaction() {
    if (leftBtnAction) leftBtnAction();
    if (presentingViewController()) dismiss(true);
}

}  // namespace lunvex::ui
