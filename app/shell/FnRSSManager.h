#pragma once
// The feed-reader application function: loads the news database for the
// first window off the main thread and answers the List menu's commands.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/shell/AppFnProtocol.h"
#include "app/shell/FnRSSManagerScheme.h"

namespace lunvex::shell {

class FnRSSManager : public AppFnProtocol {
public:
    // The source manager's home refresh: answers whether a refresh started and
    // calls done on the main queue when it ends (or, when refused, 2 s later).
    using HomeRefresh = std::function<bool(std::function<void()> done)>;

    // The source manager's background refresh and cleaning, as plain hooks
    // (unset hooks: the refresh reports state -2, nothing is cleaned).
    struct BackgroundHooks {
        using FetchCompletion = std::function<void(const std::string& lastTitle, std::int64_t state, std::int64_t total,
                                                   std::int64_t updated, std::int64_t added)>;
        // backgroundFetchFeedsBlock(start, cancel, completion)
        std::function<void(std::function<void(bool started)> start, std::function<bool()> cancel,
                           FetchCompletion completion)>
            backgroundFetchFeedsBlock;
        std::function<void()> cancelBackgroundFetch;
        std::function<void()> forceCleanBackgroundFetch;
        // Seconds since 1970 of the last cleaning.
        std::function<std::optional<double>()> lastCleanArticleDate;
        std::function<void(double beforeSecondsSince1970)> synCleanArticleBeforeDate;
    };

    FnRSSManager();
    // The program's function: once the news database is open (off the main
    // thread) the source manager is made and loads its sources, and from
    // then on the home refresh, the background refresh and the background,
    // foreground and exit events go to it and its refresh.
    void useSourceManager();
    bool sourceManagerReady() const { return sourcesReady_.load(); }
    void setHomeRefresh(HomeRefresh refresh) { homeRefresh_ = std::move(refresh); }
    void setBackgroundHooks(BackgroundHooks hooks) { background_ = std::move(hooks); }
    const BackgroundHooks& backgroundHooks() const { return background_; }

    void APP_WILL_LAUNCH(const pf::Dictionary&) override {}
    void APP_DID_LAUNCH(const pf::Dictionary&) override;
    void APP_TO_BACKGROUND() override;
    void APP_TO_FOREGROUND() override;
    void APP_TO_TERMINATE() override;
    void readyDataOnWindow(std::function<void()> begin, ReadyFinished finished) override;
    bool reMenuActionHandle(const pf::Value& propertyList) override;
    bool RegisterBackgroundTask(const std::string& identifier, QXAppBgTaskManager& manager) override;
    // An OPML, XML or Markdown file opens its own screen; other files are refused.
    bool openDocFileUrl(const pf::URL& url) override;
    bool openAppInBoxDocFileUrl(const pf::URL& url) override { return openDocFileUrl(url); }
    // The application URLs: the decision of FnRSSManagerScheme, acted on
    // through the router; YES only for "shortcut".
    const std::vector<std::string>* APPSCHEMEList() const override;
    bool window(Gtk::ApplicationWindow* window, const std::string& scheme, const std::string& host,
                const pf::Dictionary& query, const pf::Dictionary& options) override;
    // A quick action: the pasteboard is read (asynchronously) when the item
    // brings no URL or asks for a search; always answers NO and completes with NO.
    bool window(Gtk::ApplicationWindow* window, const ShortcutItem& item, const ShortcutCompletion& completion) override;
    // The desktop's links open in the application's own browser; always YES.
    bool openDeskLinkCallBack(const pf::URL& url) override;
    // What a decision does (the quick actions take the same road).
    static void perform(const FnRSSSchemeAction& action);

    // The background refresh bridge: (nothing new, finished).
    void performFetch(std::function<bool()> cancel, std::function<void(bool noData, bool finished)> completion);
    // The cleaning run: 1 off, 2 cleaned within 7 days, 0 started.
    void performCleanCacheInBackgroundTask(std::function<void(std::int64_t code)> completion);

private:
    // Makes the source manager and joins its refresh (off the main thread).
    void connectSourceManager();
    enum class SourcesEvent { Background, Foreground, Exit };
    // Passes an application event on once the source manager is there.
    void sourcesAppEvent(SourcesEvent event);
    std::atomic<bool> useSources_{false}, sourcesReady_{false};
    HomeRefresh homeRefresh_;
    BackgroundHooks background_;
};

}  // namespace lunvex::shell
