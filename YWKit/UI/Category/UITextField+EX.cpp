#include "YWKit/UI/Category/UITextField+EX.h"

#include <algorithm>
#include <cmath>

#include "foundation/attributed/AttributedString.h"
#include "graphics/TextMeasurer.h"
#include "ui/Screen.h"
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/UI/Category/UIImage+Effects.h"

namespace yw {

namespace uitextfield_ex_detail {
const char kSelectionLocationKey = 0;
const char kSelectionLengthKey = 0;
// The keys of the bars' line state: their text is the stored name.
const char kNavBarLineKey[] = "__nv_bar_line_";
const char kSearchBarLineKey[] = "__s_bar_line_";

bool lineHidden(const pf::Object& bar, const char* key) {
    const pf::Value v = qx_ValueForKey(bar, key);
    return v.isNumber() && v.integerValue() == 1;
}

// The image a hidden line and the bar's background take: one pixel of the tint, or an empty image.
pf::graphics::Image lineImage(const std::optional<pf::graphics::Color>& tint) {
    if (!tint) return {};
    return YWImageWithColor(*tint, pf::Size{1, 1});
}

// A new bar tint; a hidden line is redrawn in it.
template <class Bar>
void setBarTint(Bar& bar, pf::graphics::Color color) {
    pf::ui::BarAppearance a = bar.barAppearance();
    a.barTintColor = color;
    bar.setBarAppearance(a);
    if (qxBarLineHidden(bar)) qxSetBarLine(bar, false);
}
}  // namespace uitextfield_ex_detail

std::shared_ptr<pf::ui::TextField> createCommonTextField(pf::Rect frame) {
    auto field = std::make_shared<pf::ui::TextField>(frame);
    field->setBackgroundColor(pf::graphics::Color::white());
    return field;
}

void setPlaceHolder(pf::ui::TextField& field, const std::string& text, pf::graphics::Color color) {
    field.setPlaceholder(text);
    field.setPlaceholderColor(color);
}

void setPlaceHolderColor(pf::ui::TextField& field, pf::graphics::Color color) {
    setPlaceHolder(field, field.placeholder(), color);
}

std::optional<pf::graphics::Color> placeHolderColor(const pf::ui::TextField& field) { return field.placeholderColor(); }

pf::Range selectedRange(const pf::ui::TextInput& input) {
    const std::int64_t length = pf::text::length(input.text());
    const pf::Value loc = qx_ValueForKey(input, &uitextfield_ex_detail::kSelectionLocationKey);
    const pf::Value len = qx_ValueForKey(input, &uitextfield_ex_detail::kSelectionLengthKey);
    // Without a recorded selection the caret is at the end, as after typing.
    const std::int64_t location = loc.isNumber() ? std::clamp<std::int64_t>(loc.integerValue(), 0, length) : length;
    const std::int64_t count = len.isNumber() ? std::clamp<std::int64_t>(len.integerValue(), 0, length - location) : 0;
    return pf::Range{location, count};
}

void setSelectedRange(pf::ui::TextInput& input, pf::Range range) {
    const std::int64_t length = pf::text::length(input.text());
    if (range.location < 0 || range.location + range.length > length) return;
    qx_SetValue(input, pf::Value(range.location), &uitextfield_ex_detail::kSelectionLocationKey);
    qx_SetValue(input, pf::Value(range.length), &uitextfield_ex_detail::kSelectionLengthKey);
}

void qx_selectAllText(pf::ui::TextInput& input) { setSelectedRange(input, {0, pf::text::length(input.text())}); }

void qx_insertText(pf::ui::TextInput& input, const std::string& text) {
    const pf::Range r = selectedRange(input);
    const std::string& current = input.text();
    std::string next = pf::text::substringTo(current, r.location) + text +
                       pf::text::substringFrom(current, r.location + r.length);
    input.setText(std::move(next));
    setSelectedRange(input, {r.location + pf::text::length(text), 0});
}

void moveToLeftOffsert(pf::ui::TextInput& input, std::int64_t offset) {
    const std::int64_t length = pf::text::length(input.text());
    const bool right = offset > 0;
    const std::int64_t distance = right && offset > length ? length : std::llabs(offset);
    const std::int64_t start = selectedRange(input).location;
    const std::int64_t target = right ? start + distance : start - distance;
    if (target < 0 || target > length) return;  // no such position: nothing changes
    setSelectedRange(input, {target, 0});
}

std::shared_ptr<pf::ui::TextView> createCommonTextView(pf::Rect frame, const std::string& text) {
    auto view = std::make_shared<pf::ui::TextView>(frame);
    view->setText(text);
    view->setBackgroundColor(pf::graphics::Color::white());
    view->setEditable(false);
    return view;
}

std::int32_t getTextRows(const pf::ui::TextView& view, const pf::graphics::Font& font) {
    const pf::AttributedString text(view.text().empty() ? std::string(" ") : view.text());
    pf::graphics::TextMeasurer wrapped(text, view.bounds().size.width, font);
    pf::graphics::TextMeasurer line(pf::AttributedString("X"), 0, font);
    const double one = line.size().height;
    if (one <= 0) return 1;
    return std::int32_t(std::ceil(std::ceil(wrapped.size().height) / std::ceil(one) - 1e-9));
}

pf::ui::BarButtonItemPtr itemWithTag(const pf::ui::Toolbar& toolbar, long tag) {
    for (const auto& item : toolbar.items())
        if (item && item->tag == tag) return item;
    return nullptr;
}

void replaceItemWithTag(pf::ui::Toolbar& toolbar, long tag, const pf::ui::BarButtonItemPtr& item) {
    auto items = toolbar.items();
    for (auto& existing : items) {
        if (existing && existing->tag == tag) {
            existing = item;
            toolbar.setItems(std::move(items));
            return;
        }
    }
}

double screenWidth() { return pf::ui::Screen::main().bounds().size.width; }
double screenHeight() { return pf::ui::Screen::main().bounds().size.height; }
pf::Rect screenRect() { return pf::Rect{{0, 0}, pf::ui::Screen::main().bounds().size}; }

void rotate(pf::ui::ImageView& view, float angle) {
    pf::ui::Layer l = view.layer();
    const double a = double(angle);
    l.transform[0] = std::cos(a);
    l.transform[1] = std::sin(a);
    l.transform[2] = -std::sin(a);
    l.transform[3] = std::cos(a);
    view.setLayer(l);
}

bool willHide(const pf::ui::ViewController& controller) { return controller.isBeingDismissed(); }
bool didHide(const pf::ui::ViewController& controller) {
    const bool inWindow = controller.isViewLoaded() && const_cast<pf::ui::ViewController&>(controller).view()->window();
    return !inWindow && controller.isBeingDismissed();
}

std::shared_ptr<pf::ui::Window> allocMainScreenWindow() { return pf::ui::Window::create(pf::ui::Screen::main().bounds()); }

pf::ui::ViewPtr findFirstResponderInView(pf::ui::View& view) {
    auto isFirst = [](const pf::ui::View& v) {
        auto* input = dynamic_cast<const pf::ui::TextInput*>(&v);
        return input && input->isFirstResponder();
    };
    if (isFirst(view)) return std::static_pointer_cast<pf::ui::View>(view.shared_from_this());
    for (const auto& s : view.subviews()) {
        if (isFirst(*s)) return s;
        if (auto found = findFirstResponderInView(*s)) return found;
    }
    return nullptr;
}

pf::ui::ViewPtr findFirstResponder(pf::ui::Window& window) {
    // The window's own record also reaches views it hosts outside its tree (table cells).
    if (auto* responder = window.firstResponder())
        return std::static_pointer_cast<pf::ui::View>(responder->shared_from_this());
    return findFirstResponderInView(window);
}

// The desktop has no window scenes; a window without one reads as foreground-active.
bool yw_isSceneActive(const pf::ui::Window&) { return true; }
bool yw_isSceneForegroundInactive(const pf::ui::Window&) { return false; }

void qxSetBarLine(pf::ui::SearchBar& bar, bool show) {
    using namespace uitextfield_ex_detail;
    pf::ui::BarAppearance a = bar.barAppearance();
    if (show) {
        qx_SetValue(bar, pf::Value(0), kSearchBarLineKey);
        a.backgroundImage.reset();
    } else {
        // A background image takes the bar's border lines with it.
        a.backgroundImage = lineImage(a.barTintColor);
        qx_SetValue(bar, pf::Value(1), kSearchBarLineKey);
    }
    bar.setBarAppearance(a);
}

void qxSetBarTintColor(pf::ui::SearchBar& bar, pf::graphics::Color color) {
    uitextfield_ex_detail::setBarTint(bar, color);
}

bool qxBarLineHidden(const pf::ui::SearchBar& bar) {
    return uitextfield_ex_detail::lineHidden(bar, uitextfield_ex_detail::kSearchBarLineKey);
}

void qxSetTintColor(pf::ui::NavigationController& bar, pf::graphics::Color color) {
    pf::ui::BarAppearance a = bar.barAppearance();
    a.tintColor = color;
    a.titleColor = color;
    bar.setBarAppearance(a);
}

void qxSetBarLine(pf::ui::NavigationController& bar, bool show) {
    using namespace uitextfield_ex_detail;
    pf::ui::BarAppearance a = bar.barAppearance();
    if (show) {
        qx_SetValue(bar, pf::Value(0), kNavBarLineKey);
        a.backgroundImage.reset();
        a.shadowImage.reset();
    } else {
        const auto image = lineImage(a.barTintColor);
        a.backgroundImage = image;
        a.shadowImage = image;
        qx_SetValue(bar, pf::Value(1), kNavBarLineKey);
    }
    bar.setBarAppearance(a);
}

void qxSetBarTintColor(pf::ui::NavigationController& bar, pf::graphics::Color color) {
    uitextfield_ex_detail::setBarTint(bar, color);
}

bool qxBarLineHidden(const pf::ui::NavigationController& bar) {
    return uitextfield_ex_detail::lineHidden(bar, uitextfield_ex_detail::kNavBarLineKey);
}

std::shared_ptr<pf::ui::Window> addImgToStatusBar(const pf::graphics::Image& image, pf::Rect frame) {
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 320, 20));
    window->level = pf::ui::Window::kLevelAlert;
    auto view = std::make_shared<pf::ui::ImageView>(frame);
    view->contentMode = pf::ui::ContentMode::ScaleAspectFit;
    view->setImage(image);
    window->addSubview(view);
    window->makeKeyAndVisible();
    return window;
}

}  // namespace yw
