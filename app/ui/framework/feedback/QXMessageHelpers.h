#pragma once
// The message helpers every screen has, callable from any thread: the
// floating panel of the screen, tips bars across the screen's width (top,
// centre, bottom, above the toolbar), status-bar style messages and the
// info HUD followed by a confirmation. Each runs its body on the main queue
// (inline there) while the screen lives; calls from one thread show in
// call order.
#include <functional>
#include <optional>
#include <string>

#include "app/ui/framework/feedback/FloatPanView.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// tap gets the panel's action code (0 panel with close button, 1 close
// button, 2 panel without) and answers whether the panel hides; none: it hides.
using QXFVTapBlock = std::function<bool(long action)>;
void showFVMessage(pf::ui::ViewController& controller, std::optional<std::string> text,
                   std::optional<pf::graphics::Image> icon, bool animated, std::optional<std::string> cas,
                   std::optional<double> dismiss, QXFVTapBlock tap = {});
// Hides the panel with animation whatever the flag.
void dismissFVMessage(pf::ui::ViewController& controller, bool animated);
void fvSetFPViewMessage(pf::ui::ViewController& controller, std::optional<std::string> text);
void fvSetFPViewImage(pf::ui::ViewController& controller, std::optional<pf::graphics::Image> image);
void fvSetFPViewTintColor(pf::ui::ViewController& controller, std::optional<pf::graphics::Color> tint,
                          std::optional<pf::graphics::Color> text);

void HTMsg(pf::ui::ViewController& controller, const std::string& text);
void HTCMsg(pf::ui::ViewController& controller, const std::string& text);
void HTTMsg(pf::ui::ViewController& controller, const std::string& text);
// The button always lets the bar go, after action (when given) ran with it.
void HTBMsg(pf::ui::ViewController& controller, const std::string& text, const std::string& buttonTitle,
            std::function<void(pf::ui::Button&)> action);

// A tips bar near the top; none is ignored.
void SBRMsg(pf::ui::ViewController& controller, const std::optional<std::string>& text);
// The message centre's toast; an empty text is ignored.
void SBRGtext(const std::string& text);
void SBRGtext(const std::string& text, const pf::graphics::Image& image);
void SBRGtext(const std::string& text, const pf::graphics::Image& image, const std::string& title);

// The info HUD, then after 1 s a confirmation in the screen (selected gets the OK choice).
void hudInfo(pf::ui::ViewController& controller, const std::string& text, const std::string& alertTitle,
             const std::string& okButtonTitle, std::function<void(bool)> selected);

}  // namespace lunvex::ui
