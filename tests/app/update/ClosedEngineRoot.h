#pragma once
// The update engine checks its site plug-in with the engine server as soon
// as it is made. A test that serves no engine server holds one of these
// first: the server is then a closed loopback port, so no test looks a name
// up or leaves the machine.
#include <string>

#include "app/site/plugins/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::update_test {

struct ClosedEngineRoot {
    bool owns = false;
    ClosedEngineRoot() {
        auto standard = pf::UserDefaults::standard();
        auto root = standard->stringForKey(kQXWebStationBaseServerKey);
        if (root && !root->empty()) return;  // the test serves its own
        standard->setObject(pf::Value(std::string("http://127.0.0.1:1/")), kQXWebStationBaseServerKey);
        owns = true;
    }
    ~ClosedEngineRoot() {
        if (owns) pf::UserDefaults::standard()->setObject(pf::Value(), kQXWebStationBaseServerKey);
    }
    ClosedEngineRoot(const ClosedEngineRoot&) = delete;
    ClosedEngineRoot& operator=(const ClosedEngineRoot&) = delete;
};

}  // namespace lunvex::update_test
