#pragma once
// The feed-reader application function: loads the news database for the
// first window off the main thread and answers the List menu's commands.
#include <cstdint>
#include <functional>
#include <optional>

#include "app/shell/AppFnProtocol.h"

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
    // The program's function: the home refresh and the background hooks go
    // to the shared source manager's refresh, and the first window's data
    // step also starts the source manager and its update engine.
    void connectSourceManager();
    bool sourceManagerConnected() const { return sourcesConnected_; }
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

    // The background refresh bridge: (nothing new, finished).
    void performFetch(std::function<bool()> cancel, std::function<void(bool noData, bool finished)> completion);
    // The cleaning run: 1 off, 2 cleaned within 7 days, 0 started.
    void performCleanCacheInBackgroundTask(std::function<void(std::int64_t code)> completion);

private:
    // Off the main thread, once per process: the source manager over the
    // news database, its update engine, and its load from the database.
    static void startSourceManager();

    HomeRefresh homeRefresh_;
    bool sourcesConnected_ = false;
    BackgroundHooks background_;
};

}  // namespace lunvex::shell
