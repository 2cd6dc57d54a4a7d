#pragma once
// DUZServerPlugFetch: the server stage's fetch through the centre's download
// front: 45 s, redirects followed only while they stay below the engine root,
// answers larger than the stage's limit dropped before and after they arrive.
#include "app/site/plugins/QXSiteXMLInfo.h"

namespace lunvex {

class DUZServerPlugFetch {
public:
    static constexpr double kTimeoutSeconds = 45;
    static QXSiteXMLInfo::ServerFetch centerFetch();
};

}  // namespace lunvex
