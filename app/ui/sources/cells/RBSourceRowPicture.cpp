#include "app/ui/sources/cells/RBSourceRowPicture.h"

#include <gtkmm.h>

#include "app/sources/manager/RBBaseSource.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/ui/images/QXImageLoader.h"
#include "app/ui/images/UIImageViewWebImage.h"
#include "foundation/url/URL.h"

namespace lunvex::ui {

namespace {

// A row picture is 32 points; decode for twice that.
constexpr double kThumbnailPixels = 64;

void showTexture(Gtk::Image& view, const pf::graphics::Image& image) {
    GBytes* bytes = g_bytes_new(image.rgba().data(), image.rgba().size());
    GdkTexture* texture = gdk_memory_texture_new(image.pixelWidth(), image.pixelHeight(), GDK_MEMORY_R8G8B8A8, bytes,
                                                 gsize(image.pixelWidth()) * 4);
    g_bytes_unref(bytes);
    gtk_image_set_from_paintable(view.gobj(), GDK_PAINTABLE(texture));
    g_object_unref(texture);
}

}  // namespace

struct RBSourceRowPicture::State {
    Gtk::Image* image = nullptr;
    std::weak_ptr<RBRssBaseProtocol> source;
    std::string url;
    std::uint64_t loadId = 0;
    // Bumped on every new binding; a load answers only its own.
    std::uint64_t generation = 0;
    bool showsImage = false;

    void cancel() {
        if (loadId) QXImageLoader::shared().cancel(loadId);
        loadId = 0;
        ++generation;
    }
};

RBSourceRowPicture::RBSourceRowPicture() : state_(std::make_shared<State>()) {}

RBSourceRowPicture::~RBSourceRowPicture() { state_->cancel(); }

void RBSourceRowPicture::setImage(Gtk::Image* image) { state_->image = image; }

bool RBSourceRowPicture::showsImage() const { return state_->showsImage; }

const std::string& RBSourceRowPicture::url() const { return state_->url; }

std::optional<pf::graphics::Image> RBSourceRowPicture::cachedImage(const RBRssBaseProtocol& source) {
    std::optional<pf::graphics::Image> image;
    if (auto* head = dynamic_cast<const RBBaseHeadImageSource*>(&source))
        image = head->hImageCache();
    else if (auto* aggregate = dynamic_cast<const RBSourceAggregateItem*>(&source))
        image = aggregate->hImageCache();
    if (image && image->isNull()) image.reset();
    return image;
}

bool RBSourceRowPicture::loadable(const std::string& url) {
    auto parsed = pf::URL::parse(url);
    if (!parsed) return false;
    if (parsed->isFileURL()) return true;
    const auto scheme = parsed->scheme();
    return scheme && (*scheme == "http" || *scheme == "https");
}

void RBSourceRowPicture::show(const std::shared_ptr<RBRssBaseProtocol>& source, const std::string& fallbackIcon) {
    auto& s = *state_;
    if (!s.image) return;
    if (!source) {
        release();
        s.image->set_from_icon_name(fallbackIcon);
        return;
    }
    const bool sameSource = s.source.lock() == source;
    // The cached image wins whenever the source has one (it may come later).
    if (auto cached = cachedImage(*source)) {
        if (!sameSource || s.loadId) s.cancel();
        s.source = source;
        s.url.clear();
        showTexture(*s.image, *cached);
        s.showsImage = true;
        return;
    }
    const std::string url = source->headerImageUrl().value_or("");
    if (sameSource && url == s.url && !url.empty() && (s.loadId || s.showsImage)) return;
    s.cancel();
    s.source = source;
    s.url = url;
    s.showsImage = false;
    s.image->set_from_icon_name(fallbackIcon);
    if (!loadable(url)) return;

    QXImageLoadContext context;
    context.thumbnailPixelSize = {kThumbnailPixels, kThumbnailPixels};
    std::weak_ptr<State> weak = state_;
    const auto generation = s.generation;
    s.loadId = QXImageLoader::shared().load(url, kQXImageScaledOptions, context, nullptr,
                                            [weak, generation](const QXImageLoadResult& result) {
                                                auto state = weak.lock();
                                                if (!state || state->generation != generation) return;
                                                state->loadId = 0;
                                                if (result.error || result.image.isNull() || !state->image) return;
                                                showTexture(*state->image, result.image);
                                                state->showsImage = true;
                                            });
}

void RBSourceRowPicture::release() {
    auto& s = *state_;
    s.cancel();
    s.source.reset();
    s.url.clear();
    if (s.showsImage && s.image) s.image->clear();
    s.showsImage = false;
}

}  // namespace lunvex::ui
