#include "YWKit/QXUtils/QXSafeBool.h"

namespace yw {

bool QXSafeBool::value() {
    inLock_.wait();
    bool v = lkvalue();
    inLock_.signal();
    return v;
}

void QXSafeBool::setValue(bool value) {
    inLock_.wait();
    if (lkvalue() == value) {
        inLock_.signal();
        return;
    }
    setLkvalue(value);
    inLock_.signal();
    if (ChangedBlock block = valueChangedBlock()) block(*this, value);
}

QXSafeBool::ChangedBlock QXSafeBool::valueChangedBlock() const {
    std::lock_guard lk(blockMutex_);
    return valueChangedBlock_;
}

void QXSafeBool::setValueChangedBlock(ChangedBlock block) {
    std::lock_guard lk(blockMutex_);
    valueChangedBlock_ = std::move(block);
}

}  // namespace yw
