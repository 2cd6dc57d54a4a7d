#pragma once
// The group store as the program and the subscribe helper use it: checked
// addresses (FCSite) and feeds handed over to the program (ECSiteAppHandle).
// Every call is synchronous; completions run before it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/group/FCSite.h"
#include "app/group/MRCDOperations.h"

namespace lunvex::group {

inline constexpr const char* kQXGroupDefaultStoreName = "FSModel.sqlite";

class QXGroupMRBase {
public:
    // Opens the store, unless this process has opened one already: the first stays.
    QXGroupMRBase(std::string groupid, std::string storeName);
    virtual ~QXGroupMRBase() = default;

    const std::string& groupid() const { return groupid_; }
    const std::string& storeNamed() const { return storeNamed_; }
    const std::string& relStoreNamed() const { return relStoreNamed_; }
    // Stamped on the FCSite records this side creates ("subscribe" in the helper).
    const std::string& creater() const { return creater_; }
    void setCreater(std::string creater) { creater_ = std::move(creater); }

    std::string defautlStoreName() const { return kQXGroupDefaultStoreName; }
    std::optional<std::string> groupStoreFolderURL() const;
    std::optional<std::string> storeFileURL(const std::string& name) const;
    std::optional<std::string> storeFileURL() const { return storeFileURL(relStoreNamed_); }
    void openGroupStore();
    // The process's store (nullptr when it could not be opened).
    MRCDContextPtr persistentStoreCoordinator() const;
    MRCDContextPtr managedObjectContext() const { return persistentStoreCoordinator(); }

private:
    std::string groupid_;
    std::string storeNamed_;
    std::string relStoreNamed_;
    std::string creater_;
};

using QXGroupFinish = std::function<void(const MRCDRecordPtr& record, const MRCDOptionalError& error)>;
using QXGroupDelFinish = std::function<void(std::int64_t count, const MRCDOptionalError& error)>;
using QXGroupFilter = std::function<bool(const MRCDRecordPtr& record)>;

class QXGroupMR : public QXGroupMRBase {
public:
    using QXGroupMRBase::QXGroupMRBase;

    bool existFeedUrl(const std::optional<std::string>& url);
    bool existFeed(const MRCDRecordPtr& feed);
    std::shared_ptr<FCSite> getExistFeed(const std::optional<std::string>& url);
    std::shared_ptr<FCSite> getExistFeedUUID(const std::optional<std::string>& uuid);
    // Never writes a second record for an address.
    void insertFeedInfo(const MRCDRecordPtr& feed, const QXGroupFinish& finish);
    void updateFeedInfo(const MRCDRecordPtr& feed, const QXGroupFinish& finish);
    void updateFeedInfo(const MRCDRecordPtr& feed, const pf::Dictionary& keysAndValues, const QXGroupFinish& finish);
    // A null value clears the attribute.
    void updateFeedInfoUrl(const std::optional<std::string>& url, const pf::Dictionary& keysAndValues,
                           const QXGroupFinish& finish);
    void delFeedInfo(const MRCDRecordPtr& feed, const QXGroupFilter& delObj, const QXGroupDelFinish& finish);

    bool inAppHandle(const std::optional<std::string>& uuid);
    void updateAppHandle(std::int16_t state, const std::optional<std::string>& uuid, const QXGroupFinish& finish);
    // No existence check: callers look with appHandleForUUID first.
    void insertAppHandleInfo(const MRCDRecordPtr& handle, const QXGroupFinish& finish);
    std::shared_ptr<ECSiteAppHandle> appHandleForUUID(const std::optional<std::string>& uuid);
    // -1 when there is no record.
    std::int16_t appHandleState(const std::optional<std::string>& uuid);
    void deleteAppHandle(const std::optional<std::string>& uuid, const QXGroupFilter& delObj,
                         const QXGroupDelFinish& finish);
    // The pending hand-offs (state 1).
    std::vector<std::shared_ptr<ECSiteAppHandle>> appHandleAllTasks();
};

}  // namespace lunvex::group
