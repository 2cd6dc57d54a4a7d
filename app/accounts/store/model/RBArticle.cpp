#include "app/accounts/store/model/RBArticle.h"

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace rb_article_detail {

const pf::CodingRegistration kRBArticleRegistration(RBArticle::kClassName, &RBArticle::initWithCoder);

void put(pf::Dictionary& d, const char* key, const std::optional<std::string>& v) {
    if (v) d.set(key, pf::Value(*v));
}
void putDate(pf::Dictionary& d, const char* key, const std::optional<pf::Date>& v) {
    if (v) d.set(key, pf::Value(*v));
}
std::optional<pf::Date> bounded(const std::optional<pf::Date>& d, pf::Date max) {
    if (d && d->secondsSince1970 > max.secondsSince1970) return std::nullopt;
    return d;
}

}  // namespace rb_article_detail

std::string RBArticle::calculatedArticleID(const Text& webFeedID, const Text& uniqueID) {
    return yw::MD5String(webFeedID.value_or("(null)") + " " + uniqueID.value_or("(null)"));
}

pf::Date RBArticle::maximumDateAllowed() { return pf::Date::now().addingSeconds(86400); }

RBArticlePtr RBArticle::initWithAccountID(Text accountID, Text articleId, Text webFeedID, Text uniqueID, Text title,
                                          Text contentHTML, Text contentText, Text url, Text externalURL, Text summary,
                                          Text imageURL, OptDate datePublished, OptDate dateModified,
                                          std::optional<RBAuthors> authors, RBArticleStatusPtr status) {
    auto a = std::make_shared<RBArticle>();
    a->accountID = std::move(accountID);
    a->webFeedID = std::move(webFeedID);
    a->uniqueID = std::move(uniqueID);
    a->title = std::move(title);
    a->contentHTML = std::move(contentHTML);
    a->contentText = std::move(contentText);
    a->url = std::move(url);
    a->externalURL = std::move(externalURL);
    a->summary = std::move(summary);
    a->imageURL = std::move(imageURL);
    a->datePublished = datePublished;
    a->dateModified = dateModified;
    a->authors = std::move(authors);
    a->status = std::move(status);
    a->articleID = articleId ? *articleId : calculatedArticleID(a->webFeedID, a->uniqueID);
    return a;
}

RBArticlePtr RBArticle::initWithRow(const Text& accountID, pf::sql::ResultSet& row, RBArticleStatusPtr status) {
    auto id = row.optionalString(ADDatabaseKey::articleID);
    if (!id) {
        pf::log::write("Expected articleID.");
        return nullptr;
    }
    return initWithAccountID(accountID, id, row.optionalString(ADDatabaseKey::feedID),
                             row.optionalString(ADDatabaseKey::uniqueID), row.optionalString(ADDatabaseKey::title),
                             row.optionalString(ADDatabaseKey::contentHTML),
                             row.optionalString(ADDatabaseKey::contentText), row.optionalString(ADDatabaseKey::url),
                             row.optionalString(ADDatabaseKey::externalURL), row.optionalString(ADDatabaseKey::summary),
                             row.optionalString(ADDatabaseKey::imageURL), dateForColumn(row, ADDatabaseKey::datePublished),
                             dateForColumn(row, ADDatabaseKey::dateModified), std::nullopt, std::move(status));
}

RBArticlePtr RBArticle::initWithParsedItem(const RBParsedItem& item, pf::Date max, const Text& accountID,
                                           const Text& webFeedID, RBArticleStatusPtr status) {
    Text id = item.syncServiceID ? item.syncServiceID : Text(item.articleID());
    OptDate published = item.datePublished ? item.datePublished : item.dateModified;
    return initWithAccountID(accountID, id, webFeedID, item.uniqueID, item.title, item.contentHTML, item.contentText,
                             item.url, item.externalURL, item.summary, item.imageURL,
                             rb_article_detail::bounded(published, max),
                             rb_article_detail::bounded(item.dateModified, max),
                             RBAuthor::AuthorsWithParsedAuthors(item.authors), std::move(status));
}

RBArticles RBArticle::articlesWithParsedItems(const RBParsedItems& items, const std::string& webFeedID,
                                              const Text& accountID, const RBArticleStatuses& statuses) {
    const pf::Date max = maximumDateAllowed();
    RBArticles out;
    out.reserve(items.size());
    for (const auto& item : items) {
        if (!item) continue;
        auto it = statuses.find(item->articleID());
        out.push_back(initWithParsedItem(*item, max, accountID, webFeedID, it == statuses.end() ? nullptr : it->second));
    }
    return out;
}

RBArticles RBArticle::articlesWithWebFeedIDsAndItems(const std::map<std::string, RBParsedItems>& items,
                                                     const Text& accountID, const RBArticleStatuses& statuses) {
    RBArticles out;
    for (const auto& [feedID, list] : items) {
        RBArticles part = articlesWithParsedItems(list, feedID, accountID, statuses);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

RBArticlePtr RBArticle::byAdding(const std::optional<RBAuthors>& newAuthors) const {
    auto self = std::const_pointer_cast<RBArticle>(std::static_pointer_cast<const RBArticle>(shared_from_this()));
    if (!newAuthors || newAuthors->empty()) return self;
    auto copy = std::make_shared<RBArticle>();
    copy->articleID = articleID;
    copy->accountID = accountID;
    copy->webFeedID = webFeedID;
    copy->uniqueID = uniqueID;
    copy->title = title;
    copy->contentHTML = contentHTML;
    copy->contentText = contentText;
    copy->url = url;
    copy->externalURL = externalURL;
    copy->summary = summary;
    copy->imageURL = imageURL;
    copy->datePublished = datePublished;
    copy->dateModified = dateModified;
    copy->authors = newAuthors;
    copy->status = status;
    return copy;
}

std::optional<pf::Dictionary> RBArticle::changesFrom(const RBArticle& stored) const {
    if (&stored == this) return std::nullopt;
    pf::Dictionary d;
    if (uniqueID != stored.uniqueID && uniqueID) d.set(ADDatabaseKey::uniqueID, pf::Value(*uniqueID));
    const std::pair<const char*, const Text RBArticle::*> texts[] = {
        {ADDatabaseKey::title, &RBArticle::title},         {ADDatabaseKey::contentHTML, &RBArticle::contentHTML},
        {ADDatabaseKey::contentText, &RBArticle::contentText}, {ADDatabaseKey::url, &RBArticle::url},
        {ADDatabaseKey::externalURL, &RBArticle::externalURL}, {ADDatabaseKey::summary, &RBArticle::summary},
        {ADDatabaseKey::imageURL, &RBArticle::imageURL},
    };
    for (const auto& [key, member] : texts) {
        if (this->*member != stored.*member) d.set(key, pf::Value((this->*member).value_or("")));
    }
    if (datePublished != stored.datePublished && datePublished)
        d.set(ADDatabaseKey::datePublished, pf::Value(*datePublished));
    if (dateModified != stored.dateModified && dateModified)
        d.set(ADDatabaseKey::dateModified, pf::Value(*dateModified));
    if (d.empty()) return std::nullopt;
    return d;
}

bool RBArticle::isEqual(const RBArticle& other) const {
    if (this == &other) return true;
    if (articleID.empty()) return other.articleID.empty();
    return articleID == other.articleID;
}

bool RBArticle::isAllEqual(const RBArticle& o) const {
    if (this == &o) return true;
    bool statusEqual = (!status && !o.status) ||
                       (status && o.status && status->articleID == o.status->articleID &&
                        status->read() == o.status->read() && status->starred() == o.status->starred());
    return accountID == o.accountID && articleID == o.articleID && webFeedID == o.webFeedID &&
           uniqueID == o.uniqueID && title == o.title && contentHTML == o.contentHTML &&
           contentText == o.contentText && url == o.url && externalURL == o.externalURL && summary == o.summary &&
           imageURL == o.imageURL && datePublished == o.datePublished && dateModified == o.dateModified &&
           sameAuthors(authors, o.authors) && statusEqual;
}

std::optional<pf::Dictionary> RBArticle::databaseDictionary() const {
    pf::Dictionary d;
    if (!articleID.empty()) d.set(ADDatabaseKey::articleID, pf::Value(articleID));
    rb_article_detail::put(d, ADDatabaseKey::feedID, webFeedID);
    rb_article_detail::put(d, ADDatabaseKey::uniqueID, uniqueID);
    rb_article_detail::put(d, ADDatabaseKey::title, title);
    rb_article_detail::put(d, ADDatabaseKey::contentHTML, contentHTML);
    rb_article_detail::put(d, ADDatabaseKey::contentText, contentText);
    rb_article_detail::put(d, ADDatabaseKey::url, url);
    rb_article_detail::put(d, ADDatabaseKey::externalURL, externalURL);
    rb_article_detail::put(d, ADDatabaseKey::summary, summary);
    rb_article_detail::put(d, ADDatabaseKey::imageURL, imageURL);
    rb_article_detail::putDate(d, ADDatabaseKey::datePublished, datePublished);
    rb_article_detail::putDate(d, ADDatabaseKey::dateModified, dateModified);
    if (d.empty()) return std::nullopt;
    return d;
}

std::optional<DatabaseObjects> RBArticle::relatedObjectsWithName(const std::string& name) const {
    if (name != ADRelationshipName::authors || !authors) return std::nullopt;
    return DatabaseObjects(authors->begin(), authors->end());
}

void RBArticle::encodeWithCoder(pf::Coder& c) const {
    auto text = [&](const Text& v, const char* key) {
        if (v) c.encodeString(*v, key);
    };
    text(accountID, "accountID");
    if (!articleID.empty()) c.encodeString(articleID, "articleID");
    text(webFeedID, "webFeedID");
    text(uniqueID, "uniqueID");
    text(title, "title");
    text(contentHTML, "contentHTML");
    text(contentText, "contentText");
    text(url, "url");
    text(externalURL, "externalURL");
    text(summary, "summary");
    text(imageURL, "imageURL");
    if (datePublished) c.encodeDate(*datePublished, "datePublished");
    if (dateModified) c.encodeDate(*dateModified, "dateModified");
    if (authors) text(elementAuthor_Json(*authors), "authors");
    if (status) c.encodeObject(status, "status");
}

pf::ObjectPtr RBArticle::initWithCoder(pf::Coder& c) {
    auto a = std::make_shared<RBArticle>();
    a->accountID = c.decodeString("accountID");
    a->articleID = c.decodeString("articleID").value_or("");
    a->webFeedID = c.decodeString("webFeedID");
    a->uniqueID = c.decodeString("uniqueID");
    a->title = c.decodeString("title");
    a->contentHTML = c.decodeString("contentHTML");
    a->contentText = c.decodeString("contentText");
    a->url = c.decodeString("url");
    a->externalURL = c.decodeString("externalURL");
    a->summary = c.decodeString("summary");
    a->imageURL = c.decodeString("imageURL");
    a->datePublished = c.decodeDate("datePublished");
    a->dateModified = c.decodeDate("dateModified");
    if (auto json = c.decodeString("authors")) a->authors = RBAuthor::authorsWithJSON(json);
    pf::Value s = c.decodeObjectOfClasses({RBArticleStatus::kClassName}, "status");
    if (s.isObject()) a->status = s.asObjectOf<RBArticleStatus>();
    return a;
}

RBArticlePtr unarchivedArticle(const pf::Data& data, pf::ErrorOut error) {
    return pf::KeyedUnarchiver::unarchivedObjectOfClass<RBArticle>(
        {RBArticle::kClassName, RBArticleStatus::kClassName}, data, error);
}

std::set<std::string> articleIDs(const RBArticles& articles) {
    std::set<std::string> ids;
    for (const auto& a : articles)
        if (a && !a->articleID.empty()) ids.insert(a->articleID);
    return ids;
}

std::set<std::string> articleIDs(const RBParsedItems& items) {
    std::set<std::string> ids;
    for (const auto& i : items)
        if (i) ids.insert(i->articleID());
    return ids;
}

RBArticles unreadArticles(const RBArticles& articles) {
    RBArticles out;
    for (const auto& a : articles)
        if (a && (!a->status || !a->status->read())) out.push_back(a);
    return out;
}

bool containsAccountID(const RBArticles& articles, const std::optional<std::string>& accountID,
                       const std::string& articleID) {
    for (const auto& a : articles)
        if (a && a->accountID == accountID && a->articleID == articleID) return true;
    return false;
}

std::vector<RBArticleStatusPtr> ElementArticle_statuses(const RBArticles& articles) {
    std::vector<RBArticleStatusPtr> out;
    for (const auto& a : articles)
        if (a && a->status) out.push_back(a->status);
    return out;
}

std::map<std::string, RBArticlePtr> ElementArticle_dictionary(const RBArticles& articles) {
    std::map<std::string, RBArticlePtr> out;
    for (const auto& a : articles)
        if (a) out[a->articleID] = a;
    return out;
}

DatabaseObjects ElementArticle_databaseObjects(const RBArticles& articles) {
    return DatabaseObjects(articles.begin(), articles.end());
}

std::vector<pf::Dictionary> ElementArticle_databaseDictionaries(const RBArticles& articles) {
    std::vector<pf::Dictionary> out;
    for (const auto& a : articles)
        if (a)
            if (auto d = a->databaseDictionary()) out.push_back(std::move(*d));
    return out;
}

}  // namespace lunvex
