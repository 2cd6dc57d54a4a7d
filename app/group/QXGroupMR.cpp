#include "app/group/QXGroupMR.h"

#include "app/group/MRCDManager.h"
#include "app/group/MRCDStack.h"
#include "app/group/QXGroupFile.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"

namespace lunvex::group {

namespace {

pf::Value valueOf(const std::optional<std::string>& s) { return s ? pf::Value(*s) : pf::Value(); }

// The set values of a record, by the names its entity declares.
pf::Dictionary copiedValues(const MRCDRecordPtr& object) {
    pf::Dictionary values;
    if (!object || !object->entity()) return values;
    for (const auto& key : object->entity()->propertyNames()) {
        pf::Value v = object->valueForKey(key);
        if (!v.isNull()) values.set(key, std::move(v));
    }
    return values;
}

std::optional<std::string> stringOf(const MRCDRecordPtr& object, const char* key) {
    if (!object) return std::nullopt;
    pf::Value v = object->valueForKey(key);
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

const MRCDModifyValueBlock kUnchanged = [](const std::string&, const pf::Value& v) { return v; };

// Compound calls (look, then write) hold the store for their whole length.
std::unique_lock<std::recursive_mutex> lockStore() {
    auto ctx = MRCDStack::savingContext();
    return ctx ? std::unique_lock(ctx->mutex()) : std::unique_lock<std::recursive_mutex>();
}

}  // namespace

QXGroupMRBase::QXGroupMRBase(std::string groupid, std::string storeName)
    : groupid_(std::move(groupid)), storeNamed_(std::move(storeName)) {
    relStoreNamed_ = storeNamed_.empty() ? defautlStoreName() : storeNamed_;
    openGroupStore();
}

std::optional<std::string> QXGroupMRBase::groupStoreFolderURL() const { return QXGroupContainerPath(groupid_); }

std::optional<std::string> QXGroupMRBase::storeFileURL(const std::string& name) const {
    auto folder = groupStoreFolderURL();
    // One plain file name directly inside the folder.
    if (!folder || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
    return pf::path::appendComponent(*folder, name);
}

void QXGroupMRBase::openGroupStore() {
    if (MRCDStack::defaultContext()) return;
    auto file = storeFileURL();
    if (!file) {
        pf::log::write("group store: no folder for " + groupid_);
        return;
    }
    std::optional<pf::Error> error;
    if (!MRCDStack::openDefaultStore(*file, MRCDModel::groupStoreModel(), &error) && error)
        pf::log::write("group store: " + error->localizedDescription());
}

MRCDContextPtr QXGroupMRBase::persistentStoreCoordinator() const { return MRCDStack::defaultContext(); }

bool QXGroupMR::existFeedUrl(const std::optional<std::string>& url) {
    return MRCDManager::sharedManager().getCount(kFCSiteEntity, MRCDPredicate::equal("url", valueOf(url))) > 0;
}

bool QXGroupMR::existFeed(const MRCDRecordPtr& feed) {
    auto url = stringOf(feed, "url");
    return url && existFeedUrl(url);
}

std::shared_ptr<FCSite> QXGroupMR::getExistFeed(const std::optional<std::string>& url) {
    if (!url) return nullptr;
    return std::dynamic_pointer_cast<FCSite>(
        MRCDManager::sharedManager().getFirst(kFCSiteEntity, MRCDPredicate::equal("url", *url)));
}

std::shared_ptr<FCSite> QXGroupMR::getExistFeedUUID(const std::optional<std::string>& uuid) {
    if (!uuid) return nullptr;
    return std::dynamic_pointer_cast<FCSite>(
        MRCDManager::sharedManager().getFirst(kFCSiteEntity, MRCDPredicate::equal("uuid", *uuid)));
}

void QXGroupMR::insertFeedInfo(const MRCDRecordPtr& feed, const QXGroupFinish& finish) {
    auto lock = lockStore();
    if (existFeed(feed)) {
        if (finish) finish(nullptr, std::nullopt);
        return;
    }
    pf::Dictionary values = copiedValues(feed);
    if (!values.contains("creater") && !creater().empty()) values.set("creater", pf::Value(creater()));
    MRCDManager::sharedManager().insertClass(kFCSiteEntity, values, kUnchanged, finish);
}

void QXGroupMR::updateFeedInfo(const MRCDRecordPtr& feed, const QXGroupFinish& finish) {
    MRCDManager::sharedManager().updateClass(kFCSiteEntity, "url", valueOf(stringOf(feed, "url")), copiedValues(feed),
                                             kUnchanged, finish);
}

void QXGroupMR::updateFeedInfo(const MRCDRecordPtr& feed, const pf::Dictionary& keysAndValues,
                               const QXGroupFinish& finish) {
    updateFeedInfoUrl(stringOf(feed, "url"), keysAndValues, finish);
}

void QXGroupMR::updateFeedInfoUrl(const std::optional<std::string>& url, const pf::Dictionary& keysAndValues,
                                  const QXGroupFinish& finish) {
    if (!url || keysAndValues.empty()) {
        if (finish) finish(nullptr, std::nullopt);
        return;
    }
    MRCDManager::sharedManager().updateClass(kFCSiteEntity, "url", pf::Value(*url), keysAndValues, kUnchanged, finish);
}

void QXGroupMR::delFeedInfo(const MRCDRecordPtr& feed, const QXGroupFilter& delObj, const QXGroupDelFinish& finish) {
    MRCDManager::sharedManager().delData(kFCSiteEntity, MRCDPredicate::equal("uuid", valueOf(stringOf(feed, "uuid"))),
                                         "", {}, delObj, finish);
}

bool QXGroupMR::inAppHandle(const std::optional<std::string>& uuid) {
    return MRCDManager::sharedManager().getCount(kECSiteAppHandleEntity, MRCDPredicate::equal("uuid", valueOf(uuid))) > 0;
}

void QXGroupMR::updateAppHandle(std::int16_t state, const std::optional<std::string>& uuid, const QXGroupFinish& finish) {
    MRCDManager::sharedManager().updateClass(kECSiteAppHandleEntity, "uuid", valueOf(uuid),
                                             pf::Dictionary{{"handleState", pf::Value(state)}}, kUnchanged, finish);
}

void QXGroupMR::insertAppHandleInfo(const MRCDRecordPtr& handle, const QXGroupFinish& finish) {
    MRCDManager::sharedManager().insertClass(kECSiteAppHandleEntity, copiedValues(handle), kUnchanged, finish);
}

std::shared_ptr<ECSiteAppHandle> QXGroupMR::appHandleForUUID(const std::optional<std::string>& uuid) {
    return std::dynamic_pointer_cast<ECSiteAppHandle>(
        MRCDManager::sharedManager().getFirst(kECSiteAppHandleEntity, MRCDPredicate::equal("uuid", valueOf(uuid))));
}

std::int16_t QXGroupMR::appHandleState(const std::optional<std::string>& uuid) {
    auto handle = appHandleForUUID(uuid);
    return handle ? handle->handleState() : std::int16_t{-1};
}

void QXGroupMR::deleteAppHandle(const std::optional<std::string>& uuid, const QXGroupFilter& delObj,
                                const QXGroupDelFinish& finish) {
    MRCDManager::sharedManager().delData(kECSiteAppHandleEntity, MRCDPredicate::equal("uuid", valueOf(uuid)), "", {},
                                         delObj, finish);
}

std::vector<std::shared_ptr<ECSiteAppHandle>> QXGroupMR::appHandleAllTasks() {
    std::vector<std::shared_ptr<ECSiteAppHandle>> out;
    for (const auto& r : MRCDManager::sharedManager().getAll(
             kECSiteAppHandleEntity, MRCDPredicate::equal("handleState", pf::Value(ECSiteHandlePending))))
        if (auto h = std::dynamic_pointer_cast<ECSiteAppHandle>(r)) out.push_back(std::move(h));
    return out;
}

}  // namespace lunvex::group
