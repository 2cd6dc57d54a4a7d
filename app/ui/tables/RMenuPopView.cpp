#include "app/ui/tables/RMenuPopView.h"

#include <cairo.h>

#include <cmath>

#include "graphics/GraphicsContext.h"

namespace lunvex::ui {

RMenuPopLayout RMenuPopView::setupLayout(pf::Point tip, pf::Rect host, pf::Size content) {
    RMenuPopLayout layout;
    const double w = host.size.width;
    const double hh = host.size.height;
    const float cw = float(content.width);
    const float ch = float(content.height);
    // Margins 6 + 4 + 5 keep the arrow's half-width off the sides.
    if (tip.x + kArrowHeight > w - 15) {
        tip.x = w - 27;
    } else if (tip.x - kArrowHeight < 15) {
        tip.x = 27;
    }
    layout.arrowPoint = tip;
    const double boxWidth = double(cw) + 12;
    const double boxHeight = double(ch) + 12;
    double left = std::floor(float(tip.x - boxWidth / 2));
    const double minX = host.origin.x + 6;
    const double maxX = host.origin.x + w - 6;
    if (left < minX) {
        left = minX;
    } else if (left + boxWidth > maxX) {
        left = maxX - boxWidth;
    }
    double top;
    if (tip.y - double(ch) - 12 - 30 >= host.origin.y) {
        layout.above = true;
        top = tip.y - kArrowHeight - boxHeight;
    } else {
        layout.above = false;
        top = tip.y + kArrowHeight;
    }
    layout.boxFrame = {{left, top}, {boxWidth, boxHeight}};
    layout.contentFrame = {{left + 6, top + 6}, {double(cw), double(ch)}};
    layout.anchorPoint = {w > 0 ? tip.x / w : 0, hh > 0 ? tip.y / hh : 0};
    return layout;
}

void RMenuPopView::draw(void* context, const RMenuPopLayout& layout) {
    draw(context, layout, pf::graphics::Color::grey(0.27), pf::graphics::Color::grey(0.13));
}

void RMenuPopView::draw(void* context, const RMenuPopLayout& layout, pf::graphics::Color top, pf::graphics::Color bottom) {
    auto* cr = static_cast<cairo_t*>(context);
    if (!cr) return;
    const double l = layout.boxFrame.origin.x;
    const double t = layout.boxFrame.origin.y;
    const double r = l + layout.boxFrame.size.width;
    const double b = t + layout.boxFrame.size.height;
    const double ax = layout.arrowPoint.x;
    const double ay = layout.arrowPoint.y;
    const double radius = 4;
    cairo_new_path(cr);
    cairo_move_to(cr, l + radius, t);
    if (!layout.above) {
        cairo_line_to(cr, ax - 12, t);
        cairo_curve_to(cr, ax - 6, t, ax, ay, ax, ay);
        cairo_curve_to(cr, ax, ay, ax + 6, t, ax + 12, t);
    }
    cairo_arc(cr, r - radius, t + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r - radius, b - radius, radius, 0, M_PI / 2);
    if (layout.above) {
        cairo_line_to(cr, ax + 12, b);
        cairo_curve_to(cr, ax + 6, b, ax, ay, ax, ay);
        cairo_curve_to(cr, ax, ay, ax - 6, b, ax - 12, b);
    }
    cairo_arc(cr, l + radius, b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, l + radius, t + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    double gradientTop = layout.above ? t : t - 12;
    double gradientBottom = layout.above ? b + 12 : b;
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, gradientTop, 0, gradientBottom);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.red(), top.green(), top.blue(), top.alpha());
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.red(), bottom.green(), bottom.blue(), bottom.alpha());
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

std::shared_ptr<RMenuPopView> RMenuPopView::showPopoverAtPoint(pf::Point point, const pf::ui::ViewPtr& host,
                                                               const pf::ui::ViewPtr& content, const Config& config,
                                                               RMenuPopViewDelegate* delegate) {
    auto view = std::make_shared<RMenuPopView>();
    if (config) config(*view);
    view->showAtPoint(point, host, content);
    view->delegate = delegate;
    return view;
}

pf::Point RMenuPopView::showAtPoint() const {
    std::lock_guard lock(pointMutex_);
    return showAtPoint_;
}

void RMenuPopView::setShowAtPoint(pf::Point point) {
    std::lock_guard lock(pointMutex_);
    showAtPoint_ = point;
}

void RMenuPopView::layoutIn(const pf::ui::ViewPtr& host) {
    if (!host) return;
    setFrame(host->bounds());
    if (superview() != host) {
        if (auto self = weak_from_this().lock()) host->addSubview(std::static_pointer_cast<pf::ui::View>(self));
    }
    const pf::Size size = contentView ? contentView->frame().size : pf::Size{};
    layout_ = setupLayout(showAtPoint(), host->bounds(), size);
    if (contentView) {
        if (contentView->superview().get() != this) addSubview(contentView);
        contentView->setFrame(layout_.contentFrame);
    }
    setNeedsDisplay();
}

void RMenuPopView::showAtPoint(pf::Point point, const pf::ui::ViewPtr& host, const pf::ui::ViewPtr& content) {
    setShowAtPoint(point);
    contentView = content;
    parentView = host;
    layoutIn(host);
    setAlpha(0);
    setTransform(pf::ui::AffineTransform::scale(0.1, 0.1));
    std::weak_ptr<pf::Object> weak = weak_from_this();
    pf::ui::View::animate(
        0.2,
        [this] {
            setAlpha(1);
            setTransform(pf::ui::AffineTransform::scale(1.05, 1.05));
        },
        [weak](bool) {
            auto self = std::static_pointer_cast<RMenuPopView>(weak.lock());
            if (!self) return;
            pf::ui::View::animate(
                0.08, [raw = self.get()] { raw->setTransform(pf::ui::AffineTransform::identity()); },
                [weak](bool) {
                    if (auto again = std::static_pointer_cast<RMenuPopView>(weak.lock())) again->popComplete();
                });
        });
}

void RMenuPopView::layoutAtPoint(pf::Point point, const pf::ui::ViewPtr& host) {
    setAlpha(0);
    setShowAtPoint(point);
    layoutIn(host);
    std::weak_ptr<pf::Object> weak = weak_from_this();
    pf::ui::View::animate(0.2, [this] { setAlpha(1); }, [weak](bool) {
        if (auto self = std::static_pointer_cast<RMenuPopView>(weak.lock())) self->popComplete();
    });
}

void RMenuPopView::reshowAtPoint(pf::Point point) {
    std::weak_ptr<pf::Object> weak = weak_from_this();
    pf::ui::View::animate(
        0.2,
        [this, point] {
            setShowAtPoint(point);
            layoutIn(parentView.lock());
        },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<RMenuPopView>(weak.lock())) self->popComplete();
        });
}

void RMenuPopView::reshowSetOffY(double distance) {
    auto point = showAtPoint();
    reshowAtPoint({point.x, point.y + distance});
}

void RMenuPopView::dismiss(bool animated) {
    if (!animated) {
        dismissComplete();
        return;
    }
    std::weak_ptr<pf::Object> weak = weak_from_this();
    pf::ui::View::animate(
        0.3,
        [this] {
            setAlpha(0.1);
            setTransform(pf::ui::AffineTransform::scale(0.1, 0.1));
        },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<RMenuPopView>(weak.lock())) self->dismissComplete();
        });
}

void RMenuPopView::popComplete() {
    if (delegate) delegate->rmenuPopViewDidPop(*this);
}

void RMenuPopView::dismissComplete() {
    // Kept alive through the delegate's call: the superview may hold the last reference.
    auto keep = weak_from_this().lock();
    removeFromSuperview();
    if (delegate) delegate->rmenuPopViewDidDismiss(*this);
}

void RMenuPopView::tapped(pf::ui::GestureRecognizer& recognizer) {
    if (!contentView) return;
    const auto at = recognizer.location(contentView.get());
    const auto b = contentView->bounds();
    const bool inside = at.x >= 0 && at.y >= 0 && at.x <= b.size.width && at.y <= b.size.height;
    if (!inside) dismiss(true);
}

void RMenuPopView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    draw(context.cairo(), layout_, gradientTopColor, gradientBottomColor);
}

}  // namespace lunvex::ui
