// FnRSSManager's application URLs: FnRSSManagerScheme decides, the router acts.
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/common/foundation/SmallUtilities.h"
#include "foundation/files/Bundle.h"
#include "ui/Pasteboard.h"

namespace lunvex::shell {

namespace {
std::string fnBundleIdentifier() {
    const std::string id = pf::Bundle::main().bundleIdentifier();
    return id.empty() ? "app.lunvex" : id;
}
}  // namespace

const std::vector<std::string>* FnRSSManager::APPSCHEMEList() const {
    return &FnRSSManagerScheme::APPSCHEMEList(fnBundleIdentifier());
}

bool FnRSSManager::window(Gtk::ApplicationWindow*, const ShortcutItem& item, const ShortcutCompletion& completion) {
    const std::string bundleId = fnBundleIdentifier();
    auto act = [bundleId, item, completion](const std::optional<std::string>& clipboard) {
        PasteboardContents contents;
        contents.string = clipboard;
        const auto pasteboardURL = comURL([contents] { return contents; });
        perform(FnRSSManagerScheme::shortcutItem(bundleId, item.type, item.scheme, pasteboardURL,
                                                 [clipboard] { return clipboard; }));
        if (completion) completion(false);
    };
    // Another program's clipboard comes asynchronously; it is asked only
    // when the item brings no address of its own or wants a search.
    const bool itemURL = item.scheme && pf::URL::parse(*item.scheme);
    if (itemURL && item.type != bundleId + ".search") act(std::nullopt);
    else pf::ui::Pasteboard::general().readString(act);
    return false;
}

bool FnRSSManager::openDeskLinkCallBack(const pf::URL& url) {
    RBRouter::RouterToCustomWebBrowser(url, {}, {}, {});
    return true;
}

bool FnRSSManager::window(Gtk::ApplicationWindow*, const std::string&, const std::string& host,
                          const pf::Dictionary& query, const pf::Dictionary&) {
    const auto action = FnRSSManagerScheme::appScheme(host, query, [] { return pf::ui::Pasteboard::general().string(); });
    perform(action);
    return action.answer;
}

void FnRSSManager::perform(const FnRSSSchemeAction& action) {
    using Kind = FnRSSSchemeAction::Kind;
    switch (action.kind) {
    case Kind::None: break;
    case Kind::Shortcut: {
        // The application's own browser: the function that takes desktop links.
        if (auto* app = AppBaseDelegate::shareApp(); app && action.url)
            for (const auto& fn : app->appFns())
                if (fn->openDeskLinkCallBack(*action.url)) return;
        RBRouter::RouterToCustomWebBrowserCompletion({});
        break;
    }
    case Kind::Search: RBRouter::RoutToMainSearchText(action.text); break;
    case Kind::Favorite: RBRouter::RouterToRSSFavorites(); break;
    case Kind::Subscribe:
        if (action.url) RBRouter::RoutToMainSubscribe(*action.url);
        else RBRouter::RoutToMainAddSourceController();
        break;
    case Kind::AddSource: RBRouter::RoutToMainAddSourceController(); break;
    case Kind::QR: RBRouter::RouterGoToQR(); break;
    case Kind::FeedSubscribeURL: RBRouter::RouterToFeedSubscribeURL(action.url); break;
    }
}

}  // namespace lunvex::shell
