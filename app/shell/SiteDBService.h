#pragma once
// Gives the site database the web station's endpoints. The endpoints are read
// from the station at every check, so a later change of base server counts.
// Threads: startSiteDBService opens the database: call it on a worker, never
// on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "app/site/sitedb/QXEgConfigure.h"

namespace lunvex::shell {

class QXWebStation;

using StationGetter = std::function<std::shared_ptr<QXWebStation>()>;

// The version and archive addresses of the station (empty without a station).
QXEgConfigure::Service siteDBServiceFromStation(const std::shared_ptr<QXWebStation>& station,
                                                const std::string& trustedCertificatesFile = {});

// Points the database at the station, answers the return to the foreground
// with a background check and starts the first one.
void startSiteDBService(QXEgConfigure& configure, StationGetter station,
                        const std::string& trustedCertificatesFile = {});

}  // namespace lunvex::shell
