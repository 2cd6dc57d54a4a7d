#include "app/sources/refresh/RBSourceRefreshLink.h"

namespace lunvex {

RBSourceRefreshLink::RBSourceRefreshLink(std::shared_ptr<RBSourceManager> manager,
                                         std::shared_ptr<RBSourceManagerRefreshHost> host,
                                         std::shared_ptr<RBSourceRefresh> refresh)
    : manager_(std::move(manager)), host_(std::move(host)), refresh_(std::move(refresh)) {}

RBSourceRefreshLink& RBSourceRefreshLink::shared() {
    static auto* link = [] {
        auto* l = new RBSourceRefreshLink(RBSourceManager::mg(), RBSourceManagerRefreshHost::shared(),
                                          RBSourceRefresh::shared().shared_from_this());
        l->joinStartStep();
        return l;
    }();
    return *link;
}

void RBSourceRefreshLink::joinStartStep() {
    auto manager = manager_.lock();
    if (!manager) return;
    std::weak_ptr<RBSourceRefresh> weak = refresh_;
    manager->addStartStepHandler([weak] {
        if (auto refresh = weak.lock()) refresh->startStep();
    });
}

void RBSourceRefreshLink::appDidEnterBackgroundOrForeground(bool foreground) {
    host_->setAppInBackground(!foreground);
}

void RBSourceRefreshLink::appWillExit() {
    host_->setAppWillExit(true);
    refresh_->appWillExit();
    if (auto manager = manager_.lock()) manager->setApplicationExiting(true);
    host_->setPauseFetchTask(true);
}

}  // namespace lunvex
