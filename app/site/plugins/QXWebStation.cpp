#include "app/site/plugins/QXWebStation.h"

#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

QXWebStation& QXWebStation::Center() {
    static QXWebStation station;
    return station;
}

std::string QXWebStation::baseServerURLString() const {
    auto v = pf::UserDefaults::standard()->stringForKey(kQXWebStationBaseServerKey);
    std::string base = v && !v->empty() ? *v : std::string(kQXWebStationDefaultBaseServer);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string QXWebStation::qxEnginRootFolderURL() const { return baseServerURLString() + "/rssappcommon"; }

}  // namespace lunvex
