#include "app/group/MRCDNotificationCenter.h"

#include <algorithm>

namespace lunvex::group {

MRCDNotificationCenter& MRCDNotificationCenter::defaultCenter() {
    // Never destroyed: saves may post from worker threads while the process exits.
    static auto* center = new MRCDNotificationCenter;
    return *center;
}

void MRCDNotificationCenter::registEntityChange(const std::string& entityClass, const std::shared_ptr<pf::Object>& observer,
                                                Selector sel) {
    if (!observer || !sel) return;
    std::lock_guard lock(mutex_);
    auto& entries = table_[entityClass];
    for (auto& e : entries) {
        if (e.key == observer.get() && !e.observer.expired()) {
            e.sel = std::move(sel);
            return;
        }
    }
    entries.push_back({observer.get(), observer, std::move(sel)});
}

void MRCDNotificationCenter::unregistEntityChange(const std::string& entityClass, const pf::Object* observer) {
    std::lock_guard lock(mutex_);
    auto it = table_.find(entityClass);
    if (it == table_.end()) return;
    auto& entries = it->second;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == observer; }),
                  entries.end());
}

void MRCDNotificationCenter::notificateWithEntityClass(const std::string& entityClass) {
    std::vector<std::pair<std::shared_ptr<pf::Object>, Selector>> calls;
    {
        std::lock_guard lock(mutex_);
        auto it = table_.find(entityClass);
        if (it == table_.end()) return;
        auto& entries = it->second;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.observer.expired(); }),
                      entries.end());
        for (const auto& e : entries)
            if (auto o = e.observer.lock()) calls.emplace_back(std::move(o), e.sel);
    }
    // Outside the lock: an observer may register or post itself.
    for (auto& [observer, sel] : calls) postObeserver(*observer, sel);
}

void MRCDNotificationCenter::postObeserver(pf::Object& observer, const Selector& sel) {
    if (sel) sel(observer);
}

}  // namespace lunvex::group
