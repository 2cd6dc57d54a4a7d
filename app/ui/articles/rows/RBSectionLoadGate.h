#pragma once
// RBSectionLoadGate: an aggregate list loads a member feed's first page only
// when the feed's header row is about to show, and never more than five such
// loads at once; a header shown while five run starts its load the next time
// it shows. The count is taken and given back under the gate's lock; loads
// answer on the main queue. Main thread.
#include <memory>
#include <mutex>

#include "app/ui/articles/model/RBListModel.h"

namespace lunvex::ui {

class RBSectionLoadGate : public std::enable_shared_from_this<RBSectionLoadGate> {
public:
    static constexpr long kMaxLoads = 5;
    static std::shared_ptr<RBSectionLoadGate> make() { return std::make_shared<RBSectionLoadGate>(); }

    // The header row of a block is about to show: starts the block's first
    // page when it has no articles and none loads; true when one started.
    bool headerWillDisplay(const RBListModelPtr& block);
    // Loads started here that have not answered yet.
    long options() const;

private:
    mutable std::mutex mutex_;
    long options_ = 0;
};

}  // namespace lunvex::ui
