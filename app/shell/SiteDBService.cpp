#include "app/shell/SiteDBService.h"

#include "app/shell/AppBaseDelegate.h"
#include "app/shell/station/QXWebStation.h"

namespace lunvex::shell {

QXEgConfigure::Service siteDBServiceFromStation(const std::shared_ptr<QXWebStation>& station,
                                                const std::string& trustedCertificatesFile) {
    QXEgConfigure::Service service;
    if (!station) return service;
    service.versionURL = station->rssSiteDBVersionURL();
    service.zipURL = station->rssSiteDBZipURL();
    service.trustedCertificatesFile = trustedCertificatesFile;
    return service;
}

void startSiteDBService(QXEgConfigure& configure, StationGetter station, const std::string& trustedCertificatesFile) {
    configure.setServiceProvider([station = std::move(station), trustedCertificatesFile] {
        return siteDBServiceFromStation(station ? station() : nullptr, trustedCertificatesFile);
    });
    configure.observeForeground(kAppFromBackgroundToActiveNotification);
    configure.backgroundCheck();
}

}  // namespace lunvex::shell
