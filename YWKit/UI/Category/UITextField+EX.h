#pragma once
// Text input, bar, screen and window extensions. pf::ui's text controls keep
// no selection, so the kit keeps one per field (UTF-16 positions, attached to
// the field) that selectedRange, setSelectedRange, the caret moves and
// qx_insertText use; qx_insertText changes the field's own text at that
// selection and never touches the clipboard. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/geometry/Geometry.h"
#include "foundation/text/Utf16.h"
#include "graphics/Color.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Toolbar.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace yw {

// Text fields and views.
std::shared_ptr<pf::ui::TextField> createCommonTextField(pf::Rect frame);
// The placeholder text, drawn in the colour.
void setPlaceHolder(pf::ui::TextField& field, const std::string& text, pf::graphics::Color color);
void setPlaceHolderColor(pf::ui::TextField& field, pf::graphics::Color color);
std::optional<pf::graphics::Color> placeHolderColor(const pf::ui::TextField& field);
// Inserts at the selection (replacing it); the caret ends after the text.
void qx_insertText(pf::ui::TextInput& input, const std::string& text);
pf::Range selectedRange(const pf::ui::TextInput& input);
void setSelectedRange(pf::ui::TextInput& input, pf::Range range);
void qx_selectAllText(pf::ui::TextInput& input);
void moveToLeftOffsert(pf::ui::TextInput& input, std::int64_t offset);
std::shared_ptr<pf::ui::TextView> createCommonTextView(pf::Rect frame, const std::string& text);
// Lines the text wraps into in the view's width (at least 1 for an empty text).
std::int32_t getTextRows(const pf::ui::TextView& view, const pf::graphics::Font& font);

// Toolbars.
pf::ui::BarButtonItemPtr itemWithTag(const pf::ui::Toolbar& toolbar, long tag);
void replaceItemWithTag(pf::ui::Toolbar& toolbar, long tag, const pf::ui::BarButtonItemPtr& item);

// Search bars: the tint fills the bar; a hidden bottom line is painted in the
// tint (kept hidden across tint changes).
void qxSetBarTintColor(pf::ui::SearchBar& bar, pf::graphics::Color color);
void qxSetBarLine(pf::ui::SearchBar& bar, bool show);
bool qxBarLineHidden(const pf::ui::SearchBar& bar);

// Navigation bars (of a navigation controller), the same way; the tint colour
// also colours the title.
void qxSetTintColor(pf::ui::NavigationController& bar, pf::graphics::Color color);
void qxSetBarTintColor(pf::ui::NavigationController& bar, pf::graphics::Color color);
void qxSetBarLine(pf::ui::NavigationController& bar, bool show);
bool qxBarLineHidden(const pf::ui::NavigationController& bar);

// Screen.
double screenWidth();
double screenHeight();
pf::Rect screenRect();

// Image views and controllers.
void rotate(pf::ui::ImageView& view, float angle);
bool willHide(const pf::ui::ViewController& controller);
bool didHide(const pf::ui::ViewController& controller);

// Windows.
std::shared_ptr<pf::ui::Window> allocMainScreenWindow();
// A 320×20 window at the alert level showing the image aspect-fit in the
// frame, made key and visible (the desktop has no status bar to draw over).
std::shared_ptr<pf::ui::Window> addImgToStatusBar(const pf::graphics::Image& image, pf::Rect frame);
pf::ui::ViewPtr findFirstResponder(pf::ui::Window& window);
pf::ui::ViewPtr findFirstResponderInView(pf::ui::View& view);
// The desktop has no window scenes: every window reads as foreground-active.
bool yw_isSceneActive(const pf::ui::Window& window);
bool yw_isSceneForegroundInactive(const pf::ui::Window& window);

}  // namespace yw
