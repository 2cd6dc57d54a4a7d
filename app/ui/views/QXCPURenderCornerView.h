#pragma once
// QXCPURenderCornerView: paints its own background as a rectangle with
// chosen rounded corners while the view's real background stays clear, so
// rounded group backgrounds need neither a mask nor clipping. QXCornerView
// is the name the grouped settings cells and list sections use. Main thread.
#include <optional>

#include "graphics/BezierPath.h"
#include "graphics/Color.h"
#include "ui/View.h"

namespace lunvex::ui {

// Corner bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
pf::graphics::BezierPath QXRoundedCornersPath(pf::Rect rect, unsigned corners, pf::Size radii);

class QXCPURenderCornerView : public pf::ui::View {
public:
    explicit QXCPURenderCornerView(pf::Rect frame = {});
    std::string className() const override { return "QXCPURenderCornerView"; }

    pf::Size cornerRadii() const { return cornerRadii_; }
    void setCornerRadii(pf::Size radii);
    unsigned roundingCorners() const { return roundingCorners_; }
    void setRoundingCorners(unsigned corners);
    bool disableCorner() const { return disableCorner_; }
    void setDisableCorner(bool disable);
    const std::optional<pf::graphics::Color>& ctxBackgroundColor() const { return ctxBackground_; }
    void setCtxBackgroundColor(std::optional<pf::graphics::Color> color);
    bool shouldDrawCorner() const;
    // What the last drawing did.
    pf::Size lastPathSize() const { return lastPathSize_; }
    unsigned drawRoundingCorners() const { return drawRoundingCorners_; }

    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

private:
    pf::Size cornerRadii_{6, 6};
    unsigned roundingCorners_ = 0;
    bool disableCorner_ = false;
    std::optional<pf::graphics::Color> ctxBackground_;
    pf::Size lastPathSize_;
    unsigned drawRoundingCorners_ = 0;
};

class QXCornerView : public QXCPURenderCornerView {
public:
    using QXCPURenderCornerView::QXCPURenderCornerView;
    std::string className() const override { return "QXCornerView"; }
};

}  // namespace lunvex::ui
