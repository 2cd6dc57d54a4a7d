#pragma once
// QXWebStation: the one endpoint of the application's web service. Only its
// engine root is needed here; the base server is a setting so that tests and
// self-hosted installs can point it elsewhere.
#include <string>

namespace lunvex {

inline constexpr const char* kQXWebStationBaseServerKey = "QXWebStationBaseServerURL";
inline constexpr const char* kQXWebStationDefaultBaseServer = "https://service.lunvex.invalid";

class QXWebStation {
public:
    static QXWebStation& Center();
    // The configured base server without a trailing "/".
    std::string baseServerURLString() const;
    // The base server with "rssappcommon" appended.
    std::string qxEnginRootFolderURL() const;
};

}  // namespace lunvex
