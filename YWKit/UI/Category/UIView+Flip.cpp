#include "YWKit/UI/Category/UIView+Flip.h"

#include <cairo.h>

#include <cmath>

#include "graphics/GraphicsContext.h"
#include "ui/Animator.h"
#include "YWKit/UI/Category/UIView+EX.h"
#include "YWKit/UI/Support/ImageSurface.h"

namespace yw {

namespace uiview_flip_detail {

class FlipOverlay : public pf::ui::View {
public:
    FlipOverlay(pf::Rect frame, pf::graphics::Image snapshot) : View(frame), snapshot_(std::move(snapshot)) {
        setUserInteractionEnabled(false);
    }
    std::string className() const override { return "QXFlipOverlay"; }
    void setAngle(double angle) {
        angle_ = angle;
        setNeedsDisplay();
    }
    void draw(pf::graphics::GraphicsContext& context, pf::Rect) override {
        cairo_t* cr = context.cairo();
        const pf::Size size = bounds().size;
        const auto q = flipQuad(size, angle_);
        SurfacePtr image = surfaceFromImage(snapshot_);
        const double s = snapshot_.scale() > 0 ? snapshot_.scale() : 1;
        const int strips = 24;
        // Past the half turn the back shows: the same view, seen from behind (mirrored).
        const bool back = std::cos(angle_) < 0;
        for (int k = 0; k < strips; ++k) {
            const double a0 = double(k) / strips, a1 = double(k + 1) / strips;
            auto along = [](pf::Point u, pf::Point v, double f) { return pf::Point{u.x + (v.x - u.x) * f, u.y + (v.y - u.y) * f}; };
            const pf::Point tl = along(q[0], q[1], a0), tr = along(q[0], q[1], a1), bl = along(q[3], q[2], a0);
            const double sx = (back ? 1 - a1 : a0) * size.width, sw = (a1 - a0) * size.width;
            cairo_matrix_t m;
            cairo_matrix_init(&m, (tr.x - tl.x) / sw, (tr.y - tl.y) / sw, (bl.x - tl.x) / size.height,
                              (bl.y - tl.y) / size.height, tl.x, tl.y);
            if (std::fabs(m.xx * m.yy - m.xy * m.yx) < 1e-9) continue;
            cairo_save(cr);
            cairo_transform(cr, &m);
            cairo_rectangle(cr, 0, 0, sw, size.height);
            cairo_clip(cr);
            if (back) {
                cairo_translate(cr, sw, 0);
                cairo_scale(cr, -1, 1);
            }
            cairo_scale(cr, 1 / s, 1 / s);
            cairo_set_source_surface(cr, image.get(), -sx * s, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }

private:
    pf::graphics::Image snapshot_;
    double angle_ = 0;
};

}  // namespace uiview_flip_detail

std::array<pf::Point, 4> flipQuad(pf::Size size, double angle) {
    const double cx = size.width / 2, cy = size.height / 2;
    const double c = std::cos(angle), s = std::sin(angle);
    auto project = [&](double x, double y) {
        const double dx = x - cx;
        const double px = dx * c, pz = -dx * s;
        const double w = 1 - 0.0025f * pz;
        return pf::Point{cx + px / w, cy + (y - cy) / w};
    };
    return {project(0, 0), project(size.width, 0), project(size.width, size.height), project(0, size.height)};
}

void commonFlip(pf::ui::View& view, std::function<void(bool)> completion) {
    auto host = view.superview();
    if (!host) {
        if (completion) completion(true);
        return;
    }
    auto overlay = std::make_shared<uiview_flip_detail::FlipOverlay>(view.frame(), returnUIImageOfView(view));
    host->addSubview(overlay);
    const bool wasHidden = view.isHidden();
    view.setHidden(true);
    auto target = std::static_pointer_cast<pf::ui::View>(view.shared_from_this());
    auto animator = pf::ui::Animator::create(kCommonFlipDuration, pf::ui::AnimationCurve::EaseInOut);
    animator->addProgress([overlay](double t) { overlay->setAngle(M_PI * t); });
    auto keep = std::make_shared<std::shared_ptr<pf::ui::Animator>>(animator);
    animator->addCompletion([overlay, target, wasHidden, completion, keep](pf::ui::AnimatingPosition) {
        overlay->removeFromSuperview();
        target->setHidden(wasHidden);
        if (completion) completion(true);
        keep->reset();
    });
    animator->startAnimation();
}

}  // namespace yw
