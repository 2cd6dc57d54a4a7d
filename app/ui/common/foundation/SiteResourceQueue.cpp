#include "app/ui/common/foundation/SiteResourceQueue.h"

#include <atomic>
#include <mutex>

namespace lunvex {

namespace site_resource_queue_detail {
std::once_flag once;
std::atomic<bool> made{false};
pf::DispatchQueuePtr* queue = nullptr;  // never released
}  // namespace site_resource_queue_detail

pf::DispatchQueuePtr siteResourceLoadQueue() {
    namespace d = site_resource_queue_detail;
    std::call_once(d::once, [] {
        d::queue = new pf::DispatchQueuePtr(pf::DispatchQueue::createConcurrent("com.dravon.site.plug.resource.load"));
        d::made.store(true);
    });
    return *d::queue;
}

void runBlockOnSiteResourceQueueSync(const std::function<void()>& block) {
    if (!block) return;
    auto queue = siteResourceLoadQueue();
    if (queue->isCurrent()) {
        // A concurrent queue never waits for its own running blocks.
        block();
        return;
    }
    queue->sync(block);
}

void runBlockOnSiteResourceQueueAsync(std::function<void()> block) {
    if (!block) return;
    siteResourceLoadQueue()->async(std::move(block));
}

bool siteResourceLoadQueueExists() { return site_resource_queue_detail::made.load(); }

}  // namespace lunvex
