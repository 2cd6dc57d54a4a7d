// RBRouter's subscribe and search routes: what application URLs and quick
// actions lead to on the home tab and the add-source screen.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/common/url/URLForms.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "foundation/text/StringOps.h"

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

// An application feed URL through the source screens' add option: its live
// source's subscribe screen, presented in a navigation of its own.
bool subscribeVFeed(const pf::URL& url, const std::string& host) {
    const auto& hooks = RBRouter::vfeedHooks;
    auto option = hooks.addOptionFromVFeedURL(url);
    if (!option) return false;
    auto invalid = [] {
        ui::QXMessagePopup::gText(yw::localized("Invalid"));
        return false;
    };
    if (!option->siteUrlValid()) return invalid();
    // The manager may read its database for the address: off the main thread.
    corvik::QXDispatch::ASYN_UIBg([option, host] {
        std::shared_ptr<RBSourceItem> found;
        if (auto manager = RBSourceManager::mg())
            option->getExistSourceItem(*manager, [&found](const RBAddOptionPtr&, const std::shared_ptr<RBSourceItem>& s,
                                                          bool) { found = s; });
        corvik::QXDispatch::ASYN_Main([option, host, source = std::move(found)] {
            if (!source) {
                ui::QXMessagePopup::gText(yw::localized("Invalid"));
                return;
            }
            auto record = std::dynamic_pointer_cast<QXEItem>(source->item());
            // A user patch subscribed through the server form becomes a site patch.
            const bool convert = record && record->isUserPatch() && !source->bsubscribe() && host == "server";
            if (const auto& bind = RBRouter::vfeedHooks.bindSourceState) bind(option, source);
            auto presented = RBPresented::withNavigation(RBRouter::SourceBaseViewControllerFrom(source, option),
                                                         RBRouter::kAddSourceNavigationClass);
            std::weak_ptr<RBSourceItem> weak = source;
            RBRouter::PresentViewController(presented, true, [convert, weak] {
                auto s = weak.lock();
                if (!convert || !s || !s->bsubscribe()) return;
                corvik::QXDispatch::ASYN_Task([s] {
                    if (auto item = std::dynamic_pointer_cast<QXEItem>(s->item()))
                        if (auto news = QXNewsManager::mg()) item->convertUserPatchToSitePatch(*news);
                });
            });
        });
    });
    return true;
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
    const std::string host = pf::text::asciiLower(url->host().value_or(""));
    if (host == "dscript" || host == "olscript") return RouterToInstallScript(*url, host);
    std::string text;
    if (host == "app" || host == "local" || host == "server" || host == "rss") {
        if (vfeedHooks.addOptionFromVFeedURL) return rb_router_subscribe_detail::subscribeVFeed(*url, host);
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
