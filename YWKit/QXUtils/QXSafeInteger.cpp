#include "YWKit/QXUtils/QXSafeInteger.h"

namespace yw {

QXSafeIntegerPtr QXSafeInteger::initWithUndefine() { return std::make_shared<QXSafeInteger>(kUndefine); }

std::int64_t QXSafeInteger::value() {
    inLock_.wait();
    std::int64_t v = lkvalue();
    inLock_.signal();
    return v;
}

void QXSafeInteger::setValue(std::int64_t value) {
    inLock_.wait();
    if (lkvalue() == value) {
        inLock_.signal();
        return;
    }
    setLkvalue(value);
    inLock_.signal();
    if (ChangedBlock block = valueChangedBlock()) block(*this, value);
}

QXSafeInteger::ChangedBlock QXSafeInteger::valueChangedBlock() const {
    std::lock_guard lk(blockMutex_);
    return valueChangedBlock_;
}

void QXSafeInteger::setValueChangedBlock(ChangedBlock block) {
    std::lock_guard lk(blockMutex_);
    valueChangedBlock_ = std::move(block);
}

}  // namespace yw
