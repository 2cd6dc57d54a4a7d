#pragma once
// The files of an account folder that the account itself writes:
// "Settings.plist" (the metadata), "FeedMetadata.plist" (per-feed metadata)
// and "Subscriptions.opml" (the tree). Each is written whole and atomically,
// once, 0.5 s after the first change that made it dirty (through its
// coalescing queue), and at once when the account saves. A deleted account
// writes nothing; a failed write is only logged.
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/account/RBCoalescingQueue.h"
#include "app/accounts/account/RBAccountMetaData.h"
#include "app/feeds/opml/RBOPMLDocument.h"
#include "foundation/value/Data.h"

namespace lunvex::accounts {

class RBAccount;

// Writes through a temporary file in the same folder and a rename.
bool writeFileAtomically(const std::string& path, const pf::Data& data);

class RBAccountFileBase : public std::enable_shared_from_this<RBAccountFileBase> {
public:
    RBAccountFileBase(std::string path, std::weak_ptr<RBAccount> account, const char* queueName)
        : path_(std::move(path)), account_(std::move(account)), saveQueue_(queueName, 0.5) {}
    virtual ~RBAccountFileBase() = default;
    virtual void load() = 0;
    virtual void save() = 0;
    void markAsDirty();
    bool isDirty() const { return isDirty_; }
    const std::string& path() const { return path_; }
    RBCoalescingQueue& saveQueue() { return saveQueue_; }

protected:
    void saveToDiskIfNeeded();
    // The account when it still exists and is not deleted.
    std::shared_ptr<RBAccount> liveAccount() const;
    std::string path_;
    std::weak_ptr<RBAccount> account_;
    RBCoalescingQueue saveQueue_;
    bool isDirty_ = false;
    bool isIgnore_ = false;
};

class RBAccountMetaDataFile : public RBAccountFileBase {
public:
    RBAccountMetaDataFile(std::string path, std::weak_ptr<RBAccount> account)
        : RBAccountFileBase(std::move(path), std::move(account), "Account Meta Save Queue") {}
    void load() override;
    void save() override;
    // The archive of a record (never holding a secret), and its reading.
    static pf::Data archivedData(const RBAccountMetaData& metadata);
    // A secret found in an older file comes back in password.
    static std::shared_ptr<RBAccountMetaData> unarchived(const pf::Data& data, std::optional<std::string>* password,
                                                         std::string* error);
};

class RBWebFeedMetadataFile : public RBAccountFileBase {
public:
    RBWebFeedMetadataFile(std::string path, std::weak_ptr<RBAccount> account)
        : RBAccountFileBase(std::move(path), std::move(account), "Save Queue") {}
    void load() override;
    void save() override;
};

class RBOPMLFile : public RBAccountFileBase {
public:
    RBOPMLFile(std::string path, std::weak_ptr<RBAccount> account)
        : RBAccountFileBase(std::move(path), std::move(account), "OPML Save Queue") {}
    void load() override;
    void save() override;
    void startIgnore() { isIgnore_ = true; }
    void endIgnore() { isIgnore_ = false; }
};

// The account layer's OPML reader: a document of outlines with their
// attributes; nothing (and the error) for data that is not OPML.
RBOPMLDocumentPtr parseOPML(const pf::Data& data, const std::string& url, std::optional<pf::Error>* error = nullptr);

}  // namespace lunvex::accounts
