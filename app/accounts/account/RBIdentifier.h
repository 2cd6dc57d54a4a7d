#pragma once
// RBIdentifier and its two kinds: small value names of feeds, folders and
// accounts that do not depend on the live objects. The derived text decides
// equality (within one class); the dictionary form travels in notification
// user information; the coded form in archives.
#include <memory>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex::accounts {

class RBIdentifier : public pf::Object, public pf::Coding {
public:
    using Text = std::optional<std::string>;
    RBIdentifier(Text type, Text identifier, Text identifierKey, Text accountID)
        : type(std::move(type)), accountID(std::move(accountID)), identifier(std::move(identifier)),
          identifierKey(std::move(identifierKey)) {}
    // Nothing without a "type" entry.
    template <class T>
    static std::shared_ptr<T> initWithUserInfo(const pf::Dictionary& userInfo) {
        auto parts = partsOf(userInfo);
        if (!parts) return nullptr;
        return std::make_shared<T>(parts->type, parts->identifier, parts->identifierKey, parts->accountID);
    }

    // "T:A_I", "T:A", "T:I" or "type:T".
    std::string feedIdentifier() const;
    void setFeedIdentifier(std::string value) { stored_ = std::move(value); }
    pf::Dictionary userInfo() const;
    bool isEqual(const RBIdentifier& other) const;

    void encodeWithCoder(pf::Coder& coder) const override;
    template <class T>
    static pf::ObjectPtr initWithCoder(pf::Coder& coder) {
        return std::make_shared<T>(coder.decodeString("type"), coder.decodeString("identifier"),
                                   coder.decodeString("identifierKey"), coder.decodeString("accountID"));
    }

    Text type, accountID, identifier, identifierKey;

private:
    struct Parts {
        Text type, identifier, identifierKey, accountID;
    };
    static std::optional<Parts> partsOf(const pf::Dictionary& userInfo);
    Text stored_;
};

class RBFeedIdentifier : public RBIdentifier {
public:
    using RBIdentifier::RBIdentifier;
    static constexpr const char* kClassName = "RBFeedIdentifier";
    std::string className() const override { return kClassName; }
    static std::shared_ptr<RBFeedIdentifier> initWithSmartFeedIdentifier(const std::string& id);
    static std::shared_ptr<RBFeedIdentifier> initWithScriptIdentifier(const std::string& id);
    static std::shared_ptr<RBFeedIdentifier> initWithWebFeedIdentifier(const std::string& webFeedID, const std::string& accountID);
    static std::shared_ptr<RBFeedIdentifier> initWithFolderIdentifier(const std::string& folderName, const std::string& accountID);
    bool isSmartFeed() const { return type == "smartFeed"; }
    bool isScriptFeed() const { return type == "script"; }
    bool isWebFeed() const { return type == "feed"; }
    bool isFolder() const { return type == "folder"; }
};

class RBContainerIdentifier : public RBIdentifier {
public:
    using RBIdentifier::RBIdentifier;
    static constexpr const char* kClassName = "RBContainerIdentifier";
    std::string className() const override { return kClassName; }
    static std::shared_ptr<RBContainerIdentifier> initWithSmartFeed();
    static std::shared_ptr<RBContainerIdentifier> initWithAccountID(const std::string& accountID);
    static std::shared_ptr<RBContainerIdentifier> initWithFolderName(const std::string& folderName, const std::string& accountID);
    bool isSmartFeedController() const { return type == "smartFeedController"; }
    bool isAccount() const { return type == "account"; }
    bool isFolder() const { return type == "folder"; }
};

}  // namespace lunvex::accounts
