#pragma once
// DUZCenter: the few services of the plug-in centre that requests read: the
// signature setting, the device kind, the simulation history and the upload
// folder with the files the user picked in this session.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/value/Value.h"

#include "foundation/error/Error.h"

namespace lunvex {

class DUZCache;
class DUZSitePlugProtocol;
class DUZSiteOnlyPlugProtocol;
class QXEObject;
class QXSite;
class QXSiteXMLInfo;
class SiteItem;
class QXEStorage;
class QXESuperGlobalVariables;

inline constexpr const char* kQXNameSpaceListChangedNotification = "msg__QXNameSpaceListChangedNotification__";

inline constexpr const char* kDUZUploadErrorDomain = "DUZRequestUploadDomain";

class DUZCenter {
public:
    static DUZCenter& shared();
    static DUZCenter& Center() { return shared(); }

    // ---- caches (opened on first use, so no SQLite runs when the centre is made)
    // Plug descriptors and rule data: disk only, values above 204,800 bytes in files.
    std::shared_ptr<DUZCache> plugsCache();
    // Per-site data: memory and disk, keeps 943,718,400 bytes of the volume free.
    std::shared_ptr<DUZCache> plugsDataCache();
    // Name spaces, run-global and storage objects: memory and disk.
    std::shared_ptr<DUZCache> engineConfigCache();
    static std::string plugsFolderPath();
    static std::string plugsDataFolderPath();
    static std::string engineConfigCacheFolderPath();
    // Forgets the opened caches (tests point LUNVEX_HOME elsewhere between cases).
    void resetCachesForTesting();

    static std::string plugCacheKeyFrom(const std::string& dataName, const std::string& siteId);
    bool savePlugCacheData(const pf::Value& value, const std::string& dataName, const std::string& siteId);
    pf::Value plugCacheData(const std::string& dataName, const std::string& siteId);
    std::optional<pf::Array> plugCacheArrayData(const std::string& dataName, const std::string& siteId);
    std::optional<pf::Value> plugCacheNumber(const std::string& dataName, const std::string& siteId);
    std::optional<pf::Data> plugCacheNSData(const std::string& dataName, const std::string& siteId);
    void removePlugCacheFromPrefix(const std::string& siteId);
    void plugsDataCache_setObject(const pf::Value& value, const std::string& key);
    pf::Value plugsCache_objectForKey(const std::string& key);
    void plugsDataCache_setMMObject(const pf::Value& value, const std::string& key);
    pf::Value plugsDataCache_MMObjectForKey(const std::string& key);
    void cleanDisk();
    void removeAllSiteCache();
    // Forgets the parsed rules stored for a plug name and site type, so they are read again.
    void removeSitePlugParser(const std::string& name, std::int64_t type);
    void clearCacheData() {}

    // Image data for the caches: WebP comes out as PNG; anything over
    // 20 MB or 8,192 pixels a side is refused before it is decoded.
    static std::optional<pf::Data> PNGDataFromImageData(const pf::Data& data, pf::ErrorOut error = nullptr);

    // ---- object type registry
    using ObjectFactory = std::function<std::shared_ptr<QXEObject>()>;
    // The first registration of a (name, site type) pair wins.
    void registerPlugObjClass(ObjectFactory factory, const std::string& objName, std::uint64_t type);
    // A new engine object for the name and type (type 99 answers for every type);
    // a plain QXEObject when none is registered and userDefault is true, else null.
    std::shared_ptr<QXEObject> plugObjClassForObjName(const std::string& objName, std::uint64_t type, bool userDefault);
    static std::shared_ptr<QXEObject> QXEObjectSubClass(const ObjectFactory& factory, const std::string& objName,
                                                        std::uint64_t type, bool userDefault);

    // ---- name spaces, run-global and storage objects (kept in engineConfigCache)
    static std::string getNewNameSpace();
    static std::string getSiteKey(const std::string& siteId, const std::string& nameSpace);
    std::vector<std::string> nameSpaceList();
    void saveNameSpaceList();
    void addNameSpace(const std::string& nameSpace, std::int64_t index);
    void removeNameSpace(const std::string& nameSpace);
    std::shared_ptr<QXESuperGlobalVariables> runGlobalObject(const std::string& nameSpace);
    std::shared_ptr<QXESuperGlobalVariables> addRunGlobalObject(const std::string& nameSpace, std::int64_t index);
    // The stored object only; memory is not consulted.
    std::shared_ptr<QXESuperGlobalVariables> getRunGlobalObjectCache(const std::string& nameSpace);
    void saveRunGlobalObject(const std::shared_ptr<QXESuperGlobalVariables>& object, const std::string& nameSpace, bool background);
    void delRunGlobalObjectWithNameSpace(const std::string& nameSpace, bool background);
    void delRunGlobalObject(const std::string& nameSpace);
    // A null value removes the key.
    void setRunGlobalObject(const std::string& nameSpace, const pf::Array& values, const std::vector<std::string>& keys);
    void setRunGlobalObject(const std::string& nameSpace, const pf::Value& value, const std::string& key);
    void setRunGlobalObjectOthers(const std::string& nameSpace, const pf::Value& value, const std::string& key);
    pf::Value getRunGlobalObjectWebValue(const std::string& nameSpace, const std::string& key);
    void setBrowser(const std::string& nameSpace, const std::optional<std::string>& pageURL, const pf::Value& others);
    void clearRunGrlobalObjectAllHistory();
    std::shared_ptr<QXEStorage> setGlobalStorageObject(const std::shared_ptr<QXEStorage>& storage, const std::string& siteId,
                                                       const std::string& nameSpace);
    std::shared_ptr<QXEStorage> getGlobalStorageObject(const std::string& siteId, const std::string& nameSpace);
    // Waits for the background stores (tests).
    void flushBackgroundStores();

    // The "signature" request variable: the setting "DUZCenterSignature", default "Zaraza Lunvex".
    std::string signatureValue() const;
    // This is a desktop program: never a tablet.
    bool isiPad() const { return false; }

    // Name-space ids whose page was simulated once already.
    bool didSimulate(const std::string& pid) const;
    void addSimulated(const std::string& pid);

    // Rules may upload only files below this folder (Library/uploads) or files the user picked.
    std::string uploadFolder() const;
    void addPickedUploadFile(const std::string& path);
    // The canonical path of an upload entry, or an error naming the path.
    std::optional<std::string> checkedUploadPath(const std::string& path, pf::ErrorOut error) const;

    // ---- plug registration: one descriptor per plug cache name while it has
    // registrants. The work runs on the serial site-load queue (inline when
    // called from it) under the registry lock; the lookups take the same lock.
    using RegistrantPtr = std::shared_ptr<DUZSitePlugProtocol>;
    // (site item, it ended in the wanted state, NO, site, it ended so, NO)
    using RegisterCompletion = std::function<void(const RegistrantPtr& item, bool itemDone, bool,
                                                  const RegistrantPtr& site, bool siteDone, bool)>;
    void plugRegister(bool reg, bool syn, const RegistrantPtr& item, const RegistrantPtr& site,
                      RegisterCompletion completion);
    // Synchronous: true when the site item or the site ended registered (unregistered).
    bool registerSiteItem(const RegistrantPtr& item, const RegistrantPtr& site = nullptr,
                          RegisterCompletion completion = nullptr);
    bool registerSite(const RegistrantPtr& site) { return registerSiteItem(nullptr, site); }
    void asynRegisterSiteItem(const RegistrantPtr& item, const RegistrantPtr& site = nullptr,
                              RegisterCompletion completion = nullptr);
    bool unRegisterSiteItem(const RegistrantPtr& item, const RegistrantPtr& site = nullptr,
                            RegisterCompletion completion = nullptr);
    bool unRegisterSite(const RegistrantPtr& site) { return unRegisterSiteItem(nullptr, site); }
    void asynUnRegisterSiteItem(const RegistrantPtr& item, const RegistrantPtr& site = nullptr,
                                RegisterCompletion completion = nullptr);

    // Loaded sites of entries: a plain QXSite unless a factory is set for the type
    // (the application site and the patch kinds live in libraries above this one).
    using SiteFactory = std::function<std::shared_ptr<QXSite>(const std::shared_ptr<SiteItem>& item)>;
    void setSiteFactory(std::int64_t plugType, SiteFactory factory);
    std::shared_ptr<QXSite> getNewSiteFromSiteItem(const std::shared_ptr<SiteItem>& item);
    // Registers both, loads the plug's document for the site and asks complete
    // (item, site, loaded) whether to keep them; NO unregisters both again.
    using SiteComplete = std::function<bool(const std::shared_ptr<SiteItem>&, const std::shared_ptr<QXSite>&, bool loaded)>;
    void qx_siteWithSiteItem(const std::shared_ptr<SiteItem>& item, const std::shared_ptr<QXSite>& site, bool syn,
                             SiteComplete complete);
    using ConfigSite = std::function<void(const std::shared_ptr<QXSite>&)>;
    void qx_siteWithSiteItemConfig(const std::shared_ptr<SiteItem>& item, const ConfigSite& config, bool syn,
                                   SiteComplete complete);
    void qx_synSiteWithSiteItem(const std::shared_ptr<SiteItem>& item, const ConfigSite& config, SiteComplete complete) {
        qx_siteWithSiteItemConfig(item, config, true, std::move(complete));
    }
    void qx_asynSiteWithSiteItem(const std::shared_ptr<SiteItem>& item, const ConfigSite& config, SiteComplete complete) {
        qx_siteWithSiteItemConfig(item, config, false, std::move(complete));
    }
    // The plug-bound entry of a site item, and the site registered for it (null without id or cache name).
    std::shared_ptr<DUZSiteOnlyPlugProtocol> siteListManagerForItem(const RegistrantPtr& item);
    RegistrantPtr getRegisterSiteFromSiteItem(const RegistrantPtr& item);
    std::shared_ptr<QXSiteXMLInfo> registeredPlug(const std::string& cacheName);
    std::size_t registeredPlugCount();
    std::size_t pendingPlugCount();
    // Lets the pending descriptors go (memory warning).
    void flushPendingPlugs();
    void printMap();

private:
    DUZCenter();
    struct TypeEntry {
        ObjectFactory factory;
        std::uint64_t siteType = 0;
    };
    mutable std::mutex mutex_;
    std::mutex cacheMutex_;
    std::shared_ptr<DUZCache> plugsCache_, plugsDataCache_, engineConfigCache_;
    std::mutex registryMutex_;
    std::map<std::pair<std::string, std::uint64_t>, TypeEntry> plugObjRegisterMap_;
    std::set<std::string> simulated_;
    std::shared_ptr<QXESuperGlobalVariables> runGlobalObjectMade(const std::string& nameSpace, std::int64_t index);
    void namespacelistChanged(const std::string& nameSpace, bool state);
    std::recursive_mutex nameSpaceMutex_;
    std::optional<std::vector<std::string>> nameSpaceList_;
    std::map<std::string, std::shared_ptr<QXESuperGlobalVariables>> userGlobalDictionary_;
    std::mutex storeMutex_;
    std::int64_t pendingStores_ = 0;
    std::set<std::string> picked_;
};

}  // namespace lunvex
