#pragma once
// QXCoreImageView: the image view of picture attachments in forum posts.
// Besides the usual content modes it has a custom mode in which a tall
// picture shows only its top part, cut to the view's proportions, and an
// automatic choice between centring, fitting and that mode. Images may come
// from any thread; the view itself is updated on the main thread, and a
// caller elsewhere does not wait for it.
#include <mutex>

#include "graphics/Image.h"
#include "ui/Controls.h"

namespace lunvex::ui {

class QXCoreImageView : public pf::ui::ImageView {
public:
    using pf::ui::ImageView::ImageView;
    std::string className() const override { return "QXCoreImageView"; }

    bool customMode() const { return customMode_; }
    void setCustomMode(bool on);
    const pf::graphics::Image& orgImage() const { return orgImage_; }
    // The cut top part (cached), or a null image.
    pf::graphics::Image fillImage();
    // animated: the picture carries animation frames.
    void setImage(const pf::graphics::Image& image, bool animated = false);
    void setRealImage(const pf::graphics::Image& image, bool enableCustomMode, bool autoMode, bool animated = false);
    // The top part of image for a view of size view (null when none applies).
    static pf::graphics::Image CutTopPart(const pf::graphics::Image& image, pf::Size view, pf::Point origin);

private:
    void show(const pf::graphics::Image& image);
    bool customMode_ = false;
    bool orgAnimated_ = false;
    pf::graphics::Image orgImage_;
    pf::graphics::Image fillImage_;
};

}  // namespace lunvex::ui
