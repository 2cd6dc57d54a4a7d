#include "app/ui/images/UIImageViewWebImage.h"

#include <cmath>
#include <filesystem>

#include "app/ui/framework/theme/ThemeIcons.h"
#include "corvik/QXDispatch.h"
#include "foundation/files/Bundle.h"
#include "foundation/log/Log.h"
#include "ui/Screen.h"

namespace lunvex {

namespace ui_image_view_web_image {

// The attached value holding a view's current load id.
const char kLoadKey = 0;
constexpr double kMaxDisplayPoints = 3000;

void remember(pf::ui::ImageView& view, std::uint64_t loadId) {
    view.setAttachedValue(&kLoadKey, pf::Value(static_cast<long long>(loadId)));
}

void forget(pf::ui::ImageView& view, std::uint64_t loadId) {
    pf::Value v = view.attachedValue(&kLoadKey);
    if (v.isInteger() && std::uint64_t(v.integerValue()) == loadId) view.setAttachedValue(&kLoadKey, pf::Value());
}

bool sameImage(const pf::graphics::Image& a, const pf::graphics::Image& b) {
    return !a.isNull() && !b.isNull() && &a.rgba() == &b.rgba();
}

void handOver(const std::weak_ptr<pf::ui::ImageView>& weak, const pf::graphics::Image& image, const pf::Data& data,
              int cacheType, const std::string& url, const QXSetImageBlock& block) {
    if (block) {
        block(image, data, cacheType, url);
        return;
    }
    if (image.isNull()) return;
    if (auto view = weak.lock()) view->setImage(image);
}

void customLoad(const ImageViewPtr& view, const std::string& url, const pf::graphics::Image& placeholder,
                const std::optional<QXImageRequestHeaders>& requestInfo, QXImageLoadOptions options,
                const QXImageUserInfo& userInfo, const QXImageContextBlock& configContext,
                const QXSetImageBlock& setImageBlock, const QXImageProgressBlock& progress,
                const QXImageCompletedBlock& completed, bool mayRetry);

// The context and plan of one load, made once and reused by its retry.
struct LoadSetup {
    QXImageLoadOptions options = 0;
    QXImageLoadContext context;
    QXImageThumbnailPlan plan;
    QXImageScaleMode scaleMode = QXImageScaleMode::Fill;
};

void runLoad(const ImageViewPtr& view, const std::string& url, const pf::graphics::Image& placeholder,
             const LoadSetup& setup, const QXSetImageBlock& setImageBlock, const QXImageProgressBlock& progress,
             const QXImageCompletedBlock& completed, bool retry) {
    rb_cancelLoad(*view);
    // The placeholder first (it comes with no data and no cache source).
    sd_custom_setImage(view, placeholder, {}, QXImageCacheTypeNone, url, setImageBlock, setup.scaleMode, false,
                       setup.plan.thumbnailSize);
    std::weak_ptr<pf::ui::ImageView> weak = view;
    auto loadId = std::make_shared<std::uint64_t>(0);
    *loadId = QXImageLoader::shared().load(
        url, setup.options, setup.context, progress,
        [weak, url, placeholder, setup, setImageBlock, progress, completed, retry, loadId](const QXImageLoadResult& r) {
            auto strong = weak.lock();
            if (!strong) return;
            forget(*strong, *loadId);
            if (!r.image.isNull())
                sd_custom_setImage(strong, r.image, r.data, r.cacheType, r.url, setImageBlock, setup.scaleMode,
                                   setup.plan.resizeToView, setup.plan.thumbnailSize);
            if (retry && QXImageLoader::httpStatusCode(r.error) == 521) {
                runLoad(strong, url, placeholder, setup, setImageBlock, progress, completed, false);
                return;
            }
            if (completed) completed(r.image, r.error, r.cacheType, r.url);
        });
    // A load that finished at once has already forgotten itself.
    remember(*view, *loadId);
}

void customLoad(const ImageViewPtr& view, const std::string& url, const pf::graphics::Image& placeholder,
                const std::optional<QXImageRequestHeaders>& requestInfo, QXImageLoadOptions options,
                const QXImageUserInfo& userInfo, const QXImageContextBlock& configContext,
                const QXSetImageBlock& setImageBlock, const QXImageProgressBlock& progress,
                const QXImageCompletedBlock& completed, bool mayRetry) {
    LoadSetup setup;
    setup.options = options;
    if (userInfo.firstFrameOnly) setup.options |= QXImageDecodeFirstFrameOnly;
    if (userInfo.cacheOnly) setup.options |= QXImageFromCacheOnly;
    setup.scaleMode = sd_scaleModeFrom(*view, userInfo.scaleMode, QXImageScaleMode::Fill);
    setup.context.requestHeaders = requestInfo;
    setup.plan = sd_thumbnailPlan(userInfo, pf::ui::Screen::main().scale());
    if (setup.plan.contextThumbnailPixelSize) setup.context.thumbnailPixelSize = *setup.plan.contextThumbnailPixelSize;
    if (setup.plan.contextScale) setup.context.scaleFactor = *setup.plan.contextScale;
    if (userInfo.resizing && userInfo.resizing->width > 0 && userInfo.resizing->height > 0 && !setup.context.resizing)
        setup.context.resizing = *userInfo.resizing;
    if (configContext) setup.context = configContext(setup.context);
    bool retry = mayRetry && !(userInfo.not_try && *userInfo.not_try);
    runLoad(view, url, placeholder, setup, setImageBlock, progress, completed, retry);
}

pf::graphics::Image imageFromFile(const std::string& path) {
    std::optional<pf::Error> error;
    pf::graphics::Image image = pf::graphics::Image::decodeFile(path, pf::ui::Screen::main().scale(), &error);
    return error ? pf::graphics::Image() : image;
}

// A file inside the resource folder, or "" when the name leaves it.
std::string bundlePath(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(pf::Bundle::mainResourceFolder()).lexically_normal();
    fs::path joined = (root / name).lexically_normal();
    auto rel = joined.lexically_relative(root);
    if (name.empty() || rel.empty() || *rel.begin() == "..") return {};
    std::error_code ec;
    fs::path real = fs::weakly_canonical(joined, ec);
    fs::path realRoot = fs::weakly_canonical(root, ec);
    auto realRel = real.lexically_relative(realRoot);
    if (ec || realRel.empty() || *realRel.begin() == "..") return {};
    return real.string();
}

}  // namespace ui_image_view_web_image

using namespace ui_image_view_web_image;

QXImageThumbnailPlan sd_thumbnailPlan(const QXImageUserInfo& userInfo, double screenScale) {
    QXImageThumbnailPlan plan;
    int a = userInfo.scale ? int(std::max<long>(1, *userInfo.scale)) : std::max(1, int(screenScale));
    if (!userInfo.sizeToFit) {
        if (userInfo.scale) plan.contextScale = a;
    } else {
        float w = float(userInfo.sizeToFit->width), h = float(userInfo.sizeToFit->height);
        if (w <= 0 || h <= 0) {
            pf::log::write("大小不合法");
            plan.resizeToView = true;
        } else if (w >= 600 || h >= 600) {
            plan.thumbnailSize = {std::floor(w), std::floor(h)};
        } else {
            float f = a > 1 ? float(a + 1) : 3.0f;
            plan.thumbnailSize = {std::floor(w * f), std::floor(h * f)};
        }
        plan.contextThumbnailPixelSize = plan.thumbnailSize;
        plan.contextScale = a;
    }
    if (userInfo.maxSize && !plan.contextThumbnailPixelSize) plan.contextThumbnailPixelSize = *userInfo.maxSize;
    return plan;
}

std::optional<QXImageRequestHeaders> sd_requestHeaders(const std::string& refURLString,
                                                       const QXImageRequestHeaders& requestHeaderInfo) {
    QXImageRequestHeaders headers = requestHeaderInfo;
    if (!refURLString.empty()) headers["Referer"] = refURLString;
    if (headers.empty()) return std::nullopt;
    return headers;
}

QXImageScaleMode sd_scaleModeFrom(pf::ui::ImageView& view, std::optional<long> mode, QXImageScaleMode def) {
    if (mode && *mode >= 0 && *mode <= 2) return QXImageScaleMode(*mode);
    pf::ui::ContentMode content = pf::ui::ContentMode::Center;
    corvik::QXDispatch::SYN_Main([&] { content = view.contentMode; });
    switch (content) {
        case pf::ui::ContentMode::ScaleToFill: return QXImageScaleMode::Stretch;
        case pf::ui::ContentMode::ScaleAspectFit: return QXImageScaleMode::Fit;
        case pf::ui::ContentMode::ScaleAspectFill: return QXImageScaleMode::Fill;
        default: return def;
    }
}

void sd_custom_setImage(const ImageViewPtr& view, const pf::graphics::Image& image, const pf::Data& data, int cacheType,
                        const std::string& url, QXSetImageBlock setImageBlock, QXImageScaleMode scaleMode,
                        bool shouldResize, pf::Size thumbnail) {
    std::weak_ptr<pf::ui::ImageView> weak = view;
    if (image.isNull() || (data.empty() && cacheType == QXImageCacheTypeNone)) {
        handOver(weak, image, data, cacheType, url, setImageBlock);
        return;
    }
    std::optional<pf::Size> target;
    pf::Size size = image.size();
    if (shouldResize) {
        pf::Size frame = view->frame().size;
        if (frame.width > 0 && frame.height > 0 && frame != thumbnail && frame.width < thumbnail.width &&
            frame.height < thumbnail.height)
            target = frame;
    } else if (size.width > kMaxDisplayPoints || size.height > kMaxDisplayPoints) {
        target = pf::Size{kMaxDisplayPoints, kMaxDisplayPoints};
    }
    if (!target) {
        handOver(weak, image, data, cacheType, url, setImageBlock);
        return;
    }
    corvik::QXDispatch::ASYN_Task([weak, image, data, cacheType, url, setImageBlock, scaleMode, target = *target] {
        pf::graphics::Image resized = QXImageDecoder::resize(image, target, scaleMode);
        corvik::QXDispatch::ASYN_Main([weak, resized, data, cacheType, url, setImageBlock] {
            if (weak.expired()) return;
            handOver(weak, resized, data, cacheType, url, setImageBlock);
        });
    });
}

void sd_CustomSetImageWithURL(const ImageViewPtr& view, const std::string& url, const pf::graphics::Image& placeholder,
                              const std::optional<QXImageRequestHeaders>& requestInfo, QXImageLoadOptions options,
                              const QXImageUserInfo& userInfo, QXImageContextBlock configContext,
                              QXSetImageBlock setImageBlock, QXImageProgressBlock progress, QXImageCompletedBlock completed) {
    customLoad(view, url, placeholder, requestInfo, options, userInfo, configContext, setImageBlock, progress, completed,
               true);
}

void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const QXImageRequestHeaders& requestHeaderInfo, const pf::graphics::Image& placeholder,
                        QXImageLoadOptions options, const QXImageUserInfo& userInfo, QXImageContextBlock configContext,
                        QXSetImageBlock setImageBlock, QXImageProgressBlock progress, QXImageCompletedBlock completed) {
    sd_CustomSetImageWithURL(view, url, placeholder, sd_requestHeaders(refURLString, requestHeaderInfo), options,
                             userInfo, std::move(configContext), std::move(setImageBlock), std::move(progress),
                             std::move(completed));
}

void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const QXImageRequestHeaders& requestHeaderInfo, const pf::graphics::Image& placeholder,
                        QXImageLoadOptions options, const QXImageUserInfo& userInfo, QXSetImageBlock setImageBlock,
                        QXImageProgressBlock progress, QXImageCompletedBlock completed) {
    sd_setImageWithURL(view, url, refURLString, requestHeaderInfo, placeholder, options, userInfo, nullptr,
                       std::move(setImageBlock), std::move(progress), std::move(completed));
}

void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, QXImageLoadOptions options,
                        const QXImageUserInfo& userInfo, QXImageProgressBlock progress, QXImageCompletedBlock completed) {
    sd_setImageWithURL(view, url, refURLString, {}, placeholder, options, userInfo, nullptr, std::move(progress),
                       std::move(completed));
}

void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, const QXImageUserInfo& userInfo,
                        QXImageCompletedBlock completed) {
    sd_setImageWithURL(view, url, refURLString, placeholder, kQXImageStandardOptions, userInfo, nullptr,
                       std::move(completed));
}

void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, QXImageCompletedBlock completed) {
    sd_setImageWithURL(view, url, refURLString, placeholder, QXImageUserInfo{}, std::move(completed));
}

void sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const pf::graphics::Image& placeholder,
                        const std::string& mainRef, bool decodeFirstFrame) {
    QXImageLoadOptions options = decodeFirstFrame ? QXImageLoadOptions(QXImageDecodeFirstFrameOnly) : 0u;
    sd_setImageWithURL(view, url, mainRef, {}, placeholder, options, QXImageUserInfo{}, nullptr, nullptr, nullptr);
}

void scale_sd_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                              const pf::graphics::Image& placeholder, bool disableAminationImage, pf::Size scacleSize,
                              QXSetImageBlock setImageBlock, QXImageCompletedBlock completed) {
    QXImageUserInfo info;
    info.sizeToFit = scacleSize;
    QXImageLoadOptions options = kQXImageScaledOptions;
    if (disableAminationImage) options |= QXImageDecodeFirstFrameOnly;
    // Image views here show still images; an animation shows its first frame.
    sd_setImageWithURL(view, url, refURLString, {}, placeholder, options, info, nullptr, std::move(setImageBlock), nullptr,
                       std::move(completed));
}

void rb_vvv_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                            const pf::graphics::Image& placeholder, const QXImageUserInfo& userInfo,
                            QXImageCompletedBlock completed) {
    QXImageUserInfo info = userInfo;
    if (!info.not_try) info.not_try = true;
    sd_setImageWithURL(view, url, refURLString, placeholder, kQXImageStandardOptions, info, nullptr, std::move(completed));
}

void rb_setImageWithURL(const ImageViewPtr& view, const std::string& url, const std::string& refURLString,
                        const pf::graphics::Image& placeholder, const QXImageUserInfo& userInfo,
                        QXImageRBCompleted completed) {
    std::weak_ptr<pf::ui::ImageView> weak = view;
    auto map = [weak, completed](const pf::graphics::Image& image, const std::optional<pf::Error>& error,
                                 const std::string& u) {
        if (!completed) return;
        int status = QXImageLoader::httpStatusCode(error);
        if (error && status == 404) return completed(u, {}, true);
        auto strong = weak.lock();
        if (!error && strong && sameImage(strong->image(), image)) return completed(u, image, false);
        completed({}, {}, false);
    };
    rb_vvv_setImageWithURL(
        view, url, refURLString, placeholder, userInfo,
        [weak, url, refURLString, placeholder, userInfo, map](const pf::graphics::Image& image,
                                                               const std::optional<pf::Error>& error, int,
                                                               const std::string& u) {
            if (QXImageLoader::httpStatusCode(error) == 521) {
                auto strong = weak.lock();
                if (!strong) return;
                rb_vvv_setImageWithURL(strong, url, refURLString, placeholder, userInfo,
                                       [map](const pf::graphics::Image& i, const std::optional<pf::Error>& e, int,
                                             const std::string& u2) { map(i, e, u2); });
                return;
            }
            map(image, error, u);
        });
}

void rb_cancelLoad(pf::ui::ImageView& view) {
    pf::Value v = view.attachedValue(&kLoadKey);
    if (!v.isInteger()) return;
    view.setAttachedValue(&kLoadKey, pf::Value());
    QXImageLoader::shared().cancel(std::uint64_t(v.integerValue()));
}

pf::graphics::Image QXAssetImage(const std::string& name) { return ui::ThemeIcons::image(name); }

void rb_updateImageFromURL(const ImageViewPtr& view, const std::optional<std::string>& url,
                           const std::optional<std::string>& defaultImage,
                           std::function<void(const pf::graphics::Image& image)> fill) {
    auto named = [&] { return defaultImage ? QXAssetImage(*defaultImage) : pf::graphics::Image(); };
    auto local = [&](pf::graphics::Image image) {
        if (image.isNull() && defaultImage) {
            rb_cancelLoad(*view);
            image = named();
        }
        view->setImage(image);
        if (fill) fill(image);
    };
    if (!url || url->empty()) {
        if (defaultImage) {
            rb_cancelLoad(*view);
            pf::graphics::Image image = named();
            view->setImage(image);
            if (fill) fill(image);
        } else if (fill) {
            fill({});
        }
        return;
    }
    std::optional<pf::URL> parsed = pf::URL::parse(*url);
    std::string scheme = parsed && parsed->scheme() ? *parsed->scheme() : std::string();
    // The resource specifier: the text after the colon, without its first two characters.
    std::string specifier;
    if (auto colon = url->find(':'); colon != std::string::npos) specifier = url->substr(colon + 1);
    specifier = specifier.size() >= 2 ? specifier.substr(2) : std::string();
    if (parsed && parsed->isFileURL()) return local(imageFromFile(parsed->path()));
    if (scheme == "assets") return local(QXAssetImage(specifier));
    if (scheme == "bundle") {
        std::string path = bundlePath(specifier);
        return local(path.empty() ? pf::graphics::Image() : imageFromFile(path));
    }
    pf::graphics::Image placeholder = named();
    rb_setImageWithURL(view, *url, {}, placeholder, {},
                       [fill](const std::string&, const pf::graphics::Image& image, bool) {
                           if (fill) fill(image);
                       });
}

}  // namespace lunvex
