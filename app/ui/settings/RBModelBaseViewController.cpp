#include "app/ui/settings/RBModelBaseViewController.h"

#include <mutex>
#include <utility>

#include "app/sources/custom/SVMViewModelUserPatch.h"
#include "app/ui/framework/controllers/QXStoryboard.h"

namespace lunvex::ui {

namespace rb_model_base_detail {

// The model-built screen and its navigation controller are always in the
// storyboard; a scene registered earlier under the navigation name without a
// root is replaced.
void registerBuiltInScenes() {
    static std::once_flag once;
    std::call_once(once, [] {
        QXStoryboard::registerScene(RBModelBaseNVC::kStoryboardName, "RBModelBaseViewController",
                                    [] { return std::make_shared<RBModelBaseViewController>(); });
        QXStoryboard::registerScene(RBModelBaseNVC::kStoryboardName, "RBModelBaseNVC", [] {
            return std::make_shared<RBModelBaseNVC>(std::make_shared<RBModelBaseViewController>());
        });
    });
}

}  // namespace rb_model_base_detail

void RBModelBaseViewController::registerSceneNamed(const std::string& name,
                                                   std::function<pf::ui::ViewControllerPtr()> factory) {
    rb_model_base_detail::registerBuiltInScenes();
    QXStoryboard::registerScene(StoryboardWithName(), name, std::move(factory));
}

pf::ui::ViewControllerPtr RBModelBaseViewController::newViewControllerNamed(const std::string& name) {
    rb_model_base_detail::registerBuiltInScenes();
    return QXStoryboard::ViewControllerForStoryboardWithName(StoryboardWithName(), name);
}

std::shared_ptr<RBModelBaseViewController> RBModelNav::mbvc(RBModelBaseNVC& navigation) {
    return std::dynamic_pointer_cast<RBModelBaseViewController>(navigation.rootViewController());
}

std::shared_ptr<RBModelBaseNVC> RBModelNav::NavViewControllerForUserPatch() {
    return NavViewControllerFromClass<SVMViewModelUserPatch>([](SVMViewModelUserPatch&) {});
}

std::shared_ptr<RBModelBaseViewController> RBModelNav::UserPatchViewController() {
    return RBModelBaseViewController::NewViewControllerFromModelClass<RBModelBaseViewController, SVMViewModelUserPatch>(
        nullptr);
}

std::shared_ptr<RBModelBaseNVC> RBModelNav::navViewController(const std::string& navClassName,
                                                              std::function<BSSettingVCModelPtr()> makeModel) {
    rb_model_base_detail::registerBuiltInScenes();
    auto navigation = RBModelBaseNVC::StoryboardModeNavVC(navClassName);
    if (!navigation) return nullptr;
    navigation->rootViewLoadedBlock = [makeModel = std::move(makeModel)](pf::ui::ViewController& root) {
        if (auto* screen = dynamic_cast<RBModelBaseViewController*>(&root)) screen->setVcModel(makeModel());
    };
    return navigation;
}

}  // namespace lunvex::ui
