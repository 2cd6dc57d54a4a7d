#pragma once
// The image view's loading operations: remote images with a referer and
// extra request headers, thumbnails decoded for the view's size, one retry
// after HTTP 521, a missing image (404) told apart, and the application's
// own address forms (files, "assets://", "bundle://"). One load per view: a
// new load or rb_cancelLoad cancels the view's current one. Main thread
// only; blocks hold the view weakly, so a view that is gone gets nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/images/QXImageLoader.h"
#include "ui/Controls.h"

namespace lunvex {

// The user information of a load (every member optional).
struct QXImageUserInfo {
    // 0 stretch, 1 fit, 2 fill; other values: the view's content mode.
    std::optional<long> scaleMode;
    // Decode a thumbnail for this display size (points).
    std::optional<pf::Size> sizeToFit;
    // Pixels per point of the thumbnail (at least 1).
    std::optional<long> scale;
    // Thumbnail pixel size when no "sizeToFit" gave one.
    std::optional<pf::Size> maxSize;
    // Resize the decoded image to this size in fill mode.
    std::optional<pf::Size> resizing;
    // YES turns off the one retry after HTTP 521.
    std::optional<bool> not_try;
    // Decode the first frame only; load from the cache only.
    bool firstFrameOnly = false;
    bool cacheOnly = false;
};

using QXImageRequestHeaders = std::map<std::string, std::string>;
using QXSetImageBlock = std::function<void(const pf::graphics::Image& image, const pf::Data& data, int cacheType,
                                           const std::string& url)>;
using QXImageProgressBlock = QXImageLoader::Progress;
using QXImageCompletedBlock = std::function<void(const pf::graphics::Image& image, const std::optional<pf::Error>& error,
                                                 int cacheType, const std::string& url)>;
using QXImageContextBlock = std::function<QXImageLoadContext(QXImageLoadContext context)>;
// (address or "", image or null, not found).
using QXImageRBCompleted = std::function<void(const std::string& url, const pf::graphics::Image& image, bool notFound)>;

using ImageViewPtr = std::shared_ptr<pf::ui::ImageView>;

// The option sets of the plain, the scaled and the first-frame loads.
inline constexpr QXImageLoadOptions kQXImageStandardOptions =
    QXImageRetryFailed | QXImageLowPriority | QXImageHandleCookies | QXImageScaleDownLargeImages;
inline constexpr QXImageLoadOptions kQXImageScaledOptions = QXImageRetryFailed | QXImageLowPriority | QXImageScaleDownLargeImages;

// What the user information makes of a load's thumbnail.
struct QXImageThumbnailPlan {
    pf::Size thumbnailSize{300, 300};
    bool resizeToView = false;
    // Set into the load context when present.
    std::optional<pf::Size> contextThumbnailPixelSize;
    std::optional<int> contextScale;
};
// Steps 3 to 6 of the load, as a pure function of the user information and
// the screen scale.
QXImageThumbnailPlan sd_thumbnailPlan(const QXImageUserInfo& userInfo, double screenScale);
// The header dictionary a load sends: the caller's headers with "Referer"
// set when the referer is not empty; nullopt when that leaves none.
std::optional<QXImageRequestHeaders> sd_requestHeaders(const std::string& refURLString,
                                                       const QXImageRequestHeaders& requestHeaderInfo);

// The scale mode of a number (0, 1, 2), else of the view's content mode, else def.
QXImageScaleMode sd_scaleModeFrom(pf::ui::ImageView& view, std::optional<long> mode, QXImageScaleMode def);

void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const QXImageRequestHeaders& requestHeaderInfo, const pf::graphics::Image& placeholder,
                        QXImageLoadOptions options, const QXImageUserInfo& userInfo, QXImageContextBlock configContext,
                        QXSetImageBlock setImageBlock, QXImageProgressBlock progress, QXImageCompletedBlock completed);
void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const QXImageRequestHeaders& requestHeaderInfo, const pf::graphics::Image& placeholder,
                        QXImageLoadOptions options, const QXImageUserInfo& userInfo, QXSetImageBlock setImageBlock,
                        QXImageProgressBlock progress, QXImageCompletedBlock completed);
void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, QXImageLoadOptions options,
                        const QXImageUserInfo& userInfo, QXImageProgressBlock progress, QXImageCompletedBlock completed);
void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, const QXImageUserInfo& userInfo,
                        QXImageCompletedBlock completed);
void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, QXImageCompletedBlock completed = nullptr);
// Address, placeholder, referer (the main page).
void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const pf::graphics::Image& placeholder,
                        const std::string& mainRef, bool decodeFirstFrame = false);
void scale_sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                              const pf::graphics::Image& placeholder, bool disableAminationImage, pf::Size scacleSize,
                              QXSetImageBlock setImageBlock, QXImageCompletedBlock completed);
// The load itself, with the finished header dictionary (nullopt when none).
void sd_CustomSetImageWithURL(const ImageViewPtr& view, const std::string& url, const pf::graphics::Image& placeholder,
                              const std::optional<QXImageRequestHeaders>& requestInfo, QXImageLoadOptions options,
                              const QXImageUserInfo& userInfo, QXImageContextBlock configContext,
                              QXSetImageBlock setImageBlock, QXImageProgressBlock progress, QXImageCompletedBlock completed);
// The set-image step: resizes to the view or to the 3000 × 3000 box off the
// main thread when needed, then hands over to the block or the view.
void sd_custom_setImage(const ImageViewPtr& view, const pf::graphics::Image& image, const pf::Data& data, int cacheType,
                        const std::string& url, QXSetImageBlock setImageBlock, QXImageScaleMode scaleMode,
                        bool shouldResize, pf::Size thumbnail);

// The application-level load with its own retry after 521.
void rb_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, const QXImageUserInfo& userInfo,
                        QXImageRBCompleted completed);
// One attempt of it ("not_try" YES unless the caller gave one).
void rb_vvv_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                            const pf::graphics::Image& placeholder, const QXImageUserInfo& userInfo,
                            QXImageCompletedBlock completed);
void rb_cancelLoad(pf::ui::ImageView& view);
// Any of the application's address forms; the block gets the image or null.
void rb_updateImageFromURL(const ImageViewPtr& view, const std::optional<std::string>& url,
                           const std::optional<std::string>& defaultImage,
                           std::function<void(const pf::graphics::Image& image)> fill);

namespace ui_image_view_web_image {
// An image file read at the screen's scale (null when unreadable).
pf::graphics::Image imageFromFile(const std::string& path);
// A file inside the resource folder, or "" when the name leaves it.
std::string bundlePath(const std::string& name);
}  // namespace ui_image_view_web_image

// The named image of the application's assets (null when missing).
pf::graphics::Image QXAssetImage(const std::string& name);

}  // namespace lunvex
