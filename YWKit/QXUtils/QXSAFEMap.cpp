#include "YWKit/QXUtils/QXSAFEMap.h"

namespace yw {

QXSAFEMap::QXSAFEMap() : maplocker_(std::make_shared<QXLocker>()) {}

void QXSAFEMap::locked(const pf::Block& block) {
    QXLockerPtr locker = maplocker();
    if (locker) locker->lock(block);
}

void QXSAFEMap::inSyn(const std::function<void(pf::Dictionary&)>& block) {
    locked([&] {
        if (block) block(map());
    });
}

std::size_t QXSAFEMap::count() {
    std::size_t n = 0;
    inSyn([&](pf::Dictionary& m) { n = m.size(); });
    return n;
}

QXLockerPtr QXSAFEMap::maplocker() const {
    std::lock_guard lk(lockerMutex_);
    return maplocker_;
}

void QXSAFEMap::setMaplocker(QXLockerPtr locker) {
    std::lock_guard lk(lockerMutex_);
    maplocker_ = std::move(locker);
}

}  // namespace yw
