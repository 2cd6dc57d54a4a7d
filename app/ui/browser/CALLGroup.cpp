#include "app/ui/browser/CALLGroup.h"

namespace lunvex::browser {

CALLGroup::Groups CALLGroup::groups() const {
    std::lock_guard lock(mutex_);
    return groups_;
}

void CALLGroup::setGroups(Groups groups) {
    std::lock_guard lock(mutex_);
    groups_ = std::move(groups);
}

std::shared_ptr<CALLState> CALLGroup::add(const std::string& function) {
    std::lock_guard lock(mutex_);
    auto& state = groups_[function];
    if (!state) state = std::make_shared<CALLState>(function);
    return state;
}

std::shared_ptr<CALLState> CALLGroup::fn(const std::string& function) const {
    std::lock_guard lock(mutex_);
    auto it = groups_.find(function);
    return it == groups_.end() ? nullptr : it->second;
}

void CALLGroup::reset() {
    std::lock_guard lock(mutex_);
    for (auto& [name, state] : groups_) state->reset();
}

}  // namespace lunvex::browser
