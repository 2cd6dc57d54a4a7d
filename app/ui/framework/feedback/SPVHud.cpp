#include "app/ui/framework/feedback/SPVHud.h"

#include "ui/Application.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

std::shared_ptr<QXProgressHUD> SPVHud(const pf::ui::ViewPtr& host, SPVHudKind kind) {
    if (!host) return nullptr;
    if (kind == SPVHudKind::Reuse) {
        if (auto shown = QXProgressHUD::forView(host.get())) return shown;
    } else if (kind == SPVHudKind::Single) {
        if (auto shown = QXProgressHUD::forView(host.get())) shown->hideAnimated(false);
    }
    auto hud = QXProgressHUD::make(host);
    hud->removeFromSuperViewOnHide = true;
    host->addSubview(hud);
    return hud;
}

std::shared_ptr<QXProgressHUD> SPVCurrentHud(const pf::ui::View* host) { return QXProgressHUD::forView(host); }

void SPVDismissHud(const pf::ui::View* host, bool animated) {
    if (auto hud = QXProgressHUD::forView(host)) hud->hideAnimated(animated);
}

QXProgressHUD& spv_config_mode(QXProgressHUD& hud, QXProgressHUDMode mode) {
    hud.setMode(mode);
    return hud;
}

QXProgressHUD& spv_setOffset(QXProgressHUD& hud, std::optional<pf::Point> offset) {
    if (offset) {
        hud.offset = *offset;
        hud.setNeedsLayout();
    }
    return hud;
}

QXProgressHUD& spv_setToBottom(QXProgressHUD& hud) { return spv_setOffset(hud, pf::Point{0, QXProgressHUD::kMaxOffset}); }

QXProgressHUD& spv_show(QXProgressHUD& hud, bool animated) {
    hud.showAnimated(animated);
    return hud;
}

QXProgressHUD& spv_hide(QXProgressHUD& hud, bool animated, std::optional<double> delay) {
    if (delay && *delay > 0) hud.hideAnimated(animated, *delay);
    else hud.hideAnimated(animated);
    return hud;
}

QXProgressHUD& spv_msg(QXProgressHUD& hud, const std::string& text) {
    hud.setLabelText(text);
    return hud;
}

QXProgressHUD& spv_detail(QXProgressHUD& hud, const std::string& text) {
    hud.setDetailsLabelText(text);
    return hud;
}

QXProgressHUD& spv_theme(QXProgressHUD& hud, long, bool dark) {
    hud.bezelBlurDark = dark;
    // The label colour of the appearance in use.
    const bool darkAppearance =
        pf::ui::Application::shared().traitCollection().userInterfaceStyle == pf::ui::UserInterfaceStyle::Dark;
    hud.contentColor = (darkAppearance ? pf::graphics::Color::white() : pf::graphics::Color::black()).withAlpha(0.7);
    hud.bezelColor = dark ? pf::graphics::Color::grey(0.8, 0.6) : pf::graphics::Color::grey(1.0, 0.8);
    return hud;
}

pf::ui::ViewPtr defaultSpvHudInView(pf::ui::ViewController& controller) {
    if (auto* provider = dynamic_cast<SPVHudHostProvider*>(&controller)) return provider->defaultSpvHudInView();
    return controller.view();
}

pf::ui::ViewPtr _spvHudInView(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view) {
    if (view) return view;
    if (auto host = defaultSpvHudInView(controller)) return host;
    if (auto* nav = controller.navigationController()) return nav->view();
    return controller.view();
}

std::shared_ptr<QXProgressHUD> spvHide(const pf::ui::View* host, std::optional<double> delay) {
    auto hud = QXProgressHUD::forView(host);
    if (!hud) return nullptr;
    spv_hide(*hud, true, delay);
    return hud;
}

std::shared_ptr<QXProgressHUD> spvSingleHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view) {
    return SPVHud(_spvHudInView(controller, view), SPVHudKind::Single);
}

std::shared_ptr<QXProgressHUD> spvAutoHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view) {
    return SPVHud(_spvHudInView(controller, view), SPVHudKind::Reuse);
}

std::shared_ptr<QXProgressHUD> spvHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view) {
    return SPVHud(_spvHudInView(controller, view), SPVHudKind::Stacked);
}

void spvDismissHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view, bool animated) {
    SPVDismissHud(_spvHudInView(controller, view).get(), animated);
}

void SPVDismiss(pf::ui::ViewController& controller, bool animated) {
    if (auto host = defaultSpvHudInView(controller)) spvDismissHud(controller, host, animated);
}

void SPVText(pf::ui::ViewController& controller, const std::string& text) {
    auto hud = spvAutoHud(controller, defaultSpvHudInView(controller));
    spv_hide(spv_show(spv_config_mode_text(spv_msg(*hud, text)), true), true, 5.0);
}

void SPVBText(pf::ui::ViewController& controller, const std::string& text) {
    auto hud = spvAutoHud(controller, defaultSpvHudInView(controller));
    spv_hide(spv_show(spv_setToBottom(spv_config_mode_text(spv_msg(*hud, text))), true), true, 5.0);
}

void SPVHUD(pf::ui::ViewController& controller, const std::string& text, const std::string& detail) {
    auto hud = spvAutoHud(controller, defaultSpvHudInView(controller));
    spv_msg(spv_Indeterminate(*hud), text);
    if (!detail.empty()) spv_detail(*hud, detail);
    spv_hide(spv_show(*hud, true), true, 2.0);
}

std::shared_ptr<QXProgressHUD> SPVHUDi(pf::ui::ViewController& controller, const std::string& text,
                                       const std::string& detail) {
    auto hud = spvSingleHud(controller, controller.view());
    spv_show(spv_detail(spv_msg(spv_Determinate(*hud), text), detail), true);
    return hud;
}

void SPVHUDiProgress(pf::ui::ViewController& controller, float progress) {
    auto host = defaultSpvHudInView(controller);
    if (auto hud = QXProgressHUD::forView(host.get())) hud->setProgress(progress);
}

}  // namespace lunvex::ui
