#pragma once
// yw::Progress: byte counts of one transfer direction of a task, with a
// user-info dictionary (the session layer keeps its throughput sample there).
// Thread-safe: the session writes it on its delegate queue, readers may be anywhere.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/value/Value.h"

namespace yw {

// User-info keys of a progress object.
inline constexpr const char* kProgressFileCompletedCountKey = "NSProgressFileCompletedCountKey";
inline constexpr const char* kProgressEstimatedTimeRemainingKey = "NSProgressEstimatedTimeRemainingKey";
inline constexpr const char* kProgressThroughputKey = "NSProgressThroughputKey";

class Progress {
public:
    static std::shared_ptr<Progress> create() { return std::make_shared<Progress>(); }

    std::int64_t totalUnitCount() const;
    std::int64_t completedUnitCount() const;
    void setTotalUnitCount(std::int64_t total);
    void setCompletedUnitCount(std::int64_t completed);
    // completed / total, 0 when the total is unknown (0 or less); not clamped.
    double fractionCompleted() const;

    pf::Dictionary userInfo() const;
    // A null value removes the key.
    void setUserInfoObject(const pf::Value& value, const std::string& key);
    pf::Value userInfoObject(const std::string& key) const;

private:
    mutable std::mutex mutex_;
    std::int64_t total_ = 0;
    std::int64_t completed_ = 0;
    pf::Dictionary userInfo_;
};
using ProgressPtr = std::shared_ptr<Progress>;

}  // namespace yw
