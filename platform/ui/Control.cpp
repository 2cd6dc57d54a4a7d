#include "ui/Control.h"

namespace pf::ui {

void Control::sendActions(std::uint32_t events) {
    if (!enabled_) return;
    auto keep = shared_from_this();
    auto actions = actions_;  // an action may add or remove actions
    for (auto& e : actions) {
        if (e.events & events) e.action(*this);
    }
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    notifyPeer(ViewChange::Interaction);
}

}  // namespace pf::ui
