#include "foundation/notification/NotificationCenter.h"

#include <algorithm>

#include "foundation/dispatch/DispatchQueue.h"

namespace pf {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers may still post while the process exits.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, const ObjectPtr& object,
                                                          std::shared_ptr<DispatchQueue> queue, Block block) {
    auto e = std::make_shared<Entry>();
    e->name = name;
    e->object = object.get();
    e->objectRef = object;
    e->queue = std::move(queue);
    e->block = std::move(block);
    std::lock_guard lk(mutex_);
    e->token = next_++;
    entries_.push_back(e);
    return e->token;
}

void NotificationCenter::removeObserver(Token token) {
    std::shared_ptr<Entry> removed;
    {
        std::lock_guard lk(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->token == token; });
        if (it == entries_.end()) return;
        removed = *it;
        entries_.erase(it);
    }
    removed->active = false;
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lk(mutex_);
        for (const auto& e : entries_) {
            if (!e->name.empty() && e->name != notification.name) continue;
            if (e->object && (e->object != notification.object.get() || e->objectRef.expired())) continue;
            targets.push_back(e);
        }
    }
    if (targets.empty()) return;
    auto shared = std::make_shared<const Notification>(notification);
    for (const auto& e : targets) {
        if (!e->active) continue;
        if (!e->queue) {
            e->block(*shared);
            continue;
        }
        e->queue->async([e, shared] {
            if (e->active) e->block(*shared);
        });
    }
}

void NotificationCenter::post(const std::string& name, const ObjectPtr& object, const Dictionary& userInfo) {
    post(Notification{name, object, userInfo});
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lk(mutex_);
    return entries_.size();
}

}  // namespace pf
