// The link sheet (a right click or a long press on a link or an image of the
// page: open, share, open in a new or a background tab, open outside, copy)
// and the screenshots: the window as PNG, the whole page through the web
// engine's snapshot, saved among the offline pages.
#include <webkit/webkit.h>

#include <cstdio>
#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/framework/feedback/WebPageAlerts.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/FileName.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"
#include "ui/Pasteboard.h"
#include "ui/Window.h"

namespace lunvex::browser {

namespace web_view_controller_link_sheet {

std::optional<std::string> text(const char* value) {
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// WebKit's context menu on a link or an image becomes the page's sheet.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, WebKitHitTestResult* hit, gpointer data) {
    auto page = static_cast<std::weak_ptr<WebViewController>*>(data)->lock();
    if (!page || !hit) return FALSE;
    std::optional<std::string> link, image, title;
    if (webkit_hit_test_result_context_is_link(hit)) {
        link = text(webkit_hit_test_result_get_link_uri(hit));
        title = text(webkit_hit_test_result_get_link_title(hit));
        if (!title) title = text(webkit_hit_test_result_get_link_label(hit));
    }
    if (webkit_hit_test_result_context_is_image(hit)) image = text(webkit_hit_test_result_get_image_uri(hit));
    return page->webContextMenu(link, image, title) ? TRUE : FALSE;
}

// The title as a file name that is new in the folder ("name.png", "name-2.png", ...).
std::optional<std::string> freeFile(const std::string& folder, const std::string& title, const std::string& ext) {
    const std::string base = pf::safeFileName(title, pf::kMaxFileNameBytes - ext.size() - 8);
    for (int n = 1; n < 10000; ++n) {
        const std::string name = (n == 1 ? base : base + "-" + std::to_string(n)) + "." + ext;
        auto path = pf::path::joinInside(folder, name);
        if (!path) return std::nullopt;
        std::error_code ec;
        if (!std::filesystem::exists(*path, ec)) return path;
    }
    return std::nullopt;
}

}  // namespace web_view_controller_link_sheet

namespace wvcls = web_view_controller_link_sheet;

WebViewController::WebShareHandler& WebViewController::webShareHandler() {
    static WebShareHandler handler;
    return handler;
}

void WebViewController::installLinkActionMenu() {
    if (!webView_ || !webView_->realWebView() || linkMenuInstalled_) return;
    linkMenuInstalled_ = true;
    g_signal_connect_data(webView_->realWebView()->native(), "context-menu", G_CALLBACK(wvcls::onContextMenu),
                          new std::weak_ptr<WebViewController>(weakPage()),
                          [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<WebViewController>*>(data); },
                          GConnectFlags(0));
}

bool WebViewController::webContextMenu(const std::optional<std::string>& link, const std::optional<std::string>& image,
                                       const std::optional<std::string>& title) {
    const auto url = link ? pf::URL::parse(*link) : image ? pf::URL::parse(*image) : std::nullopt;
    if (!url) return false;
    pf::Dictionary others;
    // An image of a link is shared with the link; its bytes are the page's.
    if (link && image) others.set("desc", *image);
    showWebURLActionOptionURL(*url, title, others);
    return true;
}

bool WebViewController::webTabEntriesOffered() {
    auto main = mainController();
    return webOpenURLEnable() && main != nullptr;
}

std::vector<std::string> WebViewController::webURLActionOptions(const pf::URL& url) {
    std::vector<std::string> options{yw::localized("打开"), yw::localized("共享")};
    if (webTabEntriesOffered()) {
        options.push_back(yw::localized("新标签页中打开"));
        options.push_back(yw::localized("后台打开"));
    }
    if (!url.absoluteString().empty()) options.push_back(yw::localized("Safari浏览器打开"));
    return options;
}

void WebViewController::showWebURLActionOptionURL(const pf::URL& url, const std::optional<std::string>& title,
                                                  const pf::Dictionary& others) {
    WebShareRequest share;
    share.title = title;
    share.url = url.absoluteString();
    const pf::Value& data = others.get("data");
    if (data.isData()) share.data = data.asData();
    const pf::Value& desc = others.get("desc");
    if (desc.isString()) share.content = desc.asString();
    // Images travel encoded; anything that does not decode is left out.
    auto isImage = [](const pf::Value& v) { return v.isData() && !pf::graphics::Image::decode(v.asData()).isNull(); };
    const pf::Value& images = others.get("images");
    if (images.isArray())
        for (const auto& v : images.asArray())
            if (isImage(v)) share.images.push_back(v.asData());
    if (isImage(others.get("image"))) share.images.push_back(others.get("image").asData());

    const std::vector<std::string> options = webURLActionOptions(url);
    auto weak = weakPage();
    ui::showActionSheet(
        *this, "", yw::localized("Select Option"), std::nullopt, yw::localized("Cancel"), yw::localized("复制"), options,
        [weak, url, title, share, options](pf::ui::AlertAction&, long index) {
            auto page = weak.lock();
            if (!page || index == 0) return;
            if (index == 1) {
                pf::ui::Pasteboard::general().setString(url.absoluteString());
                return;
            }
            const std::size_t at = std::size_t(index - 2);
            if (at >= options.size()) return;
            const std::string& chosen = options[at];
            if (chosen == yw::localized("打开")) {
                page->pushNewWebViewController(url, pf::Value(), true, false, nullptr,
                                               [title](WebViewController& opened, bool) { opened.startURLTitle = title; }, true);
            } else if (chosen == yw::localized("共享")) {
                // After the sheet has gone.
                pf::DispatchQueue::main()->after(0.8, [weak, share] {
                    auto p = weak.lock();
                    if (!p) return;
                    if (auto& handler = webShareHandler()) handler(*p, share);
                    else pf::log::write("share unavailable [" + share.url + "]");
                });
            } else if (chosen == yw::localized("新标签页中打开") || chosen == yw::localized("后台打开")) {
                const bool front = chosen == yw::localized("新标签页中打开");
                if (auto main = page->mainController())
                    main->openEventWithUserInfo(
                        1009, pf::Dictionary{{"url", pf::Value(url.absoluteString())},
                                             {"OpenUrlMethod", pf::Value(std::int64_t(front ? 2 : 1))}});
            } else if (chosen == yw::localized("Safari浏览器打开")) {
                page->openSchemeURL(url);
            }
        });
}

// ---- screenshots --------------------------------------------------------------

std::optional<pf::Data> WebViewController::we_dataWithScreenshotInPNGFormat() {
    if (!isViewLoaded()) return std::nullopt;
    // The window's whole content: its root controller's view.
    auto* window = view()->window();
    auto root = window ? window->rootViewController() : nullptr;
    pf::graphics::Image shot = root && root->isViewLoaded() ? root->view()->snapshotImage() : pf::graphics::Image();
    if (shot.isNull()) shot = view()->snapshotImage();
    if (shot.isNull()) return std::nullopt;
    pf::Data png = shot.encode(pf::graphics::ImageFormat::Png);
    if (png.empty()) return std::nullopt;
    return png;
}

pf::graphics::Image WebViewController::we_imageWithScreenshot() {
    auto png = we_dataWithScreenshotInPNGFormat();
    return png ? pf::graphics::Image::decode(*png) : pf::graphics::Image();
}

void WebViewController::screenSnapshot(std::function<void(std::optional<pf::graphics::Image>)> completion) {
    if (!completion) return;
    if (!webView_) {
        completion(std::nullopt);
        return;
    }
    // The engine draws the whole document at once; nothing scrolls on screen.
    webView_->imageRepresentation([weak = weakPage(), completion](std::optional<pf::graphics::Image> image) {
        if (!weak.lock()) return;
        if (image && image->isNull()) image.reset();
        completion(std::move(image));
    });
}

std::string WebViewController::savedPageTitle() const {
    if (webView_ && webView_->showTitle && !webView_->showTitle->empty()) return *webView_->showTitle;
    const QXURL url = webView_ ? webView_->mainURL : std::nullopt;
    return url ? url->lastPathComponent() : std::string();
}

void WebViewController::saveOfflineWebpageImage(const pf::graphics::Image& image, const std::string& title,
                                                const std::string& ext, const std::optional<std::string>& into,
                                                SaveCompletion completion) {
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([image, title, ext, into, completion] {
        const std::string folder = into ? *into : Settings::OfflineWebpageFolderPath();
        std::string saved;
        bool ok = false;
        if (!image.isNull() && !title.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            const pf::Data png = image.encode(pf::graphics::ImageFormat::Png);
            // "wx" never replaces a file that appeared meanwhile.
            for (int tries = 0; tries < 4 && !ok && !png.empty(); ++tries) {
                auto path = wvcls::freeFile(folder, title, ext);
                if (!path) break;
                FILE* f = std::fopen(path->c_str(), "wx");
                if (!f) continue;
                ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
                ok = std::fclose(f) == 0 && ok;
                if (ok) saved = *path;
                else std::filesystem::remove(*path, ec);
            }
        }
        pf::DispatchQueue::main()->async([completion, folder, saved, ok] {
            if (completion) completion(folder, saved, ok);
        });
    });
}

void WebViewController::popMenuActionSavePageSnapshot(SaveCompletion completion) {
    if (!webView_) return;
    const std::string title = savedPageTitle();
    screenSnapshot([title, completion](std::optional<pf::graphics::Image> image) {
        // No image fails the save like any other failure.
        saveOfflineWebpageImage(image.value_or(pf::graphics::Image()), title, "png", std::nullopt, completion);
    });
}

}  // namespace lunvex::browser
