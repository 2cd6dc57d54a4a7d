#include "ui/MainThread.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace pf::ui {

bool isMainThread() { return DispatchQueue::isMainThread(); }

void postToMain(std::function<void()> f) { DispatchQueue::main()->async(std::move(f)); }

}  // namespace pf::ui
