#include "app/ui/views/FlatMenuView.h"

#include <cmath>
#include <cstdlib>

#include "app/settings/Settings.h"
#include "foundation/attributed/AttributedString.h"
#include "foundation/log/Log.h"
#include "graphics/BezierPath.h"
#include "graphics/GraphicsContext.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

namespace flat_menu_view {

// A button's padding around its title, as a fitted system button has it.
constexpr double kTitlePadX = 0, kTitlePadY = 12;

pf::graphics::Color themed(const pf::ColorPtr& c, pf::graphics::Color fallback) {
    return c ? pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha) : fallback;
}

}  // namespace flat_menu_view

using namespace flat_menu_view;

void FlatMenuButton::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    pf::Rect r = bounds();
    double radius = r.size.height / 2;
    context.setFillColor(fill);
    context.fill(pf::graphics::BezierPath::roundedRect(r, radius));
    if (border) {
        auto path = pf::graphics::BezierPath::roundedRect({{0.3, 0.3}, {r.size.width - 0.6, r.size.height - 0.6}}, radius);
        path.lineWidth = 0.6;
        context.setStrokeColor(*border);
        context.setLineWidth(0.6);
        context.stroke(path);
    }
    pf::graphics::TextMeasurer measure(pf::AttributedString(title), 0, FlatMenuView::titleFont());
    pf::Size ts = measure.size();
    context.drawText(title, {(r.size.width - ts.width) / 2, (r.size.height - ts.height) / 2}, FlatMenuView::titleFont(),
                     titleColor);
}

pf::Size FlatMenuView::fittedSize(const std::string& title) {
    pf::graphics::TextMeasurer measure(pf::AttributedString(title), 0, titleFont());
    pf::Size s = measure.size();
    return {std::ceil(s.width) + kTitlePadX, std::ceil(s.height) + kTitlePadY};
}

double FlatMenuView::heightOfItems(const std::vector<std::string>& items, double width) {
    if (items.empty()) return 5;
    double y = 5, x = 12, h = 0;
    for (const auto& title : items) {
        pf::Size s = fittedSize(title);
        h = s.height;
        if (std::trunc(s.width + x + 27) > width) y = std::trunc(y + h + 5), x = 12;
        x = std::trunc(s.width + 10 + x) + 15;
    }
    return std::trunc(y + h) + 5;
}

std::vector<pf::graphics::Color> FlatMenuView::defaultColors() {
    return {{0.6, 0.4, 0.2}, {1.0, 0.6, 0.8}, {0.5, 0.0, 0.5}, {1.0, 0.6, 0.6}, {0.6, 0.4, 0.0},
            {0.55, 0.65, 0.42}, {0.0, 1.0, 1.0}, {0.48, 0.73, 0.85}, {0.6, 0.0, 0.2}};
}

void FlatMenuView::updateLayout() {
    if (!colors) colors = defaultColors();
    for (auto view : std::vector<pf::ui::ViewPtr>(subviews())) view->removeFromSuperview();
    btns.clear();
    double W = frame().size.width;
    double x = 12, y = 5, h = 0;
    long r = 0;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    for (long i = 0; i < long(items.size()); ++i) {
        auto button = std::make_shared<FlatMenuButton>();
        button->setTag(i);
        button->title = items[std::size_t(i)];
        button->addAction(pf::ui::kControlEventTouchUpInside, [weak](pf::ui::Control& sender) {
            if (auto self = std::static_pointer_cast<FlatMenuView>(weak.lock())) self->menuClick(sender);
        });
        addSubview(button);
        btns.push_back(button);
        pf::Size s = fittedSize(button->title);
        h = s.height;
        double right = std::trunc(s.width + x + 5 + 10 + 12);
        if (right <= W) {
            button->setFrame({{x, y}, {s.width + 10, h - 5}});
            x = std::trunc(x + s.width + 10) + 15;
        } else if (i == r) {
            button->setFrame({{x, y}, {W - 24, h - 5}});
            r = i + 1;
            y = std::trunc(y + h + 5);
            x = 12;
        } else {
            y = std::trunc(y + h + 5);
            button->setFrame({{12, y}, {s.width + 10, h - 5}});
            relayoutBtns(r, i - 1, bounds());
            x = std::trunc(12 + s.width + 10) + 15;
            r = i;
        }
        if (randColor && !colors->empty()) {
            button->fill = (*colors)[std::size_t(std::rand()) % colors->size()];
            button->border.reset();
            button->titleColor = {1, 1, 1, 1};
        }
    }
    if (!randColor) updateBackground();
    pf::log::write("FlatMenuView rows height " + std::to_string(items.empty() ? 5.0 : std::trunc(y + h) + 5));
}

void FlatMenuView::relayoutBtns(long from, long to, pf::Rect rect) {
    long n = to - from;
    if (n <= 0 || to >= long(btns.size()) || from < 0) return;
    pf::Rect last = btns[std::size_t(to)]->frame();
    double gap = (rect.size.width - last.origin.x - last.size.width - 12) / double(n);
    for (long k = 1; k <= n; ++k) {
        auto& b = btns[std::size_t(from + k)];
        pf::Rect f = b->frame();
        f.origin.x += double(k) * gap;
        b->setFrame(f);
    }
}

void FlatMenuView::updateBackground() {
    if (randColor) return;
    auto settings = Settings::set();
    for (auto& b : btns) {
        b->fill = themed(settings ? settings->webBackgroundColor() : nullptr, {1, 1, 1, 1});
        b->border = themed(settings ? settings->tintColor() : nullptr, {0, 0.48, 1, 1});
        b->titleColor = themed(settings ? settings->channelColor() : nullptr, {0, 0, 0, 1});
        b->setNeedsDisplay();
    }
}

void FlatMenuView::menuClick(pf::ui::Control& sender) {
    if (block) block(sender.tag());
}

}  // namespace lunvex::ui
