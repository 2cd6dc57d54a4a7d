#include "app/shell/SiteNetworkState.h"

#include <memory>

#include "app/site/plugins/DUZNetworkState.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "foundation/object/Object.h"

namespace lunvex {

namespace {
namespace site_network_state_detail {

// The recorded check is the same for every asker: one plain object stands in.
class RecordedNetworkState : public DUZNetworkState {
public:
    bool netChecked() const override { return qx_NetChecked(asker_); }
    bool haveNet() const override { return qx_haveNet(asker_); }
    bool netNoOpen() const override { return qx_NetNoOpen(asker_); }

private:
    pf::Object asker_;
};

}  // namespace site_network_state_detail
}  // namespace

void installSiteNetworkState() {
    DUZNetworkState::setCurrent(std::make_shared<site_network_state_detail::RecordedNetworkState>());
}

}  // namespace lunvex
