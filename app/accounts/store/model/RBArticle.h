#pragma once
// RBArticle: one article of a sync account as its article database hands it
// out, with its status and authors. Built from rows and parsed items, written
// back as rows, archived with the keyed archiver. A value object: articles
// handed out are not changed afterwards (byAdding makes a copy); the status
// they carry is the statuses table's shared object.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/accounts/store/model/RBArticleStatus.h"
#include "app/accounts/store/model/RBAuthor.h"
#include "app/accounts/store/model/RBParsedItem.h"

namespace lunvex {

class RBArticle;
using RBArticlePtr = std::shared_ptr<RBArticle>;
using RBArticles = std::vector<RBArticlePtr>;
using RBArticleStatuses = std::map<std::string, RBArticleStatusPtr>;

class RBArticle : public pf::Object, public pf::Coding, public DatabaseObjectProtocol {
public:
    static constexpr const char* kClassName = "RBArticle";
    using Text = std::optional<std::string>;
    using OptDate = std::optional<pf::Date>;

    // MD5 hex of "a b" ("(null)" for an absent part).
    static std::string calculatedArticleID(const Text& webFeedID, const Text& uniqueID);
    // Now plus one day: later dates from a feed are dropped.
    static pf::Date maximumDateAllowed();

    // Without an article ID, the ID is computed from webFeedID and uniqueID.
    static RBArticlePtr initWithAccountID(Text accountID, Text articleId, Text webFeedID, Text uniqueID, Text title,
                                          Text contentHTML, Text contentText, Text url, Text externalURL, Text summary,
                                          Text imageURL, OptDate datePublished, OptDate dateModified,
                                          std::optional<RBAuthors> authors, RBArticleStatusPtr status);
    // nullptr (and a log line) for a row without "articleID".
    static RBArticlePtr initWithRow(const Text& accountID, pf::sql::ResultSet& row, RBArticleStatusPtr status);
    static RBArticlePtr initWithParsedItem(const RBParsedItem& item, pf::Date maximumDateAllowed, const Text& accountID,
                                           const Text& webFeedID, RBArticleStatusPtr status);
    static RBArticles articlesWithParsedItems(const RBParsedItems& items, const std::string& webFeedID,
                                              const Text& accountID, const RBArticleStatuses& statuses);
    static RBArticles articlesWithWebFeedIDsAndItems(const std::map<std::string, RBParsedItems>& items,
                                                     const Text& accountID, const RBArticleStatuses& statuses);

    // This article, or a copy that carries exactly these authors.
    RBArticlePtr byAdding(const std::optional<RBAuthors>& authors) const;
    // Column to new value against the stored version; nullopt when nothing differs.
    std::optional<pf::Dictionary> changesFrom(const RBArticle& stored) const;
    bool isEqual(const RBArticle& other) const;
    bool isAllEqual(const RBArticle& other) const;

    std::string className() const override { return kClassName; }
    std::string databaseID() const override { return articleID; }
    std::optional<pf::Dictionary> databaseDictionary() const override;
    std::optional<DatabaseObjects> relatedObjectsWithName(const std::string& name) const override;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    static bool supportsSecureCoding() { return true; }

    std::string articleID;  // empty only for a decoded article that had none
    Text accountID, webFeedID, uniqueID, title, contentHTML, contentText, url, externalURL, summary, imageURL;
    OptDate datePublished, dateModified;
    std::optional<RBAuthors> authors;
    RBArticleStatusPtr status;
};

// Decodes an archived article; only the store's own classes are accepted.
RBArticlePtr unarchivedArticle(const pf::Data& data, pf::ErrorOut error = nullptr);

std::set<std::string> articleIDs(const RBArticles& articles);
std::set<std::string> articleIDs(const RBParsedItems& items);
RBArticles unreadArticles(const RBArticles& articles);
bool containsAccountID(const RBArticles& articles, const std::optional<std::string>& accountID,
                       const std::string& articleID);
std::vector<RBArticleStatusPtr> ElementArticle_statuses(const RBArticles& articles);
std::map<std::string, RBArticlePtr> ElementArticle_dictionary(const RBArticles& articles);
DatabaseObjects ElementArticle_databaseObjects(const RBArticles& articles);
std::vector<pf::Dictionary> ElementArticle_databaseDictionaries(const RBArticles& articles);

}  // namespace lunvex
