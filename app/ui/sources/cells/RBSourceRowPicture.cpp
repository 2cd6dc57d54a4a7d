#include "app/ui/sources/cells/RBSourceRowPicture.h"

#include <gtkmm.h>

#include <filesystem>
#include <functional>

#include "app/sources/manager/RBBaseSource.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/framework/theme/ThemeIcons.h"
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

// A feed's, account feed's or folder's stored picture (the user's avatar,
// the icon found before, the account's icon, the folder's icon): it reads
// the database, so it runs off the main thread. None for other sources.
std::function<std::optional<pf::graphics::Image>()> storedImageLookup(const std::shared_ptr<RBRowProtocol>& source) {
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        std::weak_ptr<RBSourceItem> weak = feed;
        return [weak]() -> std::optional<pf::graphics::Image> {
            auto s = weak.lock();
            return s ? s->headerImage() : std::nullopt;
        };
    }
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

bool storesPicture(const RBRowProtocol& source) {
    return dynamic_cast<const RBSourceItem*>(&source) || dynamic_cast<const RBSourceCommonItem*>(&source) ||
           dynamic_cast<const RBSourceAggregateItem*>(&source);
}

// The text after "scheme://"; none when the address has another form.
std::optional<std::string> specifierOf(const std::string& url, const std::string& scheme) {
    const std::string prefix = scheme + "://";
    if (url.size() < prefix.size() || g_ascii_strncasecmp(url.c_str(), prefix.c_str(), prefix.size()) != 0)
        return std::nullopt;
    return url.substr(prefix.size());
}

// A relative name that stays where it is put: no absolute start, no ".."
// or "." step, no empty step, no control characters; folders only when allowed.
bool staysInside(const std::string& name, bool folders) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    if (!folders && name.find('/') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        const auto step = name.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

struct RBSourceRowPicture::State {
    Gtk::Image* image = nullptr;
    std::weak_ptr<RBRowProtocol> source;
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

std::optional<pf::graphics::Image> RBSourceRowPicture::cachedImage(const RBRowProtocol& source) {
    std::optional<pf::graphics::Image> image;
    if (auto* head = dynamic_cast<const RBBaseHeadImageSource*>(&source))
        image = head->hImageCache();
    else if (auto* aggregate = dynamic_cast<const RBSourceAggregateItem*>(&source))
        image = aggregate->hImageCache();
    else if (auto* feed = dynamic_cast<const RBSourceItem*>(&source))
        image = feed->hImageCache();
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

std::optional<RBSourceRowPicture::Resource> RBSourceRowPicture::resourceOf(const std::string& url) {
    if (auto name = specifierOf(url, "assets")) {
        if (!staysInside(*name, false) || !ThemeIcons::hasAsset(*name)) return std::nullopt;
        return Resource{true, ThemeIcons::iconName(*name)};
    }
    if (auto name = specifierOf(url, "bundle")) {
        if (!staysInside(*name, true)) return std::nullopt;
        // Resolved with its links, so a link cannot lead out either.
        auto path = ui_image_view_web_image::bundlePath(*name);
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
        return Resource{false, path};
    }
    return std::nullopt;
}

std::vector<RBSourceRowPicture::Choice> RBSourceRowPicture::choices(const RBRowProtocol& source) {
    if (cachedImage(source)) return {Choice::Cached};
    std::vector<Choice> out;
    const std::string url = source.headerImageUrl().value_or("");
    if (loadable(url)) return {Choice::Remote};
    if (auto resource = resourceOf(url)) return {resource->icon ? Choice::Asset : Choice::Bundle};
    if (storesPicture(source)) out.push_back(Choice::Stored);
    // A feed whose record names no icon takes its site's.
    if (dynamic_cast<const RBSourceItem*>(&source)) out.push_back(Choice::SiteIcon);
    return out;
}

void RBSourceRowPicture::show(const std::shared_ptr<RBRowProtocol>& source, const std::string& fallbackIcon) {
    auto& s = *state_;
    if (!s.image) return;
    if (!source) {
        release();
        s.image->set_from_icon_name(fallbackIcon);
        return;
    }
    const bool sameSource = s.source.lock() == source;
    const auto order = choices(*source);
    const Choice first = order.empty() ? Choice::Cached : order.front();
    // The cached image wins whenever the source has one (it may come later).
    if (!order.empty() && first == Choice::Cached) {
        if (!sameSource || s.loadId) s.cancel();
        s.source = source;
        s.url.clear();
        showTexture(*s.image, *cachedImage(*source));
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
    if (order.empty()) return;
    std::weak_ptr<State> weak = state_;
    const auto generation = s.generation;

    if (first == Choice::Asset) {
        s.image->set_from_icon_name(resourceOf(url)->value);
        s.showsImage = true;
        return;
    }
    if (first == Choice::Stored) {
        auto lookup = storedImageLookup(source);
        s.lookedUp = true;
        const bool siteIcon = order.size() > 1 && order[1] == Choice::SiteIcon;
        std::weak_ptr<RBRowProtocol> weakSource = source;
        corvik::QXDispatch::ASYN_Task([lookup, weak, weakSource, generation, siteIcon] {
            auto image = lookup ? lookup() : std::nullopt;
            if (image && image->isNull()) image.reset();
            corvik::QXDispatch::ASYN_Main([weak, weakSource, generation, siteIcon, image] {
                auto state = weak.lock();
                if (!state || state->generation != generation || !state->image) return;
                if (image) {
                    showTexture(*state->image, *image);
                    state->showsImage = true;
                    return;
                }
                auto feed = siteIcon ? std::dynamic_pointer_cast<RBSourceItem>(weakSource.lock()) : nullptr;
                if (!feed) return;
                feed->addHeaderImageLoadBlock(
                    [weak, generation](const RBRssPtr&, const pf::ObjectPtr&, const std::optional<pf::graphics::Image>& found) {
                        auto st = weak.lock();
                        // A row recycled since lets the answer go.
                        if (!st || st->generation != generation || !st->image || !found || found->isNull()) return;
                        showTexture(*st->image, *found);
                        st->showsImage = true;
                    });
            });
        });
        return;
    }

    // Remote addresses and the application's resource files: through the loader.
    const std::string loadURL = first == Choice::Bundle ? pf::URL::fileURLWithPath(resourceOf(url)->value).absoluteString() : url;
    std::weak_ptr<RBRowProtocol> weakSource = source;
    const std::string fallback = fallbackIcon;
    QXImageLoadContext context;
    context.thumbnailPixelSize = {kThumbnailPixels, kThumbnailPixels};
    s.loadId = QXImageLoader::shared().load(
        loadURL, kQXImageScaledOptions, context, nullptr,
        [this, weak, weakSource, generation, url, fallback](const QXImageLoadResult& result) {
            auto state = weak.lock();
            if (!state || state->generation != generation) return;
            state->loadId = 0;
            if (!state->image) return;
            if (!result.error && !result.image.isNull()) {
                showTexture(*state->image, result.image);
                state->showsImage = true;
                return;
            }
            // A feed told of a failed address moves to its next one.
            auto feed = std::dynamic_pointer_cast<RBSourceItem>(weakSource.lock());
            if (feed && feed->setHeaderInvalidImageURL(url)) show(feed, fallback);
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
