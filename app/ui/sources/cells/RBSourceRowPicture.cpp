#include "app/ui/sources/cells/RBSourceRowPicture.h"

#include <gtkmm.h>

#include <filesystem>
#include <functional>

#include "app/sources/manager/RBBaseSource.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/ui/images/QXImageLoader.h"
#include "app/ui/images/UIImageViewWebImage.h"
#include "corvik/QXDispatch.h"
#include "foundation/files/Folders.h"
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

// An account feed's or folder's stored picture (the user's avatar, the
// account's icon, the folder's icon): it reads the database, so it runs off
// the main thread. None for other sources.
std::function<std::optional<pf::graphics::Image>()> storedImageLookup(const std::shared_ptr<RBRssBaseProtocol>& source) {
    if (auto common = std::dynamic_pointer_cast<RBSourceCommonItem>(source)) {
        std::weak_ptr<RBSourceCommonItem> weak = common;
        return [weak]() -> std::optional<pf::graphics::Image> {
            auto s = weak.lock();
            return s ? s->headerImage() : std::nullopt;
        };
    }
    if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        std::weak_ptr<RBSourceAggregateItem> weak = aggregate;
        return [weak]() -> std::optional<pf::graphics::Image> {
            auto s = weak.lock();
            return s ? s->headerImage() : std::nullopt;
        };
    }
    return nullptr;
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
    // The stored picture was asked for in this binding.
    bool lookedUp = false;

    void cancel() {
        if (loadId) QXImageLoader::shared().cancel(loadId);
        loadId = 0;
        ++generation;
    }
};

RBSourceRowPicture::RBSourceRowPicture() : state_(std::make_shared<State>()) {}

RBSourceRowPicture::~RBSourceRowPicture() { state_->cancel(); }

void RBSourceRowPicture::setImage(Gtk::Image* image) {
    state_->image = image;
    if (!image) return;
    // A late answer must not reach a row whose widgets went first.
    std::weak_ptr<State> weak = state_;
    image->signal_destroy().connect([weak, image] {
        if (auto state = weak.lock(); state && state->image == image) state->image = nullptr, state->cancel();
    });
}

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
    // A source's icon address comes from feeds and imports: a file is read
    // only from the application's own folders.
    if (parsed->isFileURL()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const auto path = fs::weakly_canonical(fs::path(parsed->path()), ec);
        if (ec) return false;
        for (const auto& root : {pf::folders::libraryDir(), pf::folders::cachesDir()}) {
            const auto base = fs::weakly_canonical(fs::path(root), ec);
            if (ec) continue;
            auto rel = path.lexically_relative(base);
            if (!rel.empty() && *rel.begin() != ".." && rel != ".") return true;
        }
        return false;
    }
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
    if (sameSource && url == s.url && (s.loadId || s.showsImage || s.lookedUp)) return;
    s.cancel();
    s.source = source;
    s.url = url;
    s.showsImage = false;
    s.lookedUp = false;
    s.image->set_from_icon_name(fallbackIcon);
    std::weak_ptr<State> weak = state_;
    const auto generation = s.generation;
    if (!loadable(url)) {
        auto lookup = storedImageLookup(source);
        if (!lookup) return;
        s.lookedUp = true;
        corvik::QXDispatch::ASYN_Task([lookup, weak, generation] {
            auto image = lookup();
            if (!image || image->isNull()) return;
            corvik::QXDispatch::ASYN_Main([weak, generation, image = *image] {
                auto state = weak.lock();
                if (!state || state->generation != generation || !state->image) return;
                showTexture(*state->image, image);
                state->showsImage = true;
            });
        });
        return;
    }

    QXImageLoadContext context;
    context.thumbnailPixelSize = {kThumbnailPixels, kThumbnailPixels};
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
    s.lookedUp = false;
    if (s.showsImage && s.image) s.image->clear();
    s.showsImage = false;
}

}  // namespace lunvex::ui
