#pragma once
// RBbadgeView: a count drawn as a small red pill of white bold digits that
// widens with the number of digits and hides itself outside 1 … 999998.
// RBbadgeView pins the pill to its right edge, RBbadgeLeftView to its left
// (2 pt in), RBbadgeCenterView centres a square pill. The setters may be
// called from any thread; every change of the drawing happens on the main
// queue, with the view held weakly.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/GestureRecognizer.h"
#include "ui/View.h"

namespace lunvex::ui {

class RBbadgeView : public pf::ui::View {
public:
    static constexpr std::int64_t kMaxShown = 999998;

    explicit RBbadgeView(pf::Rect frame = {});
    std::string className() const override { return "RBbadgeView"; }

    std::int64_t badgeValue() const;
    void setBadgeValue(std::int64_t value);
    std::optional<pf::graphics::Color> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<pf::graphics::Color> color);
    std::optional<pf::graphics::Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<pf::graphics::Color> color);
    std::string badgeStringValue() const { return std::to_string(badgeValue()); }

    // The pill's size for the view's height h: (h, h) when nothing shows,
    // else the digits' width + 6 (at least h) by their height.
    pf::Size lbsize() const;
    // The rectangle the pill is drawn in.
    virtual pf::Rect contentLabelFrame() const;
    // The corner radius the pill got when first drawn (h / 2, 6 for h = 0).
    double contentCornerRadius() const { return cornerRadius_; }

    std::function<void(RBbadgeView&)> tapBlock;
    // Makes the badge answer taps (once).
    void addTap();
    void tapAction();
    const std::shared_ptr<pf::ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }

    // How many drawing updates were scheduled (for the "same value schedules nothing" rule).
    int scheduledUpdates() const { return scheduled_; }

    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
    static pf::graphics::Font badgeFont() { return pf::graphics::Font::boldSystemFont(10); }

protected:
    virtual void ICommon() {}
    void _updateContent();

private:
    void schedule(std::function<void(RBbadgeView&)> update);
    mutable std::mutex lock_;
    std::int64_t badgeValue_ = 0;
    std::optional<pf::graphics::Color> fillColor_, textColor_;
    double cornerRadius_ = -1;
    int scheduled_ = 0;
    std::shared_ptr<pf::ui::TapGestureRecognizer> tapGesture_;
};

class RBbadgeLeftView : public RBbadgeView {
public:
    using RBbadgeView::RBbadgeView;
    std::string className() const override { return "RBbadgeLeftView"; }
    pf::Rect contentLabelFrame() const override;
};

class RBbadgeCenterView : public RBbadgeView {
public:
    using RBbadgeView::RBbadgeView;
    std::string className() const override { return "RBbadgeCenterView"; }
    pf::Rect contentLabelFrame() const override;
};

}  // namespace lunvex::ui
