#pragma once
// A second, self-contained HUD family: chainable settings of a progress
// overlay (each answers the overlay) and screen operations with fixed modes,
// hosts and durations: text toasts (5 s), spinners (2 s) and a progress HUD
// that stays until dismissed. Toasts reuse the overlay their host already
// shows, so a second one changes it in place and restarts its delay. Main
// thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/framework/feedback/QXProgressHUD.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// How SPVHud treats an overlay the host already shows.
enum class SPVHudKind : long { Single = 0, Reuse = 1, Stacked = 2 };

// Reuse: the host's overlay when it shows one. Single: the host's overlay
// goes at once first. Otherwise (and reuse without one) a new overlay that
// removes itself when hidden, added to the host.
std::shared_ptr<QXProgressHUD> SPVHud(const pf::ui::ViewPtr& host, SPVHudKind kind);
std::shared_ptr<QXProgressHUD> SPVCurrentHud(const pf::ui::View* host);
void SPVDismissHud(const pf::ui::View* host, bool animated);

QXProgressHUD& spv_config_mode(QXProgressHUD& hud, QXProgressHUDMode mode);
inline QXProgressHUD& spv_Indeterminate(QXProgressHUD& hud) { return spv_config_mode(hud, QXProgressHUDMode::Indeterminate); }
inline QXProgressHUD& spv_Determinate(QXProgressHUD& hud) { return spv_config_mode(hud, QXProgressHUDMode::Determinate); }
inline QXProgressHUD& spv_config_mode_text(QXProgressHUD& hud) { return spv_config_mode(hud, QXProgressHUDMode::Text); }
// None leaves the offset as it is.
QXProgressHUD& spv_setOffset(QXProgressHUD& hud, std::optional<pf::Point> offset);
QXProgressHUD& spv_setToBottom(QXProgressHUD& hud);
QXProgressHUD& spv_show(QXProgressHUD& hud, bool animated);
// A delay above 0 hides after it; none, 0 or less hides at once.
QXProgressHUD& spv_hide(QXProgressHUD& hud, bool animated, std::optional<double> delay);
QXProgressHUD& spv_msg(QXProgressHUD& hud, const std::string& text);
QXProgressHUD& spv_detail(QXProgressHUD& hud, const std::string& text);
// Dark: a blurred bezel, white 0.8 at alpha 0.6; light: a solid bezel, white at alpha 0.8.
QXProgressHUD& spv_theme(QXProgressHUD& hud, long unused, bool dark);

// A screen naming another default host for these overlays (none: its navigation controller's view).
class SPVHudHostProvider {
public:
    virtual ~SPVHudHostProvider() = default;
    virtual pf::ui::ViewPtr defaultSpvHudInView() = 0;
};

pf::ui::ViewPtr defaultSpvHudInView(pf::ui::ViewController& controller);
pf::ui::ViewPtr _spvHudInView(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view);
std::shared_ptr<QXProgressHUD> spvHide(const pf::ui::View* host, std::optional<double> delay);
std::shared_ptr<QXProgressHUD> spvSingleHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view = nullptr);
std::shared_ptr<QXProgressHUD> spvAutoHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view = nullptr);
std::shared_ptr<QXProgressHUD> spvHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view = nullptr);
void spvDismissHud(pf::ui::ViewController& controller, const pf::ui::ViewPtr& view, bool animated);
void SPVDismiss(pf::ui::ViewController& controller, bool animated = true);
void SPVText(pf::ui::ViewController& controller, const std::string& text);
void SPVBText(pf::ui::ViewController& controller, const std::string& text);
void SPVHUD(pf::ui::ViewController& controller, const std::string& text, const std::string& detail = {});
std::shared_ptr<QXProgressHUD> SPVHUDi(pf::ui::ViewController& controller, const std::string& text,
                                       const std::string& detail = {});
void SPVHUDiProgress(pf::ui::ViewController& controller, float progress);

}  // namespace lunvex::ui
