#include "app/accounts/account/RBIdentifier.h"

namespace lunvex::accounts {

namespace rb_identifier_detail {
const pf::CodingRegistration kFeedIdentifierRegistration(RBFeedIdentifier::kClassName,
                                                         &RBIdentifier::initWithCoder<RBFeedIdentifier>);
const pf::CodingRegistration kContainerIdentifierRegistration(RBContainerIdentifier::kClassName,
                                                              &RBIdentifier::initWithCoder<RBContainerIdentifier>);
}  // namespace rb_identifier_detail

std::string RBIdentifier::feedIdentifier() const {
    if (stored_) return *stored_;
    const std::string t = type.value_or("");
    if (accountID && identifier) return t + ":" + *accountID + "_" + *identifier;
    if (accountID) return t + ":" + *accountID;
    if (identifier) return t + ":" + *identifier;
    return "type:" + t;
}

pf::Dictionary RBIdentifier::userInfo() const {
    pf::Dictionary d;
    if (type) d.set("type", *type);
    if (identifier) d.set(identifierKey ? *identifierKey : std::string("identifier"), *identifier);
    if (accountID) d.set("accountID", *accountID);
    return d;
}

std::optional<RBIdentifier::Parts> RBIdentifier::partsOf(const pf::Dictionary& userInfo) {
    const auto& t = userInfo.get("type");
    if (!t.isString()) return std::nullopt;
    Parts p;
    p.type = t.asString();
    if (const auto& a = userInfo.get("accountID"); a.isString()) p.accountID = a.asString();
    for (const auto& [key, value] : userInfo) {
        if (key == "type" || key == "accountID" || !value.isString()) continue;
        p.identifierKey = key;
        p.identifier = value.asString();
        break;
    }
    return p;
}

bool RBIdentifier::isEqual(const RBIdentifier& other) const {
    return className() == other.className() && feedIdentifier() == other.feedIdentifier();
}

void RBIdentifier::encodeWithCoder(pf::Coder& c) const {
    if (type) c.encodeString(*type, "type");
    if (accountID) c.encodeString(*accountID, "accountID");
    if (identifier) c.encodeString(*identifier, "identifier");
    if (identifierKey) c.encodeString(*identifierKey, "identifierKey");
}

std::shared_ptr<RBFeedIdentifier> RBFeedIdentifier::initWithSmartFeedIdentifier(const std::string& id) {
    return std::make_shared<RBFeedIdentifier>("smartFeed", id, "id", std::nullopt);
}
std::shared_ptr<RBFeedIdentifier> RBFeedIdentifier::initWithScriptIdentifier(const std::string& id) {
    return std::make_shared<RBFeedIdentifier>("script", id, "id", std::nullopt);
}
std::shared_ptr<RBFeedIdentifier> RBFeedIdentifier::initWithWebFeedIdentifier(const std::string& webFeedID,
                                                                             const std::string& accountID) {
    return std::make_shared<RBFeedIdentifier>("feed", webFeedID, "webFeedID", accountID);
}
std::shared_ptr<RBFeedIdentifier> RBFeedIdentifier::initWithFolderIdentifier(const std::string& folderName,
                                                                            const std::string& accountID) {
    return std::make_shared<RBFeedIdentifier>("folder", folderName, "folderName", accountID);
}

std::shared_ptr<RBContainerIdentifier> RBContainerIdentifier::initWithSmartFeed() {
    return std::make_shared<RBContainerIdentifier>("smartFeedController", std::nullopt, "id", std::nullopt);
}
std::shared_ptr<RBContainerIdentifier> RBContainerIdentifier::initWithAccountID(const std::string& accountID) {
    return std::make_shared<RBContainerIdentifier>("account", std::nullopt, std::nullopt, accountID);
}
std::shared_ptr<RBContainerIdentifier> RBContainerIdentifier::initWithFolderName(const std::string& folderName,
                                                                                const std::string& accountID) {
    return std::make_shared<RBContainerIdentifier>("folder", folderName, "folderName", accountID);
}

}  // namespace lunvex::accounts
