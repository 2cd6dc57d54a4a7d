#pragma once
// DUZNetworkState: what the plug-in centre needs to know of the network: the
// application's network check sets it up (this library links nothing that
// records the state). Without one set, the network counts as available.
// Thread-safe.
#include <memory>

namespace lunvex {

class DUZNetworkState {
public:
    virtual ~DUZNetworkState() = default;
    virtual bool netChecked() const = 0;
    virtual bool haveNet() const = 0;
    // Cellular data is switched off while no Wi-Fi is there.
    virtual bool netNoOpen() const = 0;

    static std::shared_ptr<DUZNetworkState> current();
    static void setCurrent(std::shared_ptr<DUZNetworkState> state);
    // The check ran, found no network, and nothing may be opened: no download should start.
    static bool isSwitchedOff();
};

}  // namespace lunvex
