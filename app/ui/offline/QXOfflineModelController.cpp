#include "app/ui/offline/QXOfflineModelController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

std::shared_ptr<QXOfflineModelController> QXOfflineModelController::NewViewController(const BSSettingVCModelPtr& model) {
    auto controller = std::make_shared<QXOfflineModelController>();
    controller->setVcModel(model);
    if (model) {
        if (!model->title.empty()) controller->setTitle(yw::localized(model->title));
        model->build(true);
    }
    return controller;
}

std::optional<std::string> QXOfflineModelController::rightNavButtonTitle() const {
    const auto& model = vcModel();
    if (!model || model->rightNavButtonTitle.empty()) return std::nullopt;
    return yw::localized(model->rightNavButtonTitle);
}

void QXOfflineModelController::rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control*) {
    const auto model = vcModel();
    if (model && model->rightActionBlock) model->rightActionBlock(this, *model, item);
}

}  // namespace lunvex::ui
