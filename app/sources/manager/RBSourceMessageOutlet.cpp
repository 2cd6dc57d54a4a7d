#include "app/sources/manager/RBSourceMessageOutlet.h"

#include <mutex>

namespace lunvex {

namespace source_message_outlet_detail {
std::mutex& outletMutex() {
    static auto* m = new std::mutex;  // never destroyed: reached at exit
    return *m;
}
std::shared_ptr<RBSourceMessageOutlet>& outletSlot() {
    static auto* slot = new std::shared_ptr<RBSourceMessageOutlet>;
    return *slot;
}
}  // namespace source_message_outlet_detail

void setSourceMessageOutlet(std::shared_ptr<RBSourceMessageOutlet> outlet) {
    using namespace source_message_outlet_detail;
    std::lock_guard lock(outletMutex());
    outletSlot() = std::move(outlet);
}

std::shared_ptr<RBSourceMessageOutlet> sourceMessageOutlet() {
    using namespace source_message_outlet_detail;
    std::lock_guard lock(outletMutex());
    return outletSlot();
}

}  // namespace lunvex
