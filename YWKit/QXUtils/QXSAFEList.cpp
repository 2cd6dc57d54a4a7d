#include "YWKit/QXUtils/QXSAFEList.h"

namespace yw {

QXSAFEList::QXSAFEList() : listLocker_(std::make_shared<QXLocker>()) {}

void QXSAFEList::inSyn(const std::function<void(pf::Array&)>& block) {
    QXLockerPtr locker = listLocker();
    if (!locker) return;
    locker->lock([&] {
        if (block) block(array());
    });
}

std::size_t QXSAFEList::count() {
    std::size_t n = 0;
    inSyn([&](pf::Array& a) { n = a.size(); });
    return n;
}

QXLockerPtr QXSAFEList::listLocker() const {
    std::lock_guard lk(lockerMutex_);
    return listLocker_;
}

void QXSAFEList::setListLocker(QXLockerPtr locker) {
    std::lock_guard lk(lockerMutex_);
    listLocker_ = std::move(locker);
}

}  // namespace yw
