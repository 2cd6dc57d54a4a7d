#pragma once
// The process-wide concurrent queue "com.dravon.site.plug.resource.load" for
// loading site plug-in resources, made on first use (also under concurrent
// first calls), and two ways to run a block on it.
#include <functional>

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

pf::DispatchQueuePtr siteResourceLoadQueue();
// Runs the block on the queue and waits for it; a missing block is ignored.
void runBlockOnSiteResourceQueueSync(const std::function<void()>& block);
// Queues the block and returns at once; a missing block is ignored.
void runBlockOnSiteResourceQueueAsync(std::function<void()> block);
// Whether the queue has been made yet (for tests).
bool siteResourceLoadQueueExists();

}  // namespace lunvex
