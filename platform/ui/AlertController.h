#pragma once
// pf::ui::AlertController: an alert (an AdwMessageDialog on GTK) or an action
// sheet (a popover at its anchor) with actions and text fields. Pressing an
// action dismisses the controller, then runs the action's handler. A sheet
// without an anchor points at a 10×10 rectangle in the middle of the window,
// without an arrow. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "graphics/Color.h"
#include "ui/ViewController.h"

namespace pf::ui {

enum class AlertStyle { Alert, ActionSheet };
enum class AlertActionStyle { Default, Cancel, Destructive };

class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;
    AlertAction(std::string title, AlertActionStyle style, Handler handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void run() {
        if (handler_) handler_(*this);
    }

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};
using AlertActionPtr = std::shared_ptr<AlertAction>;

// Where a sheet points: a view and a rectangle in it, or a bar item.
struct PopoverAnchor {
    std::weak_ptr<View> sourceView;
    std::optional<Rect> sourceRect;
    bool permitsArrow = true;
};

class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> create(std::string title, std::string message, AlertStyle style);
    AlertController(std::string title, std::string message, AlertStyle style);
    std::string className() const override { return "UIAlertController"; }

    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    AlertStyle preferredStyle() const { return style_; }
    void addAction(AlertActionPtr action);
    const std::vector<AlertActionPtr>& actions() const { return actions_; }
    AlertActionPtr preferredAction() const { return preferred_; }
    void setPreferredAction(AlertActionPtr action) { preferred_ = std::move(action); }
    // Text fields: placeholder and current text.
    struct TextField {
        std::string placeholder;
        std::string text;
        bool secure = false;
        // The typed text's colour (the theme's when unset) and the keyboard
        // appearance the caller asked for (kept; the desktop has no on-screen keyboard).
        std::optional<graphics::Color> textColor;
        long keyboardAppearance = 0;
    };
    void addTextField(TextField field) { textFields_.push_back(std::move(field)); }
    std::vector<TextField>& textFields() { return textFields_; }

    PopoverAnchor& popoverPresentationController() { return anchor_; }
    // The rectangle a sheet points at, in window coordinates, and whether it has an arrow.
    Rect anchorRect(Size windowSize) const;
    bool showsArrow() const;

    // Presses an action (the peer's response or a test): dismisses, then runs its handler.
    void press(std::size_t index);
    void press(const std::string& title);
    // A click outside a sheet's popover: its cancel action is pressed when it
    // has one, else the sheet just goes.
    void dismissFromOutside();
    // The title of the last action pressed.
    const std::string& pressedTitle() const { return pressed_; }

    PresentationKind presentationKind() const override {
        return style_ == AlertStyle::Alert ? PresentationKind::Alert : PresentationKind::Sheet;
    }

private:
    std::string message_;
    AlertStyle style_;
    std::vector<AlertActionPtr> actions_;
    AlertActionPtr preferred_;
    std::vector<TextField> textFields_;
    PopoverAnchor anchor_;
    std::string pressed_;
};

}  // namespace pf::ui
