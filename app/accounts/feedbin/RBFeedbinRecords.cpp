#include "app/accounts/feedbin/RBFeedbinRecords.h"

#include <cmath>

namespace lunvex::accounts {

namespace rb_feedbin_records_detail {
pf::Value textOut(const FeedbinText& text) { return pf::Value(text.value_or("")); }
pf::Value numberOut(const FeedbinNumber& number) { return pf::Value(number.value_or(0)); }
}  // namespace rb_feedbin_records_detail

FeedbinText feedbinText(const pf::Dictionary& json, const std::string& key, const FeedbinText& current) {
    const pf::Value& v = json.get(key);
    if (v.isString()) return v.asString();
    if (v.isBool()) return std::string(v.boolValue() ? "1" : "0");
    if (v.isInteger()) return std::to_string(v.integerValue());
    if (v.isReal()) {
        double d = v.doubleValue();
        if (std::floor(d) == d && std::fabs(d) < 9e15) return std::to_string(static_cast<std::int64_t>(d));
        return std::to_string(d);
    }
    return current;
}

FeedbinNumber feedbinNumber(const pf::Dictionary& json, const std::string& key, const FeedbinNumber& current) {
    const pf::Value& v = json.get(key);
    if (v.isNull()) return current;
    if (v.isInteger() || v.isReal()) return v.integerValue();
    return std::nullopt;
}

std::optional<pf::Value> RBFeedbinSubscriptionJSONFeed::transportJson() const {
    return pf::Value(pf::Dictionary{{"favicon", rb_feedbin_records_detail::textOut(favicon)}, {"icon", rb_feedbin_records_detail::textOut(icon)}});
}
void RBFeedbinSubscriptionJSONFeed::updateFromTransportJson(const pf::Dictionary& json) {
    favicon = feedbinText(json, "favicon", favicon);
    icon = feedbinText(json, "icon", icon);
}

std::optional<pf::Value> RBFeedbinSubscription::transportJson() const {
    pf::Value feed = pf::Value("");
    if (jsonFeed) feed = pf::Value(jsonFeed->transportJsonString().value_or(""));
    return pf::Value(pf::Dictionary{{"id", rb_feedbin_records_detail::numberOut(subscriptionID)},
                                    {"feed_id", rb_feedbin_records_detail::numberOut(feedID)},
                                    {"title", rb_feedbin_records_detail::textOut(name)},
                                    {"feed_url", rb_feedbin_records_detail::textOut(url)},
                                    {"site_url", rb_feedbin_records_detail::textOut(homePageURL)},
                                    {"json_feed", feed}});
}
void RBFeedbinSubscription::updateFromTransportJson(const pf::Dictionary& json) {
    subscriptionID = feedbinNumber(json, "id", subscriptionID);
    feedID = feedbinNumber(json, "feed_id", feedID);
    name = feedbinText(json, "title", name);
    url = feedbinText(json, "feed_url", url);
    homePageURL = feedbinText(json, "site_url", homePageURL);
    const pf::Value& feed = json.get("json_feed");
    jsonFeed.reset();
    if (feed.isDictionary() && feed.asDictionary().size() > 0) {
        jsonFeed = std::make_shared<RBFeedbinSubscriptionJSONFeed>();
        jsonFeed->updateFromTransportJson(feed.asDictionary());
    }
}

std::optional<pf::Value> RBFeedbinCreateSubscription::transportJson() const {
    return pf::Value(pf::Dictionary{{"feed_url", rb_feedbin_records_detail::textOut(feedURL)}});
}
void RBFeedbinCreateSubscription::updateFromTransportJson(const pf::Dictionary& json) {
    feedURL = feedbinText(json, "feed_url", feedURL);
}

std::optional<pf::Value> RBFeedbinUpdateSubscription::transportJson() const {
    return pf::Value(pf::Dictionary{{"title", rb_feedbin_records_detail::textOut(title)}});
}
void RBFeedbinUpdateSubscription::updateFromTransportJson(const pf::Dictionary& json) {
    title = feedbinText(json, "title", title);
}

std::optional<pf::Value> RBFeedbinSubscriptionChoice::transportJson() const {
    return pf::Value(pf::Dictionary{{"title", rb_feedbin_records_detail::textOut(name)}, {"feed_url", rb_feedbin_records_detail::textOut(url)}});
}
void RBFeedbinSubscriptionChoice::updateFromTransportJson(const pf::Dictionary& json) {
    name = feedbinText(json, "title", name);
    url = feedbinText(json, "feed_url", url);
}

std::optional<pf::Value> RBFeedbinTag::transportJson() const {
    return pf::Value(pf::Dictionary{{"id", rb_feedbin_records_detail::numberOut(tagID)}, {"name", rb_feedbin_records_detail::textOut(name)}});
}
void RBFeedbinTag::updateFromTransportJson(const pf::Dictionary& json) {
    tagID = feedbinNumber(json, "id", tagID);
    name = feedbinText(json, "name", name);
}

std::optional<pf::Value> RBFeedbinRenameTag::transportJson() const {
    return pf::Value(pf::Dictionary{{"old_name", rb_feedbin_records_detail::textOut(oldName)}, {"new_name", rb_feedbin_records_detail::textOut(mNewName)}});
}
void RBFeedbinRenameTag::updateFromTransportJson(const pf::Dictionary& json) {
    oldName = feedbinText(json, "old_name", oldName);
    mNewName = feedbinText(json, "new_name", mNewName);
}

std::optional<pf::Value> RBFeedbinTagging::transportJson() const {
    return pf::Value(pf::Dictionary{{"id", rb_feedbin_records_detail::numberOut(taggingID)}, {"feed_id", rb_feedbin_records_detail::numberOut(feedID)}, {"name", rb_feedbin_records_detail::textOut(name)}});
}
void RBFeedbinTagging::updateFromTransportJson(const pf::Dictionary& json) {
    taggingID = feedbinNumber(json, "id", taggingID);
    feedID = feedbinNumber(json, "feed_id", feedID);
    name = feedbinText(json, "name", name);
}

std::optional<pf::Value> RBFeedbinCreateTagging::transportJson() const {
    return pf::Value(pf::Dictionary{{"feed_id", rb_feedbin_records_detail::numberOut(feedID)}, {"name", rb_feedbin_records_detail::textOut(name)}});
}
void RBFeedbinCreateTagging::updateFromTransportJson(const pf::Dictionary& json) {
    feedID = feedbinNumber(json, "feed_id", feedID);
    name = feedbinText(json, "name", name);
}

std::optional<pf::Value> RBFeedbinImportResult::transportJson() const {
    return pf::Value(pf::Dictionary{{"id", pf::Value(importResultID)}, {"complete", pf::Value(complete ? 1 : 0)}});
}
void RBFeedbinImportResult::updateFromTransportJson(const pf::Dictionary& json) {
    if (const auto& v = json.get("id"); v.isNumber()) importResultID = v.integerValue();
    if (const auto& v = json.get("complete"); v.isNumber()) complete = v.boolValue();
}

std::optional<pf::Value> RBFeedbinEntryIDList::transportJson() const {
    pf::Array array;
    array.reserve(ids.size());
    for (auto id : ids) array.emplace_back(id);
    return pf::Value(pf::Dictionary{{key_, pf::Value(std::move(array))}});
}
void RBFeedbinEntryIDList::updateFromTransportJson(const pf::Dictionary& json) {
    std::vector<std::int64_t> fresh;
    if (const auto& v = json.get(key_); v.isArray())
        for (const auto& element : v.asArray())
            if (element.isInteger() || element.isReal()) fresh.push_back(element.integerValue());
    ids = std::move(fresh);
}

std::optional<pf::Value> RBFeedbinEntryJSONFeedAuthor::transportJson() const {
    return pf::Value(pf::Dictionary{{"url", rb_feedbin_records_detail::textOut(url)}, {"avatar", rb_feedbin_records_detail::textOut(avatarURL)}});
}
void RBFeedbinEntryJSONFeedAuthor::updateFromTransportJson(const pf::Dictionary& json) {
    url = feedbinText(json, "url", url);
    avatarURL = feedbinText(json, "avatar", avatarURL);
}

std::optional<pf::Value> RBFeedbinEntryJSONFeed::transportJson() const {
    return pf::Value(pf::Dictionary{{"author", jsonFeedAuthor ? *jsonFeedAuthor->transportJson() : pf::Value("")}});
}
void RBFeedbinEntryJSONFeed::updateFromTransportJson(const pf::Dictionary& json) {
    if (const auto& v = json.get("author"); v.isDictionary()) {
        if (!jsonFeedAuthor) jsonFeedAuthor = std::make_shared<RBFeedbinEntryJSONFeedAuthor>();
        jsonFeedAuthor->updateFromTransportJson(v.asDictionary());
    }
}

std::optional<pf::Value> RBFeedbinEntry::transportJson() const {
    return pf::Value(pf::Dictionary{{"id", rb_feedbin_records_detail::numberOut(articleID)},
                                    {"feed_id", rb_feedbin_records_detail::numberOut(feedID)},
                                    {"title", rb_feedbin_records_detail::textOut(title)},
                                    {"url", rb_feedbin_records_detail::textOut(url)},
                                    {"author", rb_feedbin_records_detail::textOut(authorName)},
                                    {"content", rb_feedbin_records_detail::textOut(contentHTML)},
                                    {"summary", rb_feedbin_records_detail::textOut(summary)},
                                    {"published", rb_feedbin_records_detail::textOut(datePublished)},
                                    {"created_at", rb_feedbin_records_detail::textOut(dateArrived)},
                                    {"json_feed", jsonFeed ? *jsonFeed->transportJson() : pf::Value("")}});
}
void RBFeedbinEntry::updateFromTransportJson(const pf::Dictionary& json) {
    articleID = feedbinNumber(json, "id", articleID);
    feedID = feedbinNumber(json, "feed_id", feedID);
    title = feedbinText(json, "title", title);
    url = feedbinText(json, "url", url);
    authorName = feedbinText(json, "author", authorName);
    contentHTML = feedbinText(json, "content", contentHTML);
    summary = feedbinText(json, "summary", summary);
    datePublished = feedbinText(json, "published", datePublished);
    dateArrived = feedbinText(json, "created_at", dateArrived);
    if (const auto& v = json.get("json_feed"); v.isDictionary()) {
        if (!jsonFeed) jsonFeed = std::make_shared<RBFeedbinEntryJSONFeed>();
        jsonFeed->updateFromTransportJson(v.asDictionary());
    }
    if (const auto& images = json.get("images"); images.isDictionary()) {
        const auto& size1 = images.asDictionary().get("size_1");
        if (size1.isDictionary() && size1.asDictionary().get("cdn_url").isString()) {
            imageUrl = size1.asDictionary().get("cdn_url").asString();
        } else {
            const auto& original = images.asDictionary().get("original_url");
            imageUrl = original.isString() ? FeedbinText(original.asString()) : std::nullopt;
        }
    }
}

RBCreateSubscriptionResult RBCreateSubscriptionResult::CSResultCreated(RBFeedbinSubscription subscription) {
    RBCreateSubscriptionResult r;
    r.kind_ = Kind::Created;
    r.created_ = std::move(subscription);
    return r;
}
RBCreateSubscriptionResult RBCreateSubscriptionResult::CSResultMultipleChoice(std::vector<RBFeedbinSubscriptionChoice> choices) {
    RBCreateSubscriptionResult r;
    r.kind_ = Kind::MultipleChoice;
    r.choices_ = std::move(choices);
    return r;
}
RBCreateSubscriptionResult RBCreateSubscriptionResult::CSResultAlreadySubscribed() {
    RBCreateSubscriptionResult r;
    r.kind_ = Kind::AlreadySubscribed;
    return r;
}
RBCreateSubscriptionResult RBCreateSubscriptionResult::CSResultNotFound() { return RBCreateSubscriptionResult(); }

}  // namespace lunvex::accounts
