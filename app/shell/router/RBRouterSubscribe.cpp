// RBRouter's subscribe and search routes: what application URLs and quick
// actions lead to on the home tab and the add-source screen.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/common/url/URLForms.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "foundation/log/Log.h"

namespace lunvex::shell {

namespace rb_router_subscribe_detail {

// The add-source screen with the text typed, in the detail column; one
// already on top there gives way to it.
bool openAddSource(const std::string& text) {
    pf::Dictionary p;
    p.set(RBRouter::kAddSourceTextKey, pf::Value(text));
    auto screen = RBRouter::NewViewController("RBAddSourceViewController", p);
    screen->setDisableNavigationView(true);
    return RBRouter::RootNavPushViewController(screen, true, true, true);
}

}  // namespace rb_router_subscribe_detail

void RBRouter::RoutToMainSubscribe(const pf::URL& url) {
    const std::string text = url.absoluteString();
    RouterToHome(homeStateKeep, [text] { rb_router_subscribe_detail::openAddSource(text); });
}

void RBRouter::RoutToMainSearchText(const std::optional<std::string>& text) {
    RouterToHome(homeStateKeep, [text] {
        _safe_RouterMainTab([text] {
            if (mainSearchText) mainSearchText(text);
        });
    });
}

void RBRouter::RouterGoToQR() { ui::QXMessagePopup::gText(yw::localized("QR codes cannot be scanned here")); }

bool RBRouter::RouterToFeedSubscribeURL(const std::optional<pf::URL>& url, RBNavigation* from) {
    if (!url || !isFeedScheme(*url)) return false;
    const std::string host = url->host().value_or("");
    if (host == "dscript" || host == "olscript") {
        // Script downloads have no route on this desktop yet.
        pf::log::write("RouterToFeedSubscribe:" + url->absoluteString() + " failed");
        return false;
    }
    std::string text;
    if (host == "app" || host == "local" || host == "server" || host == "rss") {
        // The add-source screen reads the feed URL's own form.
        text = url->absoluteString();
    } else if (auto http = httpURL(*url)) {
        text = http->absoluteString();
    } else {
        pf::log::write("RouterToFeedSubscribe:" + url->absoluteString() + " failed");
        return false;
    }
    if (from) {
        pf::Dictionary p;
        p.set(kAddSourceTextKey, pf::Value(text));
        from->pushViewController(NewViewController("RBAddSourceViewController", p), true);
        return true;
    }
    RouterToHome(homeStateKeep, [text] { rb_router_subscribe_detail::openAddSource(text); });
    return true;
}

}  // namespace lunvex::shell
