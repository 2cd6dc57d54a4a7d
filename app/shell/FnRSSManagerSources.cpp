// FnRSSManager over the shared source manager and its refresh.
#include "app/shell/FnRSSManagerSources.h"

#include <atomic>
#include <mutex>

#include "app/shell/FnRSSManager.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBSourceManagerRefreshHost.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "app/update/QXAppSiteMg.h"

namespace lunvex::shell {

namespace fn_rss_sources_detail {
// The flags wait here until the source manager exists: making it opens the
// news database, which the main thread must not do.
std::atomic<bool> gStarted{false}, gBackground{false}, gExit{false};

void applyFlags() {
    auto& host = RBSourceManagerRefreshHost::shared();
    host->setAppInBackground(gBackground.load());
    if (gExit) host->setAppWillExit(true);
}
}  // namespace fn_rss_sources_detail

void FnRSSManager::connectSourceManager() {
    sourcesConnected_ = true;
    homeRefresh_ = [](std::function<void()> done) { return RBSourceRefresh::shared().mainHomeRefresh(std::move(done)); };
    BackgroundHooks hooks;
    hooks.backgroundFetchFeedsBlock = [](std::function<void(bool)> start, std::function<bool()> cancel,
                                         BackgroundHooks::FetchCompletion completion) {
        RBSourceRefresh::shared().backgroundFetchFeedsBlock(
            std::move(start), [cancel](const RBRssPtr&) { return cancel && cancel(); },
            [completion](const std::optional<std::string>& title, std::int64_t code, std::int64_t items,
                         std::int64_t updated, std::uint64_t added) {
                if (completion)
                    completion(title.value_or(std::string()), code, items, updated, std::int64_t(added));
            });
    };
    hooks.cancelBackgroundFetch = [] { RBSourceRefresh::shared().cancelBackgroundFetch(); };
    hooks.forceCleanBackgroundFetch = [] { RBSourceRefresh::shared().forceCleanBackgroundFetch(); };
    background_ = std::move(hooks);
}

void FnRSSManager::startSourceManager() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto manager = RBSourceManager::mg();
        manager->connectUpdateEngine(QXAppSiteMg::initWithAppName("Zaraza Lunvex", "9999999", "app_rss"), nullptr);
        manager->readySourceFromDB();
        fn_rss_sources_detail::gStarted = true;
        fn_rss_sources_detail::applyFlags();
    });
}

void sourceManagerToForeground(bool foreground) {
    fn_rss_sources_detail::gBackground = !foreground;
    if (fn_rss_sources_detail::gStarted) fn_rss_sources_detail::applyFlags();
}

void sourceManagerWillExit() {
    fn_rss_sources_detail::gExit = true;
    if (fn_rss_sources_detail::gStarted) fn_rss_sources_detail::applyFlags();
}

}  // namespace lunvex::shell
