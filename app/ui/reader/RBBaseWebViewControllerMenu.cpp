// The reader's pop menu and its ways to a browser: the menu's answers, the
// article's address in the browser its feed asks for, and the comment
// links, which open a moment later unless the reader shows something.
#include <gtkmm.h>

#include "app/shell/popmenu/QXBottomPopMenu.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/reader/RBBaseWebViewController.h"
#include "app/ui/reader/RBHtmlSanitizer.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "ui/View.h"
#include "ui/ViewPeer.h"

namespace lunvex::reader {

namespace rb_reader_menu_detail {

pf::Dictionary closing() { return shell::makePopMenuReply(1, 0, 0); }

}  // namespace rb_reader_menu_detail

using rb_reader_menu_detail::closing;

void RBBaseWebViewController::installMenuAndBrowserRoutes() {
    presentMenu = [this] {
        auto* peer = isViewLoaded() ? view()->peer() : nullptr;
        auto* widget = peer ? Glib::wrap(static_cast<GtkWidget*>(peer->widget())) : nullptr;
        if (widget) shell::pushBottomPopMenu(*this, *widget);
    };
    presentBrowser = [] { shell::RBRouter::RouterToCustomWebBrowserCompletion({}); };
    routeToBrowser = [](const std::string& url, std::int64_t openType, std::function<void(bool)> done) {
        auto finished = [done](const std::string&, const std::string&, bool opened) {
            if (done) done(opened);
        };
        if (openType == 3) {
            shell::RBRouter::RouterToDeviceSafari(url, finished);
            return;
        }
        // The in-app browser view is also the application's own browser for an address.
        shell::RBRouter::RouterToAppInSafari(
            url,
            [done](bool shown) {
                if (shown && done) done(true);
            },
            finished);
    };
    openInBrowser = [this](const std::string& url) { _routerWebBrowserUrl(url, readMode()); };
}

shell::PopMenuReply RBBaseWebViewController::shouldClosePopMenuDidClick(const pf::Value& action) {
    if (!action.isString()) return basePopMenuAction(action, {});
    const std::string& name = action.asString();
    if (name == "MENU_GOBROWSER") {
        gotoBrowser();
        return closing();
    }
    if (name == "MENU_WEBNAVPAGE") return closing();
    if (name == "MENU_WEBPAGEREFRESH") {
        reloadCurrentSource();
        return closing();
    }
    if (name == "MENU_OPEN_ORIGIN") {
        auto model = readMode();
        if (model && !model->webURL().empty()) {
            // A temporary article closes the menu and opens nothing.
            if (!isTempSource())
                corvik::QXDispatch::ASYN_MainForce([weak = weakReader()] {
                    if (auto self = weak.lock()) self->gotoOrginalURLBrowser();
                });
            return closing();
        }
        return basePopMenuAction(action, {});
    }
    if (name == "MENU_ADD_COLLECTION") {
        makeAutoCollection();
        return closing();
    }
    if (name == "MENU_FONT_ADD") return _handlePopMenuAddFontAction(true);
    if (name == "MENU_FONT_SUB") return _handlePopMenuAddFontAction(false);
    return basePopMenuAction(action, {});
}

std::optional<std::string> RBBaseWebViewController::extensionWebShareTitle() {
    auto model = readMode();
    return model ? model->title() : std::nullopt;
}

std::optional<std::string> RBBaseWebViewController::extensionWebShareURL() {
    auto model = readMode();
    if (!model) return std::nullopt;
    const std::string url = model->webURL();
    if (!RBHtmlSanitizer::isWebAddress(url)) return std::nullopt;
    return url;
}

void RBBaseWebViewController::gotoBrowser() {
    if (presentBrowser) presentBrowser();
}

void RBBaseWebViewController::gotoOrginalURLBrowser() {
    auto model = readMode();
    if (model) _routerWebBrowserUrl(model->webURL(), model);
}

void RBBaseWebViewController::_routerWebBrowserUrl(const std::string& url, const RBReadModelPtr& model) {
    // Only web addresses leave the reader.
    if (!RBHtmlSanitizer::isWebAddress(url) || !routeToBrowser) return;
    // A temporary article opens in the application's browser.
    const std::int64_t type = !model || isTempSource() ? 0 : model->webOpenOrignalUrlType();
    std::weak_ptr<RBReadModel> weakModel = model;
    routeToBrowser(url, type, [weakModel](bool opened) {
        auto m = weakModel.lock();
        if (m && opened && m->browsedSetAccess()) m->tryAddModelAccess();
    });
}

void RBBaseWebViewController::_routerWebBrowserUrl(const std::string& url) {
    if (presentedViewController()) return;
    pf::DispatchQueue::main()->after(0.75, [weak = weakReader(), url] {
        auto self = weak.lock();
        if (!self || self->presentedViewController() || !self->openInBrowser) return;
        self->openInBrowser(url);
    });
}

}  // namespace lunvex::reader
