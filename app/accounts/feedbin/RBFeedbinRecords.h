#pragma once
// The JSON records of the Feedbin REST API v2 that the sync layer sends and
// receives. Reading keeps a property when its key is missing or null; writing
// always gives every key.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/transport/RBTransport.h"
#include "foundation/value/Date.h"

namespace lunvex::accounts {

using FeedbinNumber = std::optional<std::int64_t>;
using FeedbinText = std::optional<std::string>;

// Typed getters with the current value as default.
FeedbinText feedbinText(const pf::Dictionary& json, const std::string& key, const FeedbinText& current);
FeedbinNumber feedbinNumber(const pf::Dictionary& json, const std::string& key, const FeedbinNumber& current);

class RBFeedbinSubscriptionJSONFeed : public RBTransportJsonBase {
public:
    FeedbinText favicon, icon;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinSubscription : public RBTransportJsonBase {
public:
    FeedbinNumber subscriptionID, feedID;
    FeedbinText name, url, homePageURL;
    std::shared_ptr<RBFeedbinSubscriptionJSONFeed> jsonFeed;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinCreateSubscription : public RBTransportJsonBase {
public:
    FeedbinText feedURL;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinUpdateSubscription : public RBTransportJsonBase {
public:
    FeedbinText title;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinSubscriptionChoice : public RBTransportJsonBase {
public:
    FeedbinText name, url;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinTag : public RBTransportJsonBase {
public:
    FeedbinNumber tagID;
    FeedbinText name;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinRenameTag : public RBTransportJsonBase {
public:
    FeedbinText oldName, mNewName;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinTagging : public RBTransportJsonBase {
public:
    FeedbinNumber taggingID, feedID;
    FeedbinText name;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinCreateTagging : public RBTransportJsonBase {
public:
    FeedbinNumber feedID;
    FeedbinText name;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinImportResult : public RBTransportJsonBase {
public:
    std::int64_t importResultID = 0;
    bool complete = false;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

// The bodies of marking entries unread/read and starred/unstarred.
class RBFeedbinEntryIDList : public RBTransportJsonBase {
public:
    explicit RBFeedbinEntryIDList(std::string key) : key_(std::move(key)) {}
    std::vector<std::int64_t> ids;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;

private:
    std::string key_;
};
class RBFeedbinUnreadEntry : public RBFeedbinEntryIDList {
public:
    RBFeedbinUnreadEntry() : RBFeedbinEntryIDList("unread_entries") {}
};
class RBFeedbinStarredEntry : public RBFeedbinEntryIDList {
public:
    RBFeedbinStarredEntry() : RBFeedbinEntryIDList("starred_entries") {}
};

class RBFeedbinEntryJSONFeedAuthor : public RBTransportJsonBase {
public:
    FeedbinText url, avatarURL;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinEntryJSONFeed : public RBTransportJsonBase {
public:
    std::shared_ptr<RBFeedbinEntryJSONFeedAuthor> jsonFeedAuthor;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

class RBFeedbinEntry : public RBTransportJsonBase {
public:
    FeedbinNumber articleID, feedID;
    FeedbinText title, url, authorName, contentHTML, summary, datePublished, dateArrived;
    std::shared_ptr<RBFeedbinEntryJSONFeed> jsonFeed;
    FeedbinText imageUrl;
    std::optional<pf::Value> transportJson() const override;
    void updateFromTransportJson(const pf::Dictionary& json) override;
};

// The outcome of asking the service to subscribe to a feed URL.
class RBCreateSubscriptionResult {
public:
    enum class Kind : std::int64_t { Created = 0, MultipleChoice = 1, AlreadySubscribed = 2, NotFound = 3 };
    static RBCreateSubscriptionResult CSResultCreated(RBFeedbinSubscription subscription);
    static RBCreateSubscriptionResult CSResultMultipleChoice(std::vector<RBFeedbinSubscriptionChoice> choices);
    static RBCreateSubscriptionResult CSResultAlreadySubscribed();
    static RBCreateSubscriptionResult CSResultNotFound();
    std::int64_t rawValue() const { return static_cast<std::int64_t>(kind_); }
    bool isCreated() const { return kind_ == Kind::Created; }
    bool isMultipleChoice() const { return kind_ == Kind::MultipleChoice; }
    bool alreadySubscribed() const { return kind_ == Kind::AlreadySubscribed; }
    bool notFound() const { return kind_ == Kind::NotFound; }
    const std::optional<RBFeedbinSubscription>& created() const { return created_; }
    const std::vector<RBFeedbinSubscriptionChoice>& multipleChoice() const { return choices_; }

private:
    Kind kind_ = Kind::NotFound;
    std::optional<RBFeedbinSubscription> created_;
    std::vector<RBFeedbinSubscriptionChoice> choices_;
};

// Every JSON object of a JSON array as a record; other elements are skipped.
template <class T>
std::vector<T> feedbinRecordsFromJSONArray(const pf::Value& array) {
    std::vector<T> out;
    if (!array.isArray()) return out;
    for (const auto& element : array.asArray()) {
        if (!element.isDictionary()) continue;
        T record;
        record.updateFromTransportJson(element.asDictionary());
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace lunvex::accounts
