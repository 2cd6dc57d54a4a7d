#include "app/site/plugins/DUZNetworkState.h"

#include <mutex>

namespace lunvex {

namespace {
namespace network_state_detail {

struct Holder {
    std::mutex mutex;
    std::shared_ptr<DUZNetworkState> state;
};

Holder& holder() {
    static auto* made = new Holder;
    return *made;
}

}  // namespace network_state_detail
}  // namespace

using namespace network_state_detail;

std::shared_ptr<DUZNetworkState> DUZNetworkState::current() {
    std::lock_guard lock(holder().mutex);
    return holder().state;
}

void DUZNetworkState::setCurrent(std::shared_ptr<DUZNetworkState> state) {
    std::lock_guard lock(holder().mutex);
    holder().state = std::move(state);
}

bool DUZNetworkState::isSwitchedOff() {
    auto state = current();
    return state && state->netChecked() && !state->haveNet() && state->netNoOpen();
}

}  // namespace lunvex
