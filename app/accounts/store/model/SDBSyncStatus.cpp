#include "app/accounts/store/model/SDBSyncStatus.h"

#include <algorithm>

#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex {

namespace sdb_sync_status_detail {
const pf::CodingRegistration kSDBSyncStatusRegistration(SDBSyncStatus::kClassName, &SDBSyncStatus::initWithCoder);
const pf::CodingRegistration kSDBSyncStatusKeyRegistration(SDBSyncStatusKey::kClassName,
                                                           &SDBSyncStatusKey::initWithCoder);
}  // namespace sdb_sync_status_detail

const std::vector<std::string>& SDBSyncStatusKey::keys() {
    static const std::vector<std::string> k{keyRead, keyStarred, keyDeleted, keyNew};
    return k;
}

SDBSyncStatusKey SDBSyncStatusKey::initWithSyncStatusKey(const std::string& name) {
    SDBSyncStatusKey k{Empty{}};
    k.setKey(name);
    return k;
}

void SDBSyncStatusKey::setKey(const std::string& name) {
    if (key_ && *key_ == name) return;
    const auto& list = keys();
    auto it = std::find(list.begin(), list.end(), name);
    if (it == list.end()) return;
    key_ = name;
    rawValue_ = it - list.begin();
}

void SDBSyncStatusKey::encodeWithCoder(pf::Coder& c) const {
    if (key_) c.encodeString(*key_, "key");
}

pf::ObjectPtr SDBSyncStatusKey::initWithCoder(pf::Coder& c) {
    auto k = std::make_shared<SDBSyncStatusKey>();
    if (auto name = c.decodeString("key")) k->setKey(*name);
    return k;
}

pf::Dictionary SDBSyncStatus::databaseDictionary() const {
    pf::Dictionary d;
    d.set(SDBDatabaseKey::articleID, pf::Value(articleID));
    d.set(SDBDatabaseKey::key, pf::Value(key.key().value_or("")));
    d.set(SDBDatabaseKey::flag, pf::Value(flag));
    d.set(SDBDatabaseKey::selected, pf::Value(selected));
    return d;
}

void SDBSyncStatus::encodeWithCoder(pf::Coder& c) const {
    c.encodeString(articleID, "articleID");
    c.encodeObject(std::make_shared<SDBSyncStatusKey>(key), "key");
    c.encodeBool(flag, "flag");
    c.encodeBool(selected, "selected");
}

pf::ObjectPtr SDBSyncStatus::initWithCoder(pf::Coder& c) {
    SDBSyncStatusKey key;
    pf::Value v = c.decodeObjectOfClasses({SDBSyncStatusKey::kClassName}, "key");
    if (auto k = v.isObject() ? v.asObjectOf<SDBSyncStatusKey>() : nullptr) key = *k;
    return std::make_shared<SDBSyncStatus>(c.decodeString("articleID").value_or(""), key, c.decodeBool("flag"),
                                           c.decodeBool("selected"));
}

std::shared_ptr<SDBSyncStatus> unarchivedSyncStatus(const pf::Data& data, pf::ErrorOut error) {
    return pf::KeyedUnarchiver::unarchivedObjectOfClass<SDBSyncStatus>(
        {SDBSyncStatus::kClassName, SDBSyncStatusKey::kClassName}, data, error);
}

}  // namespace lunvex
