#pragma once
// QXGPURenderCornerView: a view that keeps a rounded-corner mask in step
// with its size. Corners and radii set alone wait for the next frame or
// bounds change; changing the corners rebuilds the mask at once. Main thread.
#include "ui/View.h"

namespace lunvex::ui {

class QXGPURenderCornerView : public pf::ui::View {
public:
    explicit QXGPURenderCornerView(pf::Rect frame = {});
    std::string className() const override { return "QXGPURenderCornerView"; }

    unsigned roundingCorners() const { return roundingCorners_; }
    void setRoundingCorners(unsigned corners);
    pf::Size cornerRadii() const { return cornerRadii_; }
    void setCornerRadii(pf::Size radii) { cornerRadii_ = radii; }
    bool disableCorner() const { return disableCorner_; }
    void setDisableCorner(bool disable) { disableCorner_ = disable; }
    pf::Rect lastPathBounds() const { return lastPathBounds_; }
    // Aspect fill, as the images placed in it expect.
    bool aspectFill() const { return true; }

    void layoutSubviews() override;
    void _updateBezierPathToMaskLayer();

protected:
    virtual void frameChanged() {}
    virtual void setUpCommon() {}
    void didChangeSize() override;

private:
    unsigned roundingCorners_ = 0;
    pf::Size cornerRadii_{6, 6};
    bool disableCorner_ = false;
    pf::Rect lastPathBounds_;
};

}  // namespace lunvex::ui
