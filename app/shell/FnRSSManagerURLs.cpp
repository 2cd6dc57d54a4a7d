// FnRSSManager's application URLs: FnRSSManagerScheme decides, the router acts.
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/router/RBRouter.h"
#include "foundation/files/Bundle.h"
#include "ui/Pasteboard.h"

namespace lunvex::shell {

const std::vector<std::string>* FnRSSManager::APPSCHEMEList() const {
    const std::string id = pf::Bundle::main().bundleIdentifier();
    return &FnRSSManagerScheme::APPSCHEMEList(id.empty() ? "app.lunvex" : id);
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
