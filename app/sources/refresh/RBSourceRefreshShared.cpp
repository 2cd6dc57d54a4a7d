// The process-wide refresh objects over the shared source manager.
#include "app/sources/refresh/RBSourceManagerRefreshHost.h"
#include "app/sources/refresh/RBSourceRefresh.h"

namespace lunvex {

const std::shared_ptr<RBSourceManagerRefreshHost>& RBSourceManagerRefreshHost::shared() {
    static auto* host = new std::shared_ptr<RBSourceManagerRefreshHost>(
        std::make_shared<RBSourceManagerRefreshHost>(RBSourceManager::mg()));
    return *host;
}

RBSourceRefresh& RBSourceRefresh::shared() {
    static auto* refresh = new std::shared_ptr<RBSourceRefresh>(create(RBSourceManagerRefreshHost::shared()));
    return **refresh;
}

}  // namespace lunvex
