#include "YWKit/Network/Client/Progress.h"

namespace yw {

std::int64_t Progress::totalUnitCount() const {
    std::lock_guard lk(mutex_);
    return total_;
}

std::int64_t Progress::completedUnitCount() const {
    std::lock_guard lk(mutex_);
    return completed_;
}

void Progress::setTotalUnitCount(std::int64_t total) {
    std::lock_guard lk(mutex_);
    total_ = total;
}

void Progress::setCompletedUnitCount(std::int64_t completed) {
    std::lock_guard lk(mutex_);
    completed_ = completed;
}

double Progress::fractionCompleted() const {
    std::lock_guard lk(mutex_);
    if (total_ <= 0) return 0.0;
    return static_cast<double>(completed_) / static_cast<double>(total_);
}

pf::Dictionary Progress::userInfo() const {
    std::lock_guard lk(mutex_);
    return userInfo_;
}

void Progress::setUserInfoObject(const pf::Value& value, const std::string& key) {
    std::lock_guard lk(mutex_);
    if (value.isNull()) userInfo_.remove(key);
    else userInfo_.set(key, value);
}

pf::Value Progress::userInfoObject(const std::string& key) const {
    std::lock_guard lk(mutex_);
    return userInfo_.get(key);
}

}  // namespace yw
