#pragma once
// RBMgStyles: the manager-wide style record kept in the key-value table under
// "_m_g_a_styles_": the ids of the source and aggregate last opened and of the
// one last updated, and a short queue of recently added articles that the
// widget takes its rows from.
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEItStyles.h"
#include "app/feeds/model/QXEModel.h"
#include "foundation/value/Date.h"

namespace lunvex {

class QXNewsManager;
class RBMgStyles;
using RBMgStylesPtr = std::shared_ptr<RBMgStyles>;

class RBMgStyles : public QXEItStyles {
public:
    static constexpr const char* kStoreKey = "_m_g_a_styles_";
    std::string className() const override { return "RBMgStyles"; }

    // The stored record of the manager, or a new empty one.
    static RBMgStylesPtr DBInit(const std::shared_ptr<QXNewsManager>& manager);
    explicit RBMgStyles(std::shared_ptr<QXNewsManager> manager) : manager_(std::move(manager)) {}

    void subUpdateDictionary(const pf::Dictionary& d) override;
    pf::Dictionary willStyles() const override;

    const OptText& lastSessionId() const { return lastSessionId_; }
    const OptText& lastSessionAggId() const { return lastSessionAggId_; }
    const OptText& lastUpdatedId() const { return lastUpdatedId_; }
    void setLastSessionId(const OptText& id);
    void setLastSessionAggId(const OptText& id);
    void setLastUpdatedId(const OptText& id);
    std::int64_t lchanged() const;
    void setLchanged(std::int64_t value);
    void updateToTodayWidget();

    void pushToAddedQueue(const std::vector<QXEModelPtr>& models);
    std::vector<QXEModelPtr> popFromAddedQueue(std::int64_t n);
    std::vector<QXEModelPtr> popDefault() { return popFromAddedQueue(6); }
    void popAddedQueue();
    void updateModesToTodayWidget();
    std::size_t queueCount() const;
    std::int64_t queueChanged() const;
    // The time of the last push (tests move it back).
    void setQueueLastChangedDate(pf::Date d);
    void cleanCache();
    // Writes the record when its text changed since the last write.
    void saveToDB() override;

private:
    std::vector<QXEModelPtr> popLocked(std::int64_t n);
    std::shared_ptr<QXNewsManager> manager_;
    OptText lastSessionId_, lastSessionAggId_, lastUpdatedId_;
    mutable std::recursive_mutex monitor_;  // serialises the change counter
    mutable std::recursive_mutex locker_;
    std::int64_t lchanged_ = 0;
    std::vector<QXEModelPtr> lastAddedModesList_;
    std::int64_t queueChanged_ = 0;
    pf::Date queueLastChangedDate_{};
};

}  // namespace lunvex
