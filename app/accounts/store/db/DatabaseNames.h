#pragma once
// Table, relationship and column names of the account databases. SQL text of
// the account store pastes only these constants (checked identifiers), never
// outside input.
namespace lunvex {

struct ADDatabaseTableName {
    static constexpr const char* articles = "articles";
    static constexpr const char* authors = "authors";
    static constexpr const char* authorsLookup = "authorsLookup";
    static constexpr const char* statuses = "statuses";
    static constexpr const char* search = "search";
};

struct ADRelationshipName {
    static constexpr const char* authors = ADDatabaseTableName::authors;
};

struct ADDatabaseKey {
    static constexpr const char* articleID = "articleID";
    static constexpr const char* feedID = "feedID";
    static constexpr const char* uniqueID = "uniqueID";
    static constexpr const char* title = "title";
    static constexpr const char* contentHTML = "contentHTML";
    static constexpr const char* contentText = "contentText";
    static constexpr const char* url = "url";
    static constexpr const char* externalURL = "externalURL";
    static constexpr const char* summary = "summary";
    static constexpr const char* imageURL = "imageURL";
    static constexpr const char* bannerImageURL = "bannerImageURL";
    static constexpr const char* datePublished = "datePublished";
    static constexpr const char* dateModified = "dateModified";
    static constexpr const char* searchRowID = "searchRowID";
    static constexpr const char* authors = "authors";
    static constexpr const char* read = "read";
    static constexpr const char* starred = "starred";
    static constexpr const char* dateArrived = "dateArrived";
    static constexpr const char* tagName = "tagName";
    static constexpr const char* authorID = "authorID";
    static constexpr const char* name = "name";
    static constexpr const char* avatarURL = "avatarURL";
    static constexpr const char* emailAddress = "emailAddress";
    static constexpr const char* body = "body";
    static constexpr const char* rowID = "rowid";
};

struct SDBDatabaseTableName {
    static constexpr const char* syncStatus = "syncStatus";
};

struct SDBDatabaseKey {
    static constexpr const char* articleID = "articleID";
    static constexpr const char* key = "key";
    static constexpr const char* flag = "flag";
    static constexpr const char* selected = "selected";
};

}  // namespace lunvex
