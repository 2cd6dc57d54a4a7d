#include "ui/MainThread.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace pf::ui {

bool onMainThreadOrPost(std::function<void()> f) {
    if (DispatchQueue::isMainThread()) return true;
    DispatchQueue::main()->async(std::move(f));
    return false;
}

}  // namespace pf::ui
