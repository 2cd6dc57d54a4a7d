#include "app/ui/framework/controllers/QXProgressMessages.h"

#include <memory>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "ui/Controls.h"

namespace lunvex::ui {

namespace progress_messages_detail {

std::shared_ptr<QXProgressHUD> addOverlay(pf::ui::ViewController& controller, QXProgressHUDMode mode) {
    auto view = controller.view();
    auto hud = QXProgressHUD::make(view);
    hud->setMode(mode);
    hud->removeFromSuperViewOnHide = true;
    view->addSubview(hud);
    hud->showAnimated(true);
    return hud;
}

}  // namespace progress_messages_detail

void showProgress(pf::ui::ViewController& controller, const std::function<void(QXProgressHUD&)>& config) {
    auto hud = progress_messages_detail::addOverlay(controller, QXProgressHUDMode::Indeterminate);
    if (config) config(*hud);
    hud->hideAnimated(true, 1.0);
}

void showProgressMessage(pf::ui::ViewController& controller, const std::string& text, long afterDelayHide) {
    auto hud = progress_messages_detail::addOverlay(controller, QXProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->hideAnimated(true, double(afterDelayHide));
}

void showProgressLoading(pf::ui::ViewController& controller) {
    utils_onMainWhileAlive(controller, [](pf::ui::ViewController& c) {
        if (QXProgressHUD::forView(c.view().get())) return;
        progress_messages_detail::addOverlay(c, QXProgressHUDMode::Indeterminate);
    });
}

void hideProgressLoading(pf::ui::ViewController& controller) {
    utils_onMainWhileAlive(controller, [](pf::ui::ViewController& c) {
        if (auto hud = QXProgressHUD::forView(c.view().get())) hud->hideAnimated(true);
    });
}

void showProgressToFlag(pf::ui::ViewController& controller, bool success, double afterDelay) {
    utils_onMainWhileAlive(controller, [success, afterDelay](pf::ui::ViewController& c) {
        auto hud = QXProgressHUD::forView(c.view().get());
        if (!hud) return;
        auto mark = std::make_shared<pf::ui::ImageView>(pf::Rect{{0, 0}, {37, 37}});
        // The mark is drawn in the overlay's content colour, as a template image.
        mark->addStyleClass(success ? "Checkmark" : "Errormark");
        hud->setCustomView(mark);
        hud->setMode(QXProgressHUDMode::CustomView);
        hud->setLabelText(yw::localized(success ? "Done" : "Failure"));
        hud->hideAnimated(true, afterDelay);
    });
}

}  // namespace lunvex::ui
