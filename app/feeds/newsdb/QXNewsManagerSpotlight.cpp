// The search index: removal of one article by a feed key the caller formed.
// The index work runs on the background queue, never inside a database block.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/newsdb/QXNewsSpotlight.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

void QXNewsManager::_removeModelNidToSpotlight(const OptInt& nid, const OptText& feedKey) {
    auto s = spotlight_;
    auto id = QXNewsSpotlight::itemId(nid);
    if (!s || !s->isAvailable() || !id || !feedKey || feedKey->empty()) return;
    pf::DispatchQueue::global(pf::QoS::Background)->async([s, k = *feedKey, i = *id] { s->removeItem(k, i); });
}

}  // namespace lunvex
