#include "app/ui/images/QXCoreImageView.h"

#include <algorithm>
#include <cmath>

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace core_image_view {

bool sameImage(const pf::graphics::Image& a, const pf::graphics::Image& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return &a.rgba() == &b.rgba() && a.scale() == b.scale();
}

// The picture height that matches the view's proportions at its full width.
float matchingHeight(pf::Size view, pf::Size picture) {
    return std::ceil(float(view.height) * float(picture.width) / float(view.width));
}

}  // namespace core_image_view

void QXCoreImageView::setCustomMode(bool on) {
    if (on == customMode_) return;
    customMode_ = on;
    if (on) {
        orgImage_ = image();
    } else {
        fillImage_ = {};
        orgImage_ = {};
        orgAnimated_ = false;
    }
}

pf::graphics::Image QXCoreImageView::CutTopPart(const pf::graphics::Image& image, pf::Size view, pf::Point origin) {
    if (image.isNull() || view.width <= 0 || view.height <= 0) return {};
    pf::Size w = image.size();
    float cutHeight = std::min(core_image_view::matchingHeight(view, w), float(w.height));
    double scale = std::trunc(image.scale());
    if (scale < 1) scale = 1;
    int x = int(origin.x * scale), y = int(origin.y * scale);
    int cw = int(w.width * scale), ch = int(double(cutHeight) * scale);
    cw = std::min(cw, image.pixelWidth() - x);
    ch = std::min(ch, image.pixelHeight() - y);
    if (x < 0 || y < 0 || cw <= 0 || ch <= 0) return {};
    const auto& src = image.rgba();
    std::vector<std::uint8_t> out(std::size_t(cw) * std::size_t(ch) * 4);
    for (int row = 0; row < ch; ++row) {
        auto from = src.begin() + (std::ptrdiff_t(y + row) * image.pixelWidth() + x) * 4;
        std::copy(from, from + std::ptrdiff_t(cw) * 4, out.begin() + std::ptrdiff_t(row) * cw * 4);
    }
    return pf::graphics::Image(cw, ch, std::move(out), 1.0);
}

pf::graphics::Image QXCoreImageView::fillImage() {
    if (!customMode_ || orgImage_.isNull()) {
        fillImage_ = {};
        return {};
    }
    if (!fillImage_.isNull()) return fillImage_;
    if (orgAnimated_) return {};
    fillImage_ = CutTopPart(orgImage_, bounds().size, bounds().origin);
    return fillImage_;
}

void QXCoreImageView::setImage(const pf::graphics::Image& image, bool animated) {
    if (!pf::DispatchQueue::isMainThread()) {
        // Later on the main queue, holding the view weakly.
        std::weak_ptr<pf::Object> weak = weak_from_this();
        pf::DispatchQueue::main()->async([weak, image, animated] {
            if (auto self = std::static_pointer_cast<QXCoreImageView>(weak.lock())) self->setImage(image, animated);
        });
        return;
    }
    if (image.isNull()) {
        fillImage_ = {};
        orgImage_ = {};
        orgAnimated_ = false;
        show({});
        return;
    }
    if (!customMode_) {
        orgImage_ = {};
        orgAnimated_ = false;
        show(image);
        return;
    }
    if (!core_image_view::sameImage(image, orgImage_)) {
        fillImage_ = {};
        orgImage_ = image;
        orgAnimated_ = animated;
    }
    auto part = fillImage();
    show(part.isNull() ? image : part);
}

void QXCoreImageView::setRealImage(const pf::graphics::Image& image, bool enableCustomMode, bool autoMode, bool animated) {
    if (!image.isNull() && autoMode) {
        pf::Size W = bounds().size, w = image.size();
        if (w.width <= 0 || w.height <= 0 || W.width <= 0) {
            setCustomMode(false);
        } else {
            float e = core_image_view::matchingHeight(W, w);
            bool smaller = W.width > w.width || W.height > w.height;
            if (e > float(w.height)) {
                contentMode = smaller ? pf::ui::ContentMode::Center : pf::ui::ContentMode::ScaleAspectFit;
                setCustomMode(false);
            } else if (e == float(w.height)) {
                contentMode = pf::ui::ContentMode::ScaleAspectFit;
                setCustomMode(false);
            } else if (smaller) {
                contentMode = pf::ui::ContentMode::Center;
                setCustomMode(false);
            } else {
                contentMode = pf::ui::ContentMode::ScaleAspectFit;
                setCustomMode(w.width > W.width && w.height > W.height && enableCustomMode && !animated);
            }
        }
    }
    setImage(image, animated);
}

void QXCoreImageView::show(const pf::graphics::Image& image) { pf::ui::ImageView::setImage(image); }

}  // namespace lunvex::ui
