#pragma once
// The table layer of the account databases: the protocol of stored objects,
// the base of every table class and a table of related objects with an
// in-memory cache.
//
// Every operation takes the handle of the running database queue block and
// runs on that queue's worker; the caches lock nothing and are touched only
// from there.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/accounts/store/db/DatabaseExtensions.h"

namespace lunvex {

class DatabaseObjectProtocol;
using DatabaseObjectPtr = std::shared_ptr<DatabaseObjectProtocol>;
using DatabaseObjects = std::vector<DatabaseObjectPtr>;

class DatabaseObjectProtocol {
public:
    virtual ~DatabaseObjectProtocol() = default;
    // The object's key in its table.
    virtual std::string databaseID() const = 0;
    // Column name to value of the row; nullopt when there is nothing to store.
    virtual std::optional<pf::Dictionary> databaseDictionary() const = 0;
    // The related objects under a relationship name, nullopt when there are none.
    virtual std::optional<DatabaseObjects> relatedObjectsWithName(const std::string& name) const = 0;
};

class DatabaseTable {
public:
    virtual ~DatabaseTable() = default;
    virtual std::string name() const { return ""; }

    ResultSetPtr selectRowsWhere(const std::string& key, const pf::Value& equals, pf::sql::Database& db) const;
    ResultSetPtr selectSingleRowWhere(const std::string& key, const pf::Value& equals, pf::sql::Database& db) const;
    // nullptr for an empty list.
    ResultSetPtr selectRowsWhereInValues(const std::string& key, const pf::sql::Params& values,
                                         pf::sql::Database& db) const;
    // true for an empty list.
    bool deleteRowsWhere(const std::string& key, const pf::sql::Params& equalsAnyValue, pf::sql::Database& db) const;
    bool updateRowsWithValue(const pf::Value& value, const std::string& valueKey, const std::string& whereKey,
                             const pf::sql::Params& matches, pf::sql::Database& db) const;
    bool updateRowsWithDictionary(const pf::Dictionary& values, const std::string& whereKey,
                                  const pf::sql::Params& matches, pf::sql::Database& db) const;
    bool insertRow(const pf::Dictionary& row, InsertType type, pf::sql::Database& db) const;
    // One statement per row, in order; true when at least one row went in.
    // A statement that fails is reported through *error (the first one).
    bool insertRows(const std::vector<pf::Dictionary>& rows, InsertType type, pf::sql::Database& db,
                    std::optional<pf::Error>* error = nullptr) const;
    static std::int64_t numberWithCountResultSet(pf::sql::ResultSet* rs);
    // Column 0 of the first row as an integer; 0 when there is none or the query fails.
    static std::int64_t numberWithSQLAndParameters(const std::string& sql, const pf::sql::Params& params,
                                                   pf::sql::Database& db);
    // Column names compare without letter case.
    bool containsColumn(const std::string& column, pf::sql::Database& db) const;
};

class DatabaseObjectCache {
public:
    void add(const DatabaseObjects& objects);
    DatabaseObjectPtr find(const std::string& databaseID) const;
    bool contains(const std::string& databaseID) const { return caches_.count(databaseID) != 0; }

private:
    std::map<std::string, DatabaseObjectPtr> caches_;
};

class DatabaseRelatedObjectsTable : public DatabaseTable {
public:
    explicit DatabaseRelatedObjectsTable(std::string databaseIDKey) : databaseIDKey_(std::move(databaseIDKey)) {}
    // nullopt for an empty list; cached objects first, then the ones read.
    std::optional<DatabaseObjects> fetchObjectsWithIDs(const std::set<std::string>& ids, pf::sql::Database& db);
    // Writes objects not cached yet, once ("insert or ignore"); never updates.
    void save(const DatabaseObjects& objects, pf::sql::Database& db, std::optional<pf::Error>* error = nullptr);
    DatabaseObjects objectsWithResultSet(pf::sql::ResultSet* rs) const;
    virtual DatabaseObjectPtr objectWithRow(pf::sql::ResultSet& row) const = 0;
    const std::string& databaseIDKey() const { return databaseIDKey_; }

private:
    DatabaseObjectCache cache_;
    std::string databaseIDKey_;
};

struct LookupValue {
    std::string objectID;
    std::string relatedObjectID;
    bool operator<(const LookupValue& o) const {
        return std::tie(objectID, relatedObjectID) < std::tie(o.objectID, o.relatedObjectID);
    }
};

class RelatedObjectIDsMap {
public:
    explicit RelatedObjectIDsMap(const std::set<LookupValue>& values);
    std::set<std::string> objectIDs() const;
    std::set<std::string> relatedObjectIDs() const;
    const std::map<std::string, std::set<std::string>>& dictionary() const { return dictionary_; }

private:
    std::map<std::string, std::set<std::string>> dictionary_;
};

class RelatedObjectsMap {
public:
    RelatedObjectsMap(const DatabaseObjects& relatedObjects, const RelatedObjectIDsMap& map);
    std::set<std::string> objectIDs() const;
    // The related objects of one object, nullopt when it has none.
    std::optional<DatabaseObjects> relatedObjects(const std::string& objectID) const;

private:
    std::map<std::string, DatabaseObjects> dictionary_;
};

class DatabaseLookupTable {
public:
    DatabaseLookupTable(std::string name, std::string objectIDKey, std::string relatedObjectIDKey,
                        std::shared_ptr<DatabaseRelatedObjectsTable> relatedTable, std::string relationshipName);

    std::optional<RelatedObjectsMap> fetchRelatedObjectsFor(const std::set<std::string>& objectIDs,
                                                            pf::sql::Database& db);
    // Keeps the links in step with each object's related objects (by
    // difference) and writes new related objects. Statement failures go to *error.
    void saveRelatedObjectsFor(const DatabaseObjects& objects, pf::sql::Database& db,
                               std::optional<pf::Error>* error = nullptr);
    std::optional<std::set<LookupValue>> fetchLookupValues(const std::set<std::string>& objectIDs,
                                                           pf::sql::Database& db) const;
    std::optional<RelatedObjectIDsMap> fetchRelatedObjectIDsMap(const std::set<std::string>& objectIDs,
                                                                pf::sql::Database& db) const;
    static DatabaseObjects uniqueArrayOfRelatedObjects(const DatabaseObjects& objects,
                                                       const std::string& relationshipName);
    const std::set<std::string>& objectIDsWithNoRelatedObjects() const { return objectIDsWithNoRelatedObjects_; }

private:
    void removeRelationshipsFor(const DatabaseObjects& objects, pf::sql::Database& db, std::optional<pf::Error>* error);
    void updateRelationshipsFor(const DatabaseObjects& objects, pf::sql::Database& db, std::optional<pf::Error>* error);
    bool check(bool ok, pf::sql::Database& db, std::optional<pf::Error>* error) const;

    std::string name_;
    std::string objectIDKey_;
    std::string relatedObjectIDKey_;
    std::shared_ptr<DatabaseRelatedObjectsTable> relatedTable_;
    std::string relationshipName_;
    std::set<std::string> objectIDsWithNoRelatedObjects_;
};

// The database IDs of objects.
std::set<std::string> databaseObject_databaseIDs(const DatabaseObjects& objects);

}  // namespace lunvex
