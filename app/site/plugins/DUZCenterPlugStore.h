#pragma once
// DUZCenterPlugStore: the plug store over the centre's plugs cache: the
// archived descriptor under its cache key, the raw rule data as installed
// under its data cache key.
#include <memory>
#include <optional>
#include <string>

#include "app/site/plugins/QXSiteXMLInfo.h"

namespace lunvex {

class DUZCenterPlugStore : public DUZPlugStore, public std::enable_shared_from_this<DUZCenterPlugStore> {
public:
    static std::shared_ptr<DUZCenterPlugStore> shared();

    bool siteXMLInfoDataExistCache(const QXSiteXMLInfo& info) override;
    // Empty data removes the entry.
    bool setDataToCache(const pf::Data& data, const QXSiteXMLInfo& info) override;
    void saveSiteXMLInfoToCache(const QXSiteXMLInfo& info) override;
    void siteXMLInfoDataValid(const QXSiteXMLInfo& info, bool syn, DataBlock block) override;

    // The stored descriptor of a cache name, bound to this store; null when none.
    std::shared_ptr<QXSiteXMLInfo> loadSiteXMLInfoFromCacheName(const std::optional<std::string>& cacheName);
    bool siteXMLInfoObjExistCache(const QXSiteXMLInfo& info);
    void removeSitePlug(const QXSiteXMLInfo& info, bool all);

private:
    DUZCenterPlugStore();
};

}  // namespace lunvex
