// Render modes: the screens a page can show over its web view (image mode,
// reading mode, response plug-ins, site reader), the decision that opens one
// by itself, switching on request and the render screen's setter.
#include "app/settings/Settings.h"
#include "app/ui/browser/QXWebPageView.h"
#include "app/ui/browser/WebViewController.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "ui/Controls.h"

namespace lunvex::browser {

QXPluginProtocol* WebViewController::renderPlugin() const {
    return dynamic_cast<QXPluginProtocol*>(renderViewController_.get());
}

bool WebViewController::isPluginRender() {
    bool answer = false;
    corvik::QXDispatch::SYN_Main([&] {
        answer = renderViewController_ && renderViewController_->isViewLoaded() &&
                 renderViewController_->view()->superview() == view();
    });
    return answer;
}

bool WebViewController::autoOpenReadModePlugin() const { return Settings::set()->enablePluginReadModel(); }

bool WebViewController::autoShowRichTextPlugin() const { return Settings::set()->enableWebJSRichTextPlugin(); }

// Each kind follows its own switch: a feed opens by itself when feed
// responses may, an OPML list when OPML responses may.
bool WebViewController::autoShowMIMETypeRSSPlugin() const {
    return autoShowMIMETypeImagePlugin() && enableCustomRSSMIMEPlugin() && Settings::set()->enableWebRSSPlugin();
}

bool WebViewController::autoShowMIMETypeOPMLPlugin() const {
    return autoShowMIMETypeImagePlugin() && enableCustomOPMLMIMEPlugin() && Settings::set()->enableWebOPMLPlugin();
}

// ---- switching ---------------------------------------------------------------------

void WebViewController::switchRenderMode(long mode) {
    auto weak = weakPage();
    switch (mode) {
        case kRenderModeWeb: {
            unloadRenderPlugin(true, false);
            setCurrentMode(kRenderModeWeb);
            std::string shown = webView_ && webView_->URL() ? webView_->URL()->absoluteString() : "";
            std::string bar = navURL ? navURL->absoluteString() : "";
            if (shown != bar) {
                // Back to the bar's page without the site reader opening on it again.
                autoBlockPlugin = true;
                gotoURL(navURL, navTitle, std::nullopt, false, nullptr);
            }
            break;
        }
        case kRenderModeImage:
            if (loadWebImagePlugin(webView_ ? webView_->mainURL : std::nullopt, true, true)) setCurrentMode(kRenderModeImage);
            break;
        case kRenderModeReading:
            loadRichTextPlugin(true, true, [weak](bool shown) {
                if (auto page = weak.lock(); page && shown) page->setCurrentMode(kRenderModeReading);
            });
            break;
        case kRenderModeCustomMIME:
            loadCustomPlugin(true, true, [weak](bool shown) {
                if (auto page = weak.lock(); page && shown) page->setCurrentMode(kRenderModeCustomMIME);
            });
            break;
        case kRenderModeSiteReader:
        case kRenderModeNativeSiteReader:
            loadDravonPlugin(webView_ ? webView_->mainURL : std::nullopt, true, true);
            changeMenuBarButton(site);
            break;
        default:
            break;
    }
}

void WebViewController::_setReaderModeToNormal() {
    if (currentMode_ > kRenderModeWeb) switchRenderMode(kRenderModeWeb);
}

void WebViewController::showTipForAutoRead() {
    if (!plugEnable() || allModes_ == kRenderModeWeb || currentMode_ > kRenderModeWeb) return;
    const long flags = allModes_;
    const QXURL main = webView_ ? webView_->mainURL : std::nullopt;
    auto weak = weakPage();
    auto siteReader = [&](long bit) {
        return autoOpenReadModePlugin() && (flags & bit) && autoShowDRAVONPlugin() && enableDravonPlugin();
    };
    if (siteReader(kRenderModeSiteReader) || siteReader(kRenderModeNativeSiteReader)) {
        loadDravonPlugin(main, true, false);
    } else if ((flags & kRenderModeCustomMIME) && autoShowCustomPlugin() && enableCustomMIMEPlugin() &&
               ((_haveCustomRSSPlugin() && autoShowMIMETypeRSSPlugin()) ||
                (_haveCustomOPMLPlugin() && autoShowMIMETypeOPMLPlugin()))) {
        loadCustomPlugin(true, false, [weak](bool shown) {
            if (auto page = weak.lock(); page && shown) page->setCurrentMode(kRenderModeCustomMIME);
        });
    } else if (autoOpenReadModePlugin() && (flags & kRenderModeReading) && autoShowRichTextPlugin() &&
               enablePlugWebJsReaderMode()) {
        // A response still to be classified may yet be a feed: nothing opens meanwhile.
        if (_ableCustomPlugin()) return;
        loadRichTextPlugin(true, false, [weak](bool shown) {
            if (auto page = weak.lock(); page && shown) page->setCurrentMode(kRenderModeReading);
        });
    }
    if ((flags & kRenderModeImage) && enableImagePlugin() && (autoShowImagePlugin() || autoShowMIMETypeImagePlugin()) &&
        currentMode_ != kRenderModeImage) {
        if (loadWebImagePlugin(main, true, false)) setCurrentMode(kRenderModeImage);
    }
}

bool WebViewController::loadWebImagePlugin(const QXURL&, bool, bool) {
    if (!enableImagePlugin()) return false;
    return plug_showPhotoBrowser(true);
}

// ---- the reading mode ------------------------------------------------------------

void WebViewController::loadRichTextPlugin(bool animated, bool manual, std::function<void(bool)> complete) {
    auto done = [complete](bool shown) {
        if (complete) complete(shown);
    };
    if ((!manual && !autoOpenReadModePlugin()) || currentMode_ >= kRenderModeImage || !webView_) {
        done(false);
        return;
    }
    webView_->js_reader_document([weak = weakPage(), animated, done](std::optional<std::string> doc) {
        auto page = weak.lock();
        if (!page || !page->webView_) {
            done(false);
            return;
        }
        QXURL url = page->webView_->mainURL;
        if (!doc && !url) {
            done(false);
            return;
        }
        auto* parked = page->renderPlugin();
        if (parked && parked->isRichTextScreen()) {
            parked->fromWebView = page->webView_;
            bool rulesChanged = parked->updateFromWebView(page->webView_, true);
            bool docChanged = false;
            if (doc && !doc->empty() && parked->startDoc != doc) {
                parked->startDoc = doc;
                docChanged = true;
            }
            // The same article with the same rules keeps the screen's content.
            if (parked->startURL != url || docChanged || rulesChanged) {
                if (parked->startURL != url) parked->startURL = url;
                parked->startURLTitle.reset();
                parked->reset();
            }
        } else if (doc && url) {
            auto screen = page->NewRichTextViewController();
            auto* reader = dynamic_cast<QXPluginProtocol*>(screen.get());
            if (!reader) {
                page->setRenderViewController(nullptr);
                page->_removeWebJsReadMode();
                done(false);
                return;
            }
            page->setRenderViewController(screen);
            reader->startURL = url;
            reader->startDoc = doc;
            reader->fromWebView = page->webView_;
        } else {
            page->setRenderViewController(nullptr);
            page->_removeWebJsReadMode();
            done(false);
            return;
        }
        auto screen = page->renderViewController_;
        auto* reader = page->renderPlugin();
        reader->startURLTitle = page->webView_->showTitle;
        if (reader->mainController.expired()) reader->mainController = page->mainController();
        reader->betoViewController = page->weakPage();
        page->addChild(screen);
        screen->view()->setFrame(page->view()->bounds());
        page->view()->addSubview(screen->view());
        screen->didMoveToParent(page.get());
        page->animateWithImage(animated ? page->getTransitionImageFromView(page->webView_) : pf::graphics::Image(), animated);
        done(true);
    });
}

void WebViewController::_removeWebJsReadMode() {
    if (allModes_ & kRenderModeReading) setAllModes(allModes_ & ~kRenderModeReading);
}

void WebViewController::cleanRichTextPluginCache() {
    auto* screen = renderPlugin();
    if (screen && (screen->isRichTextScreen() || screen->isFeedPreviewScreen())) setRenderViewController(nullptr);
}

// ---- the render screen ------------------------------------------------------------

void WebViewController::unloadRenderPlugin(bool animated, bool clear) {
    onMain([animated, clear](WebViewController& page) { page._unloadRenderPlugin(animated, clear); });
}

void WebViewController::_unloadRenderPlugin(bool animated, bool clear) {
    (void)animated;
    if (auto screen = renderViewController_) {
        screen->willMoveToParent(nullptr);
        if (screen->isViewLoaded()) screen->view()->removeFromSuperview();
        screen->removeFromParent();
        if (auto* plugin = renderPlugin()) {
            plugin->willClose();
            if (clear) {
                plugin->betoViewController.reset();
                plugin->mainController.reset();
            }
        }
        if (clear) setRenderViewController(nullptr);
    }
    changeMenuBarButton(nullptr);
}

void WebViewController::setRenderViewController(std::shared_ptr<pf::ui::ViewController> screen) {
    renderViewController_ = screen;
    if (!screen) {
        setAllModes(kRenderModeWeb);
        setCurrentMode(kRenderModeWeb);
    } else if (auto* plugin = renderPlugin()) {
        plugin->attachNavigationView();
        plugin->betoViewController = weakPage();
        plugin->mainController = mainController();
        if (plugin->isStackPlugin()) {
            pushPlugin(screen);
            if (plugin->main_url()) {
                navTitle = plugin->url_title();
                navURL = pf::URL::parse(*plugin->main_url());
            } else if (plugin->url()) {
                navTitle = plugin->url_title();
                navURL = pf::URL::parse(*plugin->url());
            } else if (plugin->url_title()) {
                navTitle = plugin->url_title();
            }
            setAllModes(plugin->renderMode() | kRenderModeWeb);
            setCurrentMode(plugin->renderMode());
            // The stack's keys need the focus inside the page.
            if (auto* own = dynamic_cast<QXWebPageView*>(view().get())) own->takeKeyFocus();
        }
    }
    pluginControllerDidChanged();
    maskToolbar(false);
    maskHeader(false);
}

pf::graphics::Image WebViewController::getTransitionImageFromView(const pf::ui::ViewPtr& view) const {
    return view ? view->snapshotImage() : pf::graphics::Image();
}

void WebViewController::animateWithImage(const pf::graphics::Image& image, bool animate) {
    if (image.isNull() || !webView_) return;
    auto shot = std::make_shared<pf::ui::ImageView>(webView_->frame());
    shot->setImage(image);
    shot->setBackgroundColor(pf::graphics::Color::grey(0.5));
    view()->addSubview(shot);
    if (!animate) {
        shot->setAlpha(0);
        shot->removeFromSuperview();
        return;
    }
    pf::ui::View::animate(
        0.45, 0, [shot] { shot->setAlpha(0); }, [shot](bool) { shot->removeFromSuperview(); });
}

}  // namespace lunvex::browser
