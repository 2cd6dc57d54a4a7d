#include "YWKit/QXUtils/QXSAFECount.h"

namespace yw {

QXSAFECount::QXSAFECount() : listLocker_(std::make_shared<QXLocker>()) {}

void QXSAFECount::locked(const pf::Block& block) {
    QXLockerPtr locker = listLocker();
    if (locker) locker->lock(block);
}

void QXSAFECount::inSyn(const std::function<void(std::int64_t)>& block) {
    locked([&] {
        if (block) block(total());
    });
}

std::int64_t QXSAFECount::value() {
    std::int64_t v = 0;
    locked([&] { v = total(); });
    return v;
}

void QXSAFECount::reset() {
    locked([&] { setTotal(0); });
}

void QXSAFECount::add() {
    locked([&] { setTotal(total() + 1); });
}

void QXSAFECount::del() {
    locked([&] { setTotal(total() - 1); });
}

bool QXSAFECount::origin() {
    bool zero = false;
    locked([&] { zero = total() == 0; });
    return zero;
}

QXLockerPtr QXSAFECount::listLocker() const {
    std::lock_guard lk(lockerMutex_);
    return listLocker_;
}

void QXSAFECount::setListLocker(QXLockerPtr locker) {
    std::lock_guard lk(lockerMutex_);
    listLocker_ = std::move(locker);
}

}  // namespace yw
