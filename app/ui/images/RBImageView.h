#pragma once
// RBImageView: the header image (icon) of a source, folder or list row. It
// takes the image from the row's header image source: a cached image, a
// file, an asset ("assets://"), a resource file ("bundle://") or a remote
// address, falling back to a default image; large images are scaled down to
// the view's pixel size. Loads that finish after the view was bound to
// another row change nothing. Main thread. The avatar views are the same
// with fixed corner radii.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/images/UIImageViewWebImage.h"
#include "ui/Controls.h"

namespace lunvex::ui {

// A row's header image as the image view sees it.
class RBHeaderImageSource {
public:
    virtual ~RBHeaderImageSource() = default;
    virtual pf::graphics::Image headerImage() const = 0;
    virtual std::optional<std::string> headerImageUrl() const = 0;
    virtual std::optional<std::string> headerImageDefault() const = 0;
    virtual void setHeaderImageCache(const pf::graphics::Image& image) = 0;
    // Records an address that failed; YES when the source took it (the caller reloads).
    virtual bool setHeaderInvalidImageURL(const std::string& url) = 0;
    using LoadBlock = std::function<void(RBHeaderImageSource& source, const pf::graphics::Image& image,
                                         const pf::graphics::Image& cached)>;
    virtual void addHeaderImageLoadBlock(LoadBlock block) = 0;
};

class RBImageView : public pf::ui::ImageView {
public:
    explicit RBImageView(pf::Rect frame = {});
    std::string className() const override { return "RBImageView"; }
    void setCornerRadius(double radius);
    double cornerRadius() const { return layer().cornerRadius; }

    using SourceBlock = std::function<std::shared_ptr<RBHeaderImageSource>(RBImageView&)>;
    // Shows the source's image; reload asks the owner to call this again.
    void _updateImageFrom(SourceBlock source, const std::optional<std::string>& defaultImage, std::function<void()> reload);
    // YES when the image was scaled down to the view's pixel size.
    bool setFitImage(const pf::graphics::Image& image);
    // A remote load scaled to the view: (url, image, NO) when it became the
    // view's image, (url, nil, YES) for 404, else (nil, nil, NO).
    void setImageWithURL(const std::string& url, const std::string& refURLString, const pf::graphics::Image& placeholder,
                         std::function<void(const std::optional<std::string>&, const pf::graphics::Image&, bool)> completed);
    void cancelLoad();
    // The screen scale used for pixel sizes (the main screen's unless set).
    std::optional<double> screenScale;

private:
    double scaleNow() const;
};

class RBAvatarImageView : public RBImageView {
public:
    explicit RBAvatarImageView(pf::Rect frame = {}) : RBImageView(frame) { setCornerRadius(def_cr()); }
    std::string className() const override { return "RBAvatarImageView"; }
    virtual double def_cr() const { return 6; }
};

class RBRRAvatarImageView : public RBImageView {
public:
    explicit RBRRAvatarImageView(pf::Rect frame = {}) : RBImageView(frame) { setCornerRadius(15); }
    std::string className() const override { return "RBRRAvatarImageView"; }
};

class RBAGAvatarImageView : public RBImageView {
public:
    explicit RBAGAvatarImageView(pf::Rect frame = {}) : RBImageView(frame) { setCornerRadius(27); }
    std::string className() const override { return "RBAGAvatarImageView"; }
};

}  // namespace lunvex::ui
