#pragma once
// QXEgConfigure: owner of the site database "sites.sqlite". It installs the
// shipped copy into "sitesdb" of the configuration folder, opens it for
// lookups on a read-only connection, and replaces it from the web service
// only after checks (https, one ".sqlite" entry, read-only open in defensive
// mode, quick_check, the known tables, a greater version), by atomic rename;
// a failed replacement leaves the old copy open. Rows the application writes
// itself go through a separate connection and are written again after a
// replacement.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object/Object.h"
#include "foundation/value/Date.h"
#include "foundation/value/Value.h"

namespace pf {
class URL;
}
namespace pf::sql {
class DatabaseQueue;
class Database;
}

namespace lunvex {

class DUZSitePlugProtocol;
class SiteItem;

inline constexpr const char* kResetSiteDBFileNotification = "resetSiteDBFileNotification";
inline constexpr const char* kSiteDBWillUpdateNotification = "_DB_WILL_UPDATED_";
inline constexpr const char* kSiteDBDidUpdateNotification = "_DB_DID_UPDATED_";
inline constexpr const char* kSiteDBUpdateDefaultsKey = "_app_site_db_update_";
inline constexpr const char* kSiteDBCheckIntervalDefaultsKey = "_app_site_db_check_interval_";
inline constexpr double kSiteDBDefaultCheckInterval = 86400000.0;

// A site plug-in entry as the site database row holds it (the registrable entry is SiteItem).
struct SiteDBItem {
    std::string name, pname, sid, url, iconUrl;
    std::uint64_t stype = 0;
    std::string siteIdentifier() const { return pname.empty() ? sid : pname; }
};
using SiteDBItemPtr = std::shared_ptr<SiteDBItem>;

// One source of the feed directory as the add-subscription screens list it:
// the row (its columns with "rc_title" and "rs_content_desc"), where it was
// found (1 search, 2 featured, 3 directory) and whether it is subscribed.
struct SiteDirectoryEntry {
    pf::Dictionary row;
    std::string name, url;
    std::optional<std::string> siteChannelTitle;
    std::int64_t from = 0;
    bool isSubscribed = false;
    // None for a row without a name or an address.
    static std::optional<SiteDirectoryEntry> fromRow(const pf::Dictionary& row);
};

class QXEgConfigure : public pf::Object {
public:
    struct Paths {
        std::string shippedPath;  // the shipped copy
        std::string localFolder;  // "sitesdb"
    };
    // Where the archive and its version text come from; both https.
    struct Service {
        std::string versionURL, zipURL;
        std::string trustedCertificatesFile;  // empty: the system's trust
    };

    explicit QXEgConfigure(Paths paths);
    ~QXEgConfigure() override;
    std::string className() const override { return "QXEgConfigure"; }
    static QXEgConfigure& sharedConfigure();
    static Paths defaultPaths();

    // --- File, version and update -------------------------------------------------
    static std::optional<float> DBVersionFromPath(const std::string& path);
    float siteDBVersion() const;
    std::string localDBPath() const;
    bool needSetUp() const;
    bool openDB();
    void closeDB();
    bool isOpen() const;
    // The replacement with its checks; false leaves the open copy as it was.
    bool setupDBFromPath(const std::string& path, std::string* why = nullptr);
    // Why a candidate file is refused (empty when it passes), with its version.
    static std::string checkCandidate(const std::string& path, float currentVersion, float* version);

    void setService(Service service);
    // Asked at the start of every check, from the checking worker; while set it
    // takes the place of the fixed service. Empty addresses mean no check.
    using ServiceProvider = std::function<Service()>;
    void setServiceProvider(ServiceProvider provider);
    // Answers the named notification (the return to the foreground) with
    // backgroundCheck; a later call replaces the earlier observation.
    void observeForeground(const std::string& notificationName);
    bool isCheckDue() const;
    double checkInterval() const;
    // One server check; on a worker only (it waits for the network). The
    // completion gets (received a candidate, skipped).
    void checkDBFromServer(const std::function<void(bool, bool)>& completion);
    void backgroundCheck();
    std::optional<pf::Date> latestUpdate() const;
    void setLatestUpdate(const pf::Date& date);
    bool updating() const { return updating_; }

    // --- Lookups ----------------------------------------------------------------------
    SiteDBItemPtr getSiteItemFromURL(const pf::URL& url, const SiteDBItemPtr& current = nullptr);
    SiteDBItemPtr getSiteItemFromHost(const std::string& host);
    // Finds the site of a URL off the calling thread and registers its entry with the
    // plug-in centre: (entry or null, the site given to the centre (none), its outcome).
    using RegisterSiteBlock = std::function<void(const std::shared_ptr<SiteItem>& item,
                                                 const std::shared_ptr<DUZSitePlugProtocol>& site, bool siteDone)>;
    void asynRegisterSite(const pf::URL& url, RegisterSiteBlock completion);
    // The registrable entry of a database row.
    static std::shared_ptr<SiteItem> siteItemFromDBItem(const SiteDBItemPtr& item);
    SiteDBItemPtr getSiteItemFromID(const std::string& sid);
    std::optional<std::string> getSiteNameItemFromURL(const pf::URL& url);
    std::optional<std::string> getSiteHomeUrlFromID(const std::string& sid, bool desktop);
    std::vector<SiteDBItemPtr> getSiteWithKeyword(const std::string& keyword);
    std::vector<SiteDBItemPtr> getSiteWithGroup(const std::string& group);
    // Only the start-page group tables are accepted.
    std::optional<std::vector<SiteDBItemPtr>> getSiteFromTable(const std::string& table);
    std::optional<std::vector<std::string>> fadeTitleWordkeys();
    std::optional<std::vector<std::string>> fadeWordkeys();
    std::optional<std::string> queryPathExtensionFromMIMEType(const std::string& mimeType);
    std::optional<std::string> getRSSSiteChannelTitleFromID(const std::optional<std::string>& channelId);
    bool insertRss(const std::string& url, const std::string& name, const std::string& channelId, const std::string& icon);
    void updateSite(const SiteDBItem& item, bool valid);
    // Within one database access, the name for each address text, in order.
    void getSiteNameItemFromURL(const std::vector<std::string>& urls,
                                const std::function<void(const std::string&, const std::optional<std::string>&)>& result);
    std::int64_t getSiteItemIdFromDes(const std::string& name);
    std::vector<SiteDBItemPtr> getRecommendSite();
    std::vector<SiteDBItemPtr> getSiteWithSearchKeyword(const std::string& keyword);
    std::vector<SiteDBItemPtr> getAllSites();
    std::vector<SiteDBItemPtr> getAllNovelSite();
    // Pages that get no viewport tag: rows found by the address, its site
    // address or its host, else by the first host candidate with rows.
    std::optional<pf::Array> getViewportNOSETItemsFromURL(const pf::URL& url);
    std::optional<pf::Array> getViewportNOSETItemsFromHost(const std::string& host, pf::sql::Database& db);

    // --- The feed directory --------------------------------------------------------------
    using SubscribedTest = std::function<bool(const SiteDirectoryEntry&)>;
    // Whether sources marked 2 and 3 are listed too (the setting "IsEnableSites", on by default).
    void setEnableSitesProvider(std::function<bool()> provider);
    std::vector<pf::Dictionary> getRSSSiteChannels();
    pf::Array getRSSSiteFromChannels(const std::function<void(const std::string&, const std::string&)>& channel,
                                     const std::function<void(const std::string&, const std::string&, const pf::Dictionary&)>& item,
                                     const std::function<void(const std::string&, const std::string&)>& channelEnd);
    // The directory grouped by channel title, titles in first-seen order.
    std::vector<std::pair<std::string, std::vector<SiteDirectoryEntry>>> getRssSite(const SubscribedTest& subscribed);
    std::vector<SiteDirectoryEntry> getRssTopSite(const SubscribedTest& subscribed);
    pf::Array getRssTopSiteInfos(const std::function<void(const pf::Dictionary&)>& row);
    std::vector<SiteDirectoryEntry> getRssSiteFromKeyword(const std::string& keyword, const SubscribedTest& subscribed,
                                                          const std::function<bool(const SiteDirectoryEntry&)>& shouldValid,
                                                          const std::function<bool(const std::string&)>& cancel);

    // The learned hosts and page keys of a site.
    std::vector<std::string> urlSiteMap(const std::string& siteIdentifier) const;
    void cleanMemoryURLSiteMapsCache();

    // Host candidates: the host, then its parent domains down to the registrable one.
    static std::vector<std::string> hostCandidates(const std::string& host);
    // URL candidates: the URL without a trailing "/", then cut after each path segment.
    static std::vector<std::string> urlCandidates(const pf::URL& url);
    static std::string pageKey(const pf::URL& url);

private:
    std::shared_ptr<pf::sql::DatabaseQueue> queue() const;
    std::shared_ptr<pf::sql::DatabaseQueue> openReadOnly(const std::string& path) const;
    std::shared_ptr<pf::sql::DatabaseQueue> writer();
    bool installShipped();
    void keepWrite(pf::Dictionary op);
    void replayWrites();
    bool applyWrite(pf::sql::Database& db, const pf::Dictionary& op);
    std::string writesPath() const;
    std::optional<std::vector<std::string>> wordkeys(int level);
    SiteDBItemPtr siteFromHostIn(pf::sql::Database& db, const std::string& text);
    void learn(const std::string& id, const std::vector<std::string>& texts);

    Paths paths_;
    Service service_;
    ServiceProvider serviceProvider_;
    std::uint64_t foregroundToken_ = 0;
    mutable std::mutex lock_;
    std::shared_ptr<pf::sql::DatabaseQueue> dbQueue_;
    std::shared_ptr<pf::sql::DatabaseQueue> writeQueue_;
    std::atomic<bool> updating_{false};
    std::optional<std::vector<std::string>> fadeTitleWordkeys_, fadeWordkeys_;
    std::map<std::string, std::vector<std::string>> urlSiteMaps_;
    std::function<bool()> enableSites_;
};

}  // namespace lunvex
