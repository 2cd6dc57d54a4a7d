#include "app/ui/articles/rows/RBSectionLoadGate.h"

namespace lunvex::ui {

bool RBSectionLoadGate::headerWillDisplay(const RBListModelPtr& block) {
    if (!block || block->dataCount() != 0 || block->loading()) return false;
    {
        std::lock_guard lock(mutex_);
        if (options_ >= kMaxLoads) return false;
        ++options_;
    }
    std::weak_ptr<RBSectionLoadGate> weak = weak_from_this();
    block->asynRLoadListModelDataSource([weak](RBListModel&) {
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            --self->options_;
        }
    });
    return true;
}

long RBSectionLoadGate::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

}  // namespace lunvex::ui
