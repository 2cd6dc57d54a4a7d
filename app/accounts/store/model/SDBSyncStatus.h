#pragma once
// SDBSyncStatusKey and SDBSyncStatus: one pending status change of the sync
// status database ("read", "starred", "deleted" or "new", its flag and
// whether it is taken for sending). Plain values, archivable.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class SDBSyncStatusKey : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "SDBSyncStatusKey";
    static const std::vector<std::string>& keys();
    static constexpr const char* keyRead = "read";
    static constexpr const char* keyStarred = "starred";
    static constexpr const char* keyDeleted = "deleted";
    static constexpr const char* keyNew = "new";

    SDBSyncStatusKey() { setKey(keyRead); }
    // An unknown name leaves the key without a name and rawValue 0.
    static SDBSyncStatusKey initWithSyncStatusKey(const std::string& name);
    static SDBSyncStatusKey Read() { return initWithSyncStatusKey(keyRead); }
    static SDBSyncStatusKey Starred() { return initWithSyncStatusKey(keyStarred); }
    static SDBSyncStatusKey Deleted() { return initWithSyncStatusKey(keyDeleted); }
    static SDBSyncStatusKey KNew() { return initWithSyncStatusKey(keyNew); }

    void setKey(const std::string& name);
    const std::optional<std::string>& key() const { return key_; }
    std::int64_t rawValue() const { return rawValue_; }
    bool isRead() const { return rawValue_ == 0; }
    bool isStarred() const { return rawValue_ == 1; }
    bool isDeleted() const { return rawValue_ == 2; }
    bool isKNew() const { return rawValue_ == 3; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    SDBSyncStatusKey(const SDBSyncStatusKey& o) : pf::Object(), pf::Coding(), key_(o.key_), rawValue_(o.rawValue_) {}
    SDBSyncStatusKey& operator=(const SDBSyncStatusKey& o) {
        key_ = o.key_;
        rawValue_ = o.rawValue_;
        return *this;
    }

private:
    struct Empty {};
    explicit SDBSyncStatusKey(Empty) {}
    std::optional<std::string> key_;
    std::int64_t rawValue_ = 0;
};

class SDBSyncStatus : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "SDBSyncStatus";
    SDBSyncStatus(std::string articleID, SDBSyncStatusKey key, bool flag, bool selected = false)
        : articleID(std::move(articleID)), key(std::move(key)), flag(flag), selected(selected) {}
    static SDBSyncStatus initWithArticleID(std::string articleID, const std::string& keyName, bool flag,
                                           bool selected = false) {
        return SDBSyncStatus(std::move(articleID), SDBSyncStatusKey::initWithSyncStatusKey(keyName), flag, selected);
    }
    SDBSyncStatus(const SDBSyncStatus& o)
        : pf::Object(), pf::Coding(), articleID(o.articleID), key(o.key), flag(o.flag), selected(o.selected) {}
    SDBSyncStatus& operator=(const SDBSyncStatus& o) {
        articleID = o.articleID;
        key = o.key;
        flag = o.flag;
        selected = o.selected;
        return *this;
    }
    pf::Dictionary databaseDictionary() const;
    std::string className() const override { return kClassName; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    std::string articleID;
    SDBSyncStatusKey key;
    bool flag = false;
    bool selected = false;
};

// Decodes an archived status; only the sync status classes are accepted.
std::shared_ptr<SDBSyncStatus> unarchivedSyncStatus(const pf::Data& data, pf::ErrorOut error = nullptr);

}  // namespace lunvex
