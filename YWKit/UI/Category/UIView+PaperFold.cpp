#include "YWKit/UI/Category/UIView+PaperFold.h"

#include <cairo.h>

#include <cmath>

#include "graphics/GraphicsContext.h"
#include "ui/Animator.h"
#include "YWKit/UI/Category/UIView+EX.h"
#include "YWKit/UI/Support/ImageSurface.h"

namespace yw {

namespace uiview_paperfold_detail {

struct Vec3 {
    double x, y, z;
};

// Rotation of a point about a hinge line through (hx, hy) parallel to y (vertical) or x.
Vec3 rotateAbout(Vec3 p, double hx, double hy, bool vertical, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    if (vertical) {
        const double dx = p.x - hx;
        return {hx + dx * c + p.z * s, p.y, -dx * s + p.z * c};
    }
    const double dy = p.y - hy;
    return {p.x, hy + dy * c - p.z * s, dy * s + p.z * c};
}

// The hinge of panel i: the edge it shares with the panel before it (the view's edge for panel 0).
pf::Point hingeOf(const QXFoldPanel& panel) {
    const pf::Rect r = panel.rect;
    if (panel.verticalHinge)
        return {panel.anchor.x == 0 ? r.origin.x : r.origin.x + r.size.width, 0};
    return {0, panel.anchor.y == 0 ? r.origin.y : r.origin.y + r.size.height};
}

class FoldOverlay : public pf::ui::View {
public:
    FoldOverlay(pf::Rect frame, pf::graphics::Image snapshot, std::vector<QXFoldPanel> panels)
        : View(frame), snapshot_(std::move(snapshot)), panels_(std::move(panels)) {
        setBackgroundColor(pf::graphics::Color::clear());
        setUserInteractionEnabled(false);
    }
    std::string className() const override { return "QXPaperFoldOverlay"; }
    void setProgress(double t) {
        t_ = t;
        setNeedsDisplay();
    }
    void draw(pf::graphics::GraphicsContext& context, pf::Rect) override {
        cairo_t* cr = context.cairo();
        const auto quads = paperFoldQuads(bounds().size, panels_, t_);
        SurfacePtr image = surfaceFromImage(snapshot_);
        const double s = snapshot_.scale() > 0 ? snapshot_.scale() : 1;
        for (std::size_t i = 0; i < panels_.size() && i < quads.size(); ++i) {
            const auto& p = panels_[i];
            const auto& q = quads[i];
            // Strips across the turn: each strip's rectangle mapped affinely onto its part of the quad.
            const int strips = 12;
            for (int k = 0; k < strips; ++k) {
                const double a0 = double(k) / strips, a1 = double(k + 1) / strips;
                auto along = [&](const pf::Point& u, const pf::Point& v, double f) {
                    return pf::Point{u.x + (v.x - u.x) * f, u.y + (v.y - u.y) * f};
                };
                pf::Point tl, tr, bl;
                pf::Rect src;
                if (p.verticalHinge) {
                    tl = along(q[0], q[1], a0), tr = along(q[0], q[1], a1), bl = along(q[3], q[2], a0);
                    src = pf::makeRect(p.rect.origin.x + p.rect.size.width * a0, p.rect.origin.y,
                                       p.rect.size.width * (a1 - a0), p.rect.size.height);
                } else {
                    tl = along(q[0], q[3], a0), bl = along(q[0], q[3], a1), tr = along(q[1], q[2], a0);
                    src = pf::makeRect(p.rect.origin.x, p.rect.origin.y + p.rect.size.height * a0, p.rect.size.width,
                                       p.rect.size.height * (a1 - a0));
                }
                if (src.size.width <= 0 || src.size.height <= 0) continue;
                cairo_save(cr);
                cairo_matrix_t m;
                // Maps the strip's unit square onto the parallelogram tl, tr, bl.
                if (p.verticalHinge)
                    cairo_matrix_init(&m, (tr.x - tl.x) / src.size.width, (tr.y - tl.y) / src.size.width,
                                      (bl.x - tl.x) / src.size.height, (bl.y - tl.y) / src.size.height, tl.x, tl.y);
                else
                    cairo_matrix_init(&m, (tr.x - tl.x) / src.size.width, (tr.y - tl.y) / src.size.width,
                                      (bl.x - tl.x) / src.size.height, (bl.y - tl.y) / src.size.height, tl.x, tl.y);
                if (std::fabs(m.xx * m.yy - m.xy * m.yx) < 1e-9) {
                    cairo_restore(cr);
                    continue;
                }
                cairo_transform(cr, &m);
                cairo_rectangle(cr, 0, 0, src.size.width, src.size.height);
                cairo_clip(cr);
                cairo_scale(cr, 1 / s, 1 / s);
                cairo_set_source_surface(cr, image.get(), -src.origin.x * s, -src.origin.y * s);
                cairo_paint(cr);
                cairo_identity_matrix(cr);
                cairo_restore(cr);
            }
            // The shadow darkens the panel as it turns away.
            const double shadow = p.shadowFrom + (p.shadowTo - p.shadowFrom) * t_;
            if (shadow > 0) {
                cairo_move_to(cr, q[0].x, q[0].y);
                for (int c = 1; c < 4; ++c) cairo_line_to(cr, q[std::size_t(c)].x, q[std::size_t(c)].y);
                cairo_close_path(cr);
                cairo_set_source_rgba(cr, 0, 0, 0, shadow);
                cairo_fill(cr);
            }
        }
    }

private:
    pf::graphics::Image snapshot_;
    std::vector<QXFoldPanel> panels_;
    double t_ = 0;
};

void run(pf::ui::View& receiver, pf::ui::View& host, long folds, double duration, unsigned direction, bool fold,
         std::function<void(bool)> completion) {
    auto panels = paperFoldPanels(receiver.bounds().size, folds, direction, fold);
    auto overlay = std::make_shared<FoldOverlay>(receiver.frame(), returnUIImageOfView(receiver), panels);
    host.addSubview(overlay);
    overlay->setProgress(0);
    auto animator = pf::ui::Animator::create(duration, pf::ui::AnimationCurve::Linear);
    animator->addProgress([overlay](double t) { overlay->setProgress(t); });
    auto keep = std::make_shared<std::shared_ptr<pf::ui::Animator>>(animator);
    animator->addCompletion([overlay, completion, keep](pf::ui::AnimatingPosition) {
        overlay->removeFromSuperview();
        if (completion) completion(true);
        keep->reset();
    });
    animator->startAnimation();
}

}  // namespace uiview_paperfold_detail

pf::Point paperFoldAnchor(unsigned direction) {
    switch (direction) {
        case 0: return {1.0, 0.5};
        case 1: return {0.0, 0.5};
        case 2: return {0.5, 0.0};
        case 3: return {0.5, 1.0};
        default: return {0, 0};
    }
}

std::vector<QXFoldPanel> paperFoldPanels(pf::Size bounds, long numberOfFold, unsigned direction, bool fold) {
    std::vector<QXFoldPanel> panels;
    if (numberOfFold < 1) return panels;
    const pf::Point anchor = paperFoldAnchor(direction);
    const double W = bounds.width, H = bounds.height;
    const double length = direction <= 1 ? W : H;
    const long n = 2 * numberOfFold;
    const double p = length / double(n);
    double previous = 0;
    for (long i = 0; i < n; ++i) {
        QXFoldPanel panel;
        panel.anchor = anchor;
        const double first = direction == 0 || direction == 2 ? -M_PI / 2 : M_PI / 2;
        const double odd = direction == 0 || direction == 2 ? M_PI : -M_PI;
        double angle = i == 0 ? first : (i % 2 ? odd : -odd);
        switch (direction) {
            case 0: panel.rect = pf::makeRect(W - double(i + 1) * p, 0, p, H); break;
            case 1: panel.rect = pf::makeRect(double(i) * p, 0, p, H); break;
            case 2: panel.rect = pf::makeRect(0, double(i) * p, W, p); break;
            case 3: panel.rect = pf::makeRect(0, H - double(i + 1) * p, W, p); break;
            default:
                panel.rect = pf::Rect{};
                angle = previous;
                break;
        }
        panel.verticalHinge = anchor.y == 0.5;
        const pf::Rect r = panel.rect;
        if (panel.verticalHinge)
            panel.panelNumber = r.size.width > 0 ? int(r.origin.x / r.size.width) : 0;
        else
            panel.panelNumber = r.size.height > 0 ? int(r.origin.y / r.size.height) : 0;
        const bool startSide = panel.verticalHinge ? anchor.x == 0 : anchor.y == 0;
        const bool even = panel.panelNumber % 2 == 0;
        panel.shade = startSide ? (even ? 0.24 : 0.32) : (even ? 0.32 : 0.24);
        panel.startAngle = fold ? angle : 0;
        panel.endAngle = fold ? 0 : angle;
        panel.shadowFrom = panel.startAngle == 0 ? 0 : panel.shade;
        panel.shadowTo = panel.startAngle == 0 ? panel.shade : 0;
        panels.push_back(panel);
        previous = angle;
    }
    return panels;
}

std::vector<std::array<pf::Point, 4>> paperFoldQuads(pf::Size bounds, const std::vector<QXFoldPanel>& panels,
                                                     double t) {
    using namespace uiview_paperfold_detail;
    std::vector<std::array<pf::Point, 4>> quads;
    const double cx = bounds.width / 2, cy = bounds.height / 2;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const pf::Rect r = panels[i].rect;
        std::array<Vec3, 4> corners = {Vec3{r.origin.x, r.origin.y, 0}, Vec3{r.origin.x + r.size.width, r.origin.y, 0},
                                       Vec3{r.origin.x + r.size.width, r.origin.y + r.size.height, 0},
                                       Vec3{r.origin.x, r.origin.y + r.size.height, 0}};
        // Innermost joint first: panel i turns about its own hinge, then every hinge before it.
        for (std::size_t j = i + 1; j-- > 0;) {
            const auto& joint = panels[j];
            const double angle = joint.startAngle + (joint.endAngle - joint.startAngle) * t;
            const pf::Point h = hingeOf(joint);
            for (auto& c : corners) c = rotateAbout(c, h.x, h.y, joint.verticalHinge, angle);
        }
        std::array<pf::Point, 4> projected;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec3 c = corners[k];
            const double w = 1 - 0.0025f * c.z;
            projected[k] = {cx + (c.x - cx) / w, cy + (c.y - cy) / w};
        }
        quads.push_back(projected);
    }
    return quads;
}

void foldPaperWith(pf::ui::View& receiver, pf::ui::View& host, long numberOfFold, double duration, unsigned direction,
                   std::function<void(bool)> completion) {
    uiview_paperfold_detail::run(receiver, host, numberOfFold, duration, direction, true, std::move(completion));
}

void unFoldPaperWith(pf::ui::View& receiver, pf::ui::View& host, long numberOfFold, double duration,
                     unsigned direction, std::function<void(bool)> completion) {
    uiview_paperfold_detail::run(receiver, host, numberOfFold, duration, direction, false, std::move(completion));
}

std::vector<double> animationWithKeyPath(const std::function<double(double)>& function, double fromValue,
                                         double toValue) {
    std::vector<double> values;
    double t = 0;
    for (int k = 0; k < 100; ++k) {
        values.push_back(fromValue + function(t) * (toValue - fromValue));
        t += 0.010101010101010102;
    }
    return values;
}

double openFunction(double t) { return std::sin(t * M_PI / 2); }
double closeFunction(double t) { return 1 - std::cos(t * M_PI / 2); }

}  // namespace yw
