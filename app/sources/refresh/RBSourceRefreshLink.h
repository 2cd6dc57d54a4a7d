#pragma once
// Joins the refresh to the source manager: the refresh's start step runs in
// the manager's, and the application's background, foreground and exit
// events reach the host's flags, the timer and the background runs.
#include <memory>

#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBSourceManagerRefreshHost.h"
#include "app/sources/refresh/RBSourceRefresh.h"

namespace lunvex {

class RBSourceRefreshLink {
public:
    RBSourceRefreshLink(std::shared_ptr<RBSourceManager> manager, std::shared_ptr<RBSourceManagerRefreshHost> host,
                        std::shared_ptr<RBSourceRefresh> refresh);
    // Over the shared manager, host and refresh; joined to the manager's
    // start step on first use. Never destroyed.
    static RBSourceRefreshLink& shared();

    // The refresh's start step (settings observer, timer 5 s later) runs in
    // the manager's start step.
    void joinStartStep();
    void appDidEnterBackgroundOrForeground(bool foreground);
    // In this order: exiting marked, the timer stopped, the background runs
    // dropped and cancelled, the manager's downloads told, refreshing paused.
    void appWillExit();

    RBSourceRefresh& refresh() const { return *refresh_; }
    RBSourceManagerRefreshHost& host() const { return *host_; }

private:
    std::weak_ptr<RBSourceManager> manager_;
    std::shared_ptr<RBSourceManagerRefreshHost> host_;
    std::shared_ptr<RBSourceRefresh> refresh_;
};

}  // namespace lunvex
