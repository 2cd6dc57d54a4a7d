#pragma once
// QXEOfflineSource: what the offline work reads of one feed: its ids, its
// offline style and the request parameters built from it. A plain value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/feeds/model/QXEItOfflineStyle.h"
#include "app/offline/scripts/QXEItOfflineScript.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

// The request parameters of an offline page download.
struct QXEOfflineParam {
    pf::Dictionary header;                             // header fields ("User-Agent", ...)
    std::optional<double> timeout;                     // seconds; used when above 5
    std::optional<QXEItOfflineScript> offlineScript;   // runs instead of the general extractor
    std::optional<bool> contentExtract;
};

struct QXEOfflineSource {
    std::int64_t rid = 0;
    std::optional<std::int64_t> cateid;
    std::optional<std::int64_t> gid;
    bool subscribed = true;
    bool cellularAllowed = true;
    QXEItOfflineStyle style;
    // The agent text of the style's agent index (from the settings' list).
    std::optional<std::string> userAgent;

    // The parameters: the agent header when there is one; the style's
    // script only when offline content is on, the style enables it and the
    // script can run.
    QXEOfflineParam olParam(bool offlineContentOn) const;
};

using QXEOfflineSourcePtr = std::shared_ptr<const QXEOfflineSource>;

}  // namespace lunvex
