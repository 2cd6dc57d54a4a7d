#include "app/ui/framework/feedback/QXMessageHelpers.h"

#include <memory>

#include "app/ui/framework/feedback/Alerts.h"
#include "app/ui/framework/feedback/MPHorizontalTipsView.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"
#include "ui/View.h"

namespace lunvex::ui {

namespace message_helpers_detail {

double width(pf::ui::ViewController& c) { return c.view()->frame().size.width; }

}  // namespace message_helpers_detail

void showFVMessage(pf::ui::ViewController& controller, std::optional<std::string> text,
                   std::optional<pf::graphics::Image> icon, bool animated, std::optional<std::string> cas,
                   std::optional<double> dismiss, QXFVTapBlock tap) {
    utils_onMainWhileAlive(controller, [=](pf::ui::ViewController& c) {
        autoAddFPView(
            c, text, icon, animated, dismiss,
            [cas](FloatPanView& panel) {
                if (cas && !cas->empty()) panel.addStyleClass(*cas);
            },
            [tap](FloatPanView&, long action) { return tap ? tap(action) : true; });
    });
}

void dismissFVMessage(pf::ui::ViewController& controller, bool) {
    utils_onMainWhileAlive(controller, [](pf::ui::ViewController& c) { hideFPView(c, true); });
}

void fvSetFPViewMessage(pf::ui::ViewController& controller, std::optional<std::string> text) {
    utils_onMainWhileAlive(controller, [text](pf::ui::ViewController& c) { updateFPViewMessage(c, text); });
}

void fvSetFPViewImage(pf::ui::ViewController& controller, std::optional<pf::graphics::Image> image) {
    utils_onMainWhileAlive(controller, [image](pf::ui::ViewController& c) { updateFPViewImage(c, image); });
}

void fvSetFPViewTintColor(pf::ui::ViewController& controller, std::optional<pf::graphics::Color> tint,
                          std::optional<pf::graphics::Color> text) {
    utils_onMainWhileAlive(controller, [tint, text](pf::ui::ViewController& c) {
        if (auto panel = getFPView(c)) panel->setFPViewTintColor(tint, text);
    });
}

void HTMsg(pf::ui::ViewController& controller, const std::string& text) {
    utils_onMainWhileAlive(controller, [text](pf::ui::ViewController& c) {
        MPHorizontalTipsView::MPPBottomToobarAboveDelayMessage(text, message_helpers_detail::width(c));
    });
}

void HTCMsg(pf::ui::ViewController& controller, const std::string& text) {
    utils_onMainWhileAlive(controller, [text](pf::ui::ViewController& c) {
        MPHorizontalTipsView::MPPCenterDelayMessage(text, message_helpers_detail::width(c));
    });
}

void HTTMsg(pf::ui::ViewController& controller, const std::string& text) {
    utils_onMainWhileAlive(controller, [text](pf::ui::ViewController& c) {
        MPHorizontalTipsView::MPPTopDelayMessage(text, message_helpers_detail::width(c));
    });
}

void HTBMsg(pf::ui::ViewController& controller, const std::string& text, const std::string& buttonTitle,
            std::function<void(pf::ui::Button&)> action) {
    utils_onMainWhileAlive(controller, [text, buttonTitle, action](pf::ui::ViewController& c) {
        MPHorizontalTipsView::MPPBottomDelayMessage(
            text, buttonTitle,
            [action](pf::ui::Button& button) {
                if (action) action(button);
                return true;
            },
            message_helpers_detail::width(c));
    });
}

void SBRMsg(pf::ui::ViewController& controller, const std::optional<std::string>& text) {
    if (text) HTTMsg(controller, *text);
}

void SBRGtext(const std::string& text) {
    if (text.empty()) return;
    corvik::QXDispatch::ASYN_Main([text] { QXMessagePopup::gText(text); });
}

void SBRGtext(const std::string& text, const pf::graphics::Image& image) {
    if (text.empty()) return;
    corvik::QXDispatch::ASYN_Main([text, image] { QXMessagePopup::gText(text, image, ""); });
}

void SBRGtext(const std::string& text, const pf::graphics::Image& image, const std::string& title) {
    if (text.empty()) return;
    corvik::QXDispatch::ASYN_Main([text, image, title] { QXMessagePopup::gText(text, image, title); });
}

void hudInfo(pf::ui::ViewController& controller, const std::string& text, const std::string& alertTitle,
             const std::string& okButtonTitle, std::function<void(bool)> selected) {
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&controller);
    corvik::QXDispatch::ASYN_Main([weak, text, alertTitle, okButtonTitle, selected] {
        hudInfo(text);
        corvik::QXDispatch::ASYN_After(1.0, [weak, alertTitle, okButtonTitle, selected] {
            if (auto c = weak.lock()) ACMessageWithTitle(*c, alertTitle, okButtonTitle, selected);
        });
    });
}

}  // namespace lunvex::ui
