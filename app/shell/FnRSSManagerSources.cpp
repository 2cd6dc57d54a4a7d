// FnRSSManager and the source manager: made once the news database is open,
// then the home refresh, the background refresh task and the application's
// events reach it and its refresh.
#include <mutex>

#include "app/shell/AppBaseDelegate.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/RuleListStart.h"
#include "app/sources/manager/RBAccountManagerAdapter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBSourceRefreshLink.h"
#include "app/update/QXAppSiteMg.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::shell {

void FnRSSManager::useSourceManager() {
    if (useSources_.exchange(true)) return;
    // The sync accounts exist from the start (on the main thread, where they
    // live) and become the source manager's account feeds.
    auto& layer = accounts::RBAccountManager::shared();
    RBSourceManager::setSharedAccountManager(RBAccountManagerAdapter::make(
        std::static_pointer_cast<accounts::RBAccountManager>(layer.shared_from_this())));
    // Until the manager is there, the hooks answer as if it were missing:
    // making it here would open the database on the main thread.
    auto refused = homeRefresh_;
    homeRefresh_ = [this, refused](std::function<void()> done) {
        if (!sourcesReady_) return refused ? refused(std::move(done)) : false;
        return RBSourceRefreshLink::shared().refresh().mainHomeRefresh(std::move(done));
    };
    BackgroundHooks hooks = background_;
    hooks.backgroundFetchFeedsBlock = [this](std::function<void(bool)> start, std::function<bool()> cancel,
                                             BackgroundHooks::FetchCompletion completion) {
        if (!sourcesReady_) {
            if (start) start(false);
            if (completion) completion(std::string(), -2, 0, 0, 0);
            return;
        }
        RBSourceRefreshLink::shared().refresh().backgroundFetchFeedsBlock(
            std::move(start), [cancel](const RBRssPtr&) { return cancel && cancel(); },
            [completion](const std::optional<std::string>& title, std::int64_t code, std::int64_t items,
                         std::int64_t updateItems, std::uint64_t added) {
                if (completion)
                    completion(title.value_or(std::string()), code, items, updateItems,
                               static_cast<std::int64_t>(added));
            });
    };
    hooks.cancelBackgroundFetch = [this] {
        if (sourcesReady_) RBSourceRefreshLink::shared().refresh().cancelBackgroundFetch();
    };
    hooks.forceCleanBackgroundFetch = [this] {
        if (sourcesReady_) RBSourceRefreshLink::shared().refresh().forceCleanBackgroundFetch();
    };
    background_ = std::move(hooks);
}

void FnRSSManager::connectSourceManager() {
    if (sourcesReady_) return;
    // The link makes the manager and joins its start step before the
    // data-ready notification that runs it is posted.
    auto& link = RBSourceRefreshLink::shared();
    if (auto* app = AppBaseDelegate::shareApp()) link.appDidEnterBackgroundOrForeground(app->isActive());
    auto manager = RBSourceManager::mg();
    // The update engine the refresh runs through, once per process.
    static std::once_flag engineOnce;
    std::call_once(engineOnce, [&] {
        auto engine = QXAppSiteMg::initWithAppName("Zaraza Lunvex", "9999999", "app_rss");
        manager->connectUpdateEngine(engine, nullptr);
        // Its rule lists load once the first window's data is ready.
        auto* app = AppBaseDelegate::shareApp();
        startRuleListsAtDataReady(engine, app && app->dataReady());
    });
    manager->readySourceFromDB();
    sourcesReady_ = true;
}

void FnRSSManager::sourcesAppEvent(SourcesEvent event) {
    if (!sourcesReady_) return;
    auto& link = RBSourceRefreshLink::shared();
    switch (event) {
        case SourcesEvent::Background: link.appDidEnterBackgroundOrForeground(false); break;
        case SourcesEvent::Foreground: link.appDidEnterBackgroundOrForeground(true); break;
        case SourcesEvent::Exit: link.appWillExit(); break;
    }
}

}  // namespace lunvex::shell
