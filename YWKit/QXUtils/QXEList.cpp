#include "YWKit/QXUtils/QXEList.h"

namespace yw {

QXEList::QXEList() : array_(std::make_shared<pf::Array>()) {}

void QXEList::inSyn(const std::function<void(pf::Array&)>& block) {
    QXSynQueueLockerPtr locker = listLocker();
    if (!locker) return;
    locker->Queue()->barrierSync([&] {
        if (block) block(*array_);
    });
}

void QXEList::inASyn(std::function<void(pf::Array&)> block) {
    QXSynQueueLockerPtr locker = listLocker();
    if (!locker) return;
    std::weak_ptr<pf::Array> weak = array_;
    locker->Queue()->barrierAsync([weak, block = std::move(block)] {
        auto array = weak.lock();
        if (array && block) block(*array);
    });
}

std::size_t QXEList::count() {
    std::size_t n = 0;
    inSyn([&](pf::Array& a) { n = a.size(); });
    return n;
}

QXSynQueueLockerPtr QXEList::listLocker() {
    std::lock_guard lk(lockerMutex_);
    if (!listLocker_) listLocker_ = std::make_shared<QXSynQueueLocker>();
    return listLocker_;
}

void QXEList::setListLocker(QXSynQueueLockerPtr locker) {
    std::lock_guard lk(lockerMutex_);
    listLocker_ = std::move(locker);
}

}  // namespace yw
