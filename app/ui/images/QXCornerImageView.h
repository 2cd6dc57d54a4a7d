#pragma once
// QXCornerImageView: the image view of list cells that show remote
// pictures. Rounds chosen corners by laying four small corner views over the
// image that paint outside a quarter circle in a background colour (or, in
// the mask way, by a rounded clip), loads a remote image scaled to its own
// size with a Referer, and takes part in the reset-and-reload cycle of list
// cells: a reset drops the image for the placeholder, a reload asks for it
// again. Main thread.
#include <functional>
#include <memory>

#include "app/ui/images/QXAntiSemicircleView.h"
#include "app/ui/images/UIImageViewWebImage.h"
#include "graphics/Color.h"
#include "ui/Controls.h"

namespace lunvex::ui {

enum QXRectCorner : unsigned {
    QXRectCornerTopLeft = 1,
    QXRectCornerTopRight = 2,
    QXRectCornerBottomLeft = 4,
    QXRectCornerBottomRight = 8,
    QXRectCornerAll = 15,
};

class QXCornerImageView : public pf::ui::ImageView {
public:
    explicit QXCornerImageView(pf::Rect frame = {});
    std::string className() const override { return "QXCornerImageView"; }

    pf::Size cornerRadii() const { return cornerRadii_; }
    void setCornerRadii(pf::Size radii);
    unsigned roundingCorners() const { return roundingCorners_; }
    void setRoundingCorners(unsigned corners);
    bool disableCorner() const { return disableCorner_; }
    void setDisableCorner(bool disable);
    void setMaskLayerHide(bool hide, unsigned corners);
    bool enableCPUCorner = true;
    const pf::graphics::Color& antiSemicircleBackgroundColor() const { return antiColor_; }
    void setAntiSemicircleBackgroundColor(pf::graphics::Color color);

    // The corner view of one corner bit (null until first needed).
    std::shared_ptr<QXAntiSemicircleView> cornerView(unsigned corner) const;
    // Whether the mask way clips the drawing now.
    bool hasMaskClip() const { return maskClip_; }
    bool roundingApplies() const;
    void updateAnSViewStatus();
    pf::Size ansviewSize() const { return cornerRadii_; }

    void qx_setImageWithURL(const std::string& url, const pf::graphics::Image& placeholder, const std::string& mainRef,
                            bool decodeFirstFrame);

    std::function<pf::graphics::Image(QXCornerImageView&)> defaultImageFillBlock;
    std::function<void(QXCornerImageView&)> reloadImage;
    long resetCount() const { return resetCount_; }
    pf::graphics::Image getFillDefaultImage();
    bool resetCacheImage();
    void reloadImages();

    void layoutSubviews() override;

private:
    void applyCorners();
    long showCornerViews();
    void hideCornerViews();
    std::shared_ptr<QXAntiSemicircleView> fetchCornerView(unsigned corner);
    void placeCornerViews();

    pf::Size cornerRadii_{6, 6};
    unsigned roundingCorners_ = 0;
    bool disableCorner_ = false;
    bool maskClip_ = false;
    pf::graphics::Color antiColor_{1, 1, 1, 1};
    pf::Rect lastPathBounds_;
    long resetCount_ = 0;
    std::shared_ptr<QXAntiSemicircleView> corners_[4];
};

}  // namespace lunvex::ui
