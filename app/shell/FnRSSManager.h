#pragma once
// The feed-reader application function: loads the news database for the
// first window off the main thread and answers the List menu's commands.
#include <functional>

#include "app/shell/AppFnProtocol.h"

namespace lunvex::shell {

class FnRSSManager : public AppFnProtocol {
public:
    // The source manager's home refresh: answers whether a refresh started and
    // calls done on the main queue when it ends (or, when refused, 2 s later).
    using HomeRefresh = std::function<bool(std::function<void()> done)>;

    FnRSSManager();
    void setHomeRefresh(HomeRefresh refresh) { homeRefresh_ = std::move(refresh); }

    void APP_WILL_LAUNCH(const pf::Dictionary&) override {}
    void APP_DID_LAUNCH(const pf::Dictionary&) override {}
    void APP_TO_BACKGROUND() override {}
    void APP_TO_FOREGROUND() override {}
    void APP_TO_TERMINATE() override {}
    void readyDataOnWindow(std::function<void()> begin, ReadyFinished finished) override;
    bool reMenuActionHandle(const pf::Value& propertyList) override;

private:
    HomeRefresh homeRefresh_;
};

}  // namespace lunvex::shell
