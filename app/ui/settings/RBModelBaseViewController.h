#pragma once
// RBModelBaseViewController: a settings-style screen described by its view
// model alone, made from its scene in the "RBModelNav" storyboard and handed
// a fresh model of a given class, configured by a block. RBModelNav builds
// the navigation controller around such a screen; its model is made only at
// the first appearance. Main thread only; the storyboard registry is shared
// and never destroyed.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "app/ui/framework/controllers/RBModelBaseNVC.h"
#include "app/ui/settings/QXSetTableViewController.h"

namespace lunvex::ui {

class RBModelBaseViewController : public QXSetTableViewController {
public:
    std::string className() const override { return "RBModelBaseViewController"; }
    static constexpr const char* StoryboardWithName() { return RBModelBaseNVC::kStoryboardName; }

    // Puts T's scene, named after T, into "RBModelNav" (the base's own is always there).
    template <class T>
    static void registerScene() {
        static_assert(std::is_base_of_v<RBModelBaseViewController, T>);
        registerSceneNamed(T().className(), [] { return std::make_shared<T>(); });
    }
    // A new T from its scene; nullptr (and a console line) when the scene is
    // missing or makes another class.
    template <class T = RBModelBaseViewController>
    static std::shared_ptr<T> NewViewController() {
        return std::dynamic_pointer_cast<T>(newViewControllerNamed(T().className()));
    }
    // A new T holding a new M, given to config (when set) before it is installed.
    template <class T = RBModelBaseViewController, class M = BSSettingVCModel>
    static std::shared_ptr<T> NewViewControllerFromModelClass(const std::function<void(M&)>& config) {
        static_assert(std::is_base_of_v<BSSettingVCModel, M>);
        auto controller = NewViewController<T>();
        if (!controller) return nullptr;
        auto model = BSSettingVCModel::make<M>();
        if (config) config(*model);
        controller->setVcModel(model);
        return controller;
    }
    template <class T = RBModelBaseViewController>
    static std::shared_ptr<T> NewViewControllerFromDefaultConfig(const std::function<void(BSSettingVCModel&)>& config) {
        return NewViewControllerFromModelClass<T, BSSettingVCModel>(config);
    }

    bool enableAutoNavigationView() const override { return true; }

private:
    static void registerSceneNamed(const std::string& name, std::function<pf::ui::ViewControllerPtr()> factory);
    static pf::ui::ViewControllerPtr newViewControllerNamed(const std::string& name);
};

// Navigation controllers around model-built screens.
class RBModelNav {
public:
    // A new navigation controller of the scene navClassName in "RBModelNav"
    // (its root a new RBModelBaseViewController by default). At its first
    // appearance a root that is an RBModelBaseViewController gets a new M,
    // given to config first; any other root is left alone. nullptr when
    // there is no such scene.
    template <class M = BSSettingVCModel>
    static std::shared_ptr<RBModelBaseNVC> NavViewControllerFromClass(const std::function<void(M&)>& config,
                                                                      const std::string& navClassName = "RBModelBaseNVC") {
        static_assert(std::is_base_of_v<BSSettingVCModel, M>);
        return navViewController(navClassName, [config] {
            auto model = BSSettingVCModel::make<M>();
            if (config) config(*model);
            return BSSettingVCModelPtr(model);
        });
    }
    // The root when it is a model-built screen, else nullptr.
    static std::shared_ptr<RBModelBaseViewController> mbvc(RBModelBaseNVC& navigation);

    // The custom feed builder in its navigation controller (its model made at
    // the first appearance), and the same screen alone, its model made now.
    static std::shared_ptr<RBModelBaseNVC> NavViewControllerForUserPatch();
    static std::shared_ptr<RBModelBaseViewController> UserPatchViewController();

private:
    static std::shared_ptr<RBModelBaseNVC> navViewController(const std::string& navClassName,
                                                             std::function<BSSettingVCModelPtr()> makeModel);
};

}  // namespace lunvex::ui
