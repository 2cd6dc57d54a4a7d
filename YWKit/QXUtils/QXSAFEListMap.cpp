#include "YWKit/QXUtils/QXSAFEListMap.h"

namespace yw {

QXSAFEListMap::QXSAFEListMap()
    : listLocker_(std::make_shared<QXSynQueueLocker>()), state_(std::make_shared<State>()) {}

void QXSAFEListMap::inSyn(const Block& block) {
    if (!listLocker_) return;
    listLocker_->Queue()->barrierSync([&] {
        if (block) block(state_->map, state_->array);
    });
}

void QXSAFEListMap::inASyn(Block block) {
    if (!listLocker_) return;
    std::weak_ptr<State> weak = state_;
    listLocker_->Queue()->barrierAsync([weak, block = std::move(block)] {
        auto state = weak.lock();
        if (state && block) block(state->map, state->array);
    });
}

}  // namespace yw
