#include "app/group/MRCDStack.h"

#include <mutex>

namespace lunvex::group::MRCDStack {

namespace {

struct State {
    std::mutex mutex;
    MRCDContextPtr context;
};

// Never destroyed: records may still be saved by worker threads at exit.
State& state() {
    static State* s = new State;
    return *s;
}

}  // namespace

MRCDContextPtr defaultContext() {
    std::lock_guard lock(state().mutex);
    return state().context;
}

MRCDContextPtr openDefaultStore(const std::string& path, MRCDModelPtr model, pf::ErrorOut error) {
    std::lock_guard lock(state().mutex);
    if (!state().context) state().context = MRCDContext::open(path, std::move(model), error);
    return state().context;
}

void resetDefaultStoreForTesting() {
    std::lock_guard lock(state().mutex);
    state().context.reset();
}

}  // namespace lunvex::group::MRCDStack
