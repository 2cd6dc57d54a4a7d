#include "app/ui/images/RBImageView.h"

#include "app/ui/images/QXImageDecoder.h"
#include "foundation/url/URL.h"
#include "ui/Screen.h"

namespace lunvex::ui {

namespace rb_image_view {

// The part of an "assets://name" or "bundle://path" address after its "//".
std::string specifierOf(const std::string& url) {
    auto colon = url.find(':');
    std::string rest = colon == std::string::npos ? std::string() : url.substr(colon + 1);
    return rest.size() >= 2 ? rest.substr(2) : std::string();
}

}  // namespace rb_image_view

RBImageView::RBImageView(pf::Rect frame) : pf::ui::ImageView(frame) {}

void RBImageView::setCornerRadius(double radius) {
    pf::ui::Layer l = layer();
    l.cornerRadius = radius;
    l.masksToBounds = radius > 0;
    setLayer(l);
}

double RBImageView::scaleNow() const { return screenScale.value_or(pf::ui::Screen::main().scale()); }

bool RBImageView::setFitImage(const pf::graphics::Image& image) {
    if (image.isNull()) {
        setImage({});
        return false;
    }
    double s = scaleNow();
    pf::Size pixels{image.size().width * image.scale(), image.size().height * image.scale()};
    pf::Size view = bounds().size;
    pf::Size viewPixels{view.width * s, view.height * s};
    if (viewPixels.width >= pixels.width || viewPixels.height >= pixels.height || view.width <= 0 || view.height <= 0) {
        setImage(image);
        return false;
    }
    QXImageScaleMode mode = contentMode == pf::ui::ContentMode::ScaleToFill     ? QXImageScaleMode::Stretch
                            : contentMode == pf::ui::ContentMode::ScaleAspectFit ? QXImageScaleMode::Fit
                                                                                 : QXImageScaleMode::Fill;
    // Sized in pixels: the result has scale 1 and the view's pixel size.
    setImage(QXImageDecoder::resize(image.withScale(1), viewPixels, mode));
    return true;
}

void RBImageView::setImageWithURL(
    const std::string& url, const std::string& refURLString, const pf::graphics::Image& placeholder,
    std::function<void(const std::optional<std::string>&, const pf::graphics::Image&, bool)> completed) {
    QXImageUserInfo info;
    info.sizeToFit = frame().size;
    auto self = std::static_pointer_cast<pf::ui::ImageView>(shared_from_this());
    std::weak_ptr<pf::ui::ImageView> weak = self;
    rb_setImageWithURL(self, url, refURLString, placeholder, info,
                       [weak, completed](const std::string& u, const pf::graphics::Image& image, bool notFound) {
                           if (!completed) return;
                           auto view = weak.lock();
                           if (view && !image.isNull() && &view->image().rgba() == &image.rgba())
                               completed(u, image, false);
                           else if (notFound)
                               completed(u, {}, true);
                           else
                               completed(std::nullopt, {}, false);
                       });
}

void RBImageView::cancelLoad() { rb_cancelLoad(*this); }

void RBImageView::_updateImageFrom(SourceBlock sourceBlock, const std::optional<std::string>& defaultImage,
                                   std::function<void()> reload) {
    auto S = sourceBlock ? sourceBlock(*this) : nullptr;
    if (S && !S->headerImage().isNull()) {
        cancelLoad();
        setFitImage(S->headerImage());
        return;
    }
    std::optional<std::string> defaultName = S ? S->headerImageDefault() : std::nullopt;
    if (!defaultName) defaultName = defaultImage;
    pf::graphics::Image D = defaultName ? QXAssetImage(*defaultName) : pf::graphics::Image();
    cancelLoad();
    std::optional<std::string> url = S ? S->headerImageUrl() : std::nullopt;
    std::optional<pf::URL> parsed = url ? pf::URL::parse(*url) : std::nullopt;
    std::string scheme = parsed && parsed->scheme() ? *parsed->scheme() : std::string();
    auto cache = [&](bool found) {
        if (found && S) S->setHeaderImageCache(image());
    };
    if (parsed && parsed->isFileURL()) {
        auto read = ui_image_view_web_image::imageFromFile(parsed->path());
        setImage(read.isNull() ? D : read);
        cache(!read.isNull());
        return;
    }
    if (url && (scheme == "assets" || scheme == "bundle")) {
        pf::graphics::Image found;
        if (scheme == "assets") {
            found = QXAssetImage(rb_image_view::specifierOf(*url));
        } else if (auto path = ui_image_view_web_image::bundlePath(rb_image_view::specifierOf(*url)); !path.empty()) {
            found = ui_image_view_web_image::imageFromFile(path);
        }
        setFitImage(found.isNull() ? D : found);
        cache(!found.isNull());
        return;
    }
    std::weak_ptr<pf::Object> weakView = weak_from_this();
    std::weak_ptr<RBHeaderImageSource> weakSource = S;
    if (url && !url->empty()) {
        setImageWithURL(*url, {}, D,
                        [weakView, weakSource, sourceBlock, reload](const std::optional<std::string>& u,
                                                                    const pf::graphics::Image& image, bool notFound) {
                            auto view = std::static_pointer_cast<RBImageView>(weakView.lock());
                            auto source = weakSource.lock();
                            // A view bound to another row since ignores this load.
                            if (!view || !source || !sourceBlock || sourceBlock(*view) != source) return;
                            if (!image.isNull() && &view->image().rgba() == &image.rgba()) {
                                source->setHeaderImageCache(image);
                            } else if (notFound && u && source->setHeaderInvalidImageURL(*u)) {
                                if (reload) reload();
                            }
                        });
        return;
    }
    setFitImage(D);
    if (!S) return;
    S->setHeaderImageCache(D);
    S->addHeaderImageLoadBlock([weakView, weakSource, sourceBlock](RBHeaderImageSource& from, const pf::graphics::Image& image,
                                                                   const pf::graphics::Image& cached) {
        auto view = std::static_pointer_cast<RBImageView>(weakView.lock());
        auto source = weakSource.lock();
        if (!view || !source || &from != source.get() || !sourceBlock || sourceBlock(*view) != source) return;
        if (!cached.isNull())
            view->setImage(cached);
        else if (!image.isNull())
            view->setImage(image);
    });
}

}  // namespace lunvex::ui
