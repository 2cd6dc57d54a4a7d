#include "app/accounts/store/db/DatabaseTable.h"

#include <algorithm>
#include <cctype>

#include "foundation/log/Log.h"

namespace lunvex {

namespace database_table_detail {

pf::sql::Params idParams(const std::set<std::string>& ids) {
    pf::sql::Params p;
    p.reserve(ids.size());
    for (const auto& id : ids) p.emplace_back(id);
    return p;
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace database_table_detail

std::set<std::string> databaseObject_databaseIDs(const DatabaseObjects& objects) {
    std::set<std::string> ids;
    for (const auto& o : objects)
        if (o) ids.insert(o->databaseID());
    return ids;
}

ResultSetPtr DatabaseTable::selectRowsWhere(const std::string& key, const pf::Value& equals,
                                            pf::sql::Database& db) const {
    return rb_selectRowsWhereKeyEqualsValue(db, key, equals, name());
}

ResultSetPtr DatabaseTable::selectSingleRowWhere(const std::string& key, const pf::Value& equals,
                                                 pf::sql::Database& db) const {
    return rb_selectSingleRowWhereKey(db, key, equals, name());
}

ResultSetPtr DatabaseTable::selectRowsWhereInValues(const std::string& key, const pf::sql::Params& values,
                                                    pf::sql::Database& db) const {
    if (values.empty()) return nullptr;
    return rb_selectRowsWhereKeyInValues(db, key, values, name());
}

bool DatabaseTable::deleteRowsWhere(const std::string& key, const pf::sql::Params& equalsAnyValue,
                                    pf::sql::Database& db) const {
    if (equalsAnyValue.empty()) return true;
    return rb_deleteRowsWhereKeyInValues(db, key, equalsAnyValue, name());
}

bool DatabaseTable::updateRowsWithValue(const pf::Value& value, const std::string& valueKey,
                                        const std::string& whereKey, const pf::sql::Params& matches,
                                        pf::sql::Database& db) const {
    return rb_updateRowsWithValue(db, value, valueKey, whereKey, matches, name());
}

bool DatabaseTable::updateRowsWithDictionary(const pf::Dictionary& values, const std::string& whereKey,
                                             const pf::sql::Params& matches, pf::sql::Database& db) const {
    return rb_updateRowsWithDictionaryWhereKeyInValues(db, values, whereKey, matches, name());
}

bool DatabaseTable::insertRow(const pf::Dictionary& row, InsertType type, pf::sql::Database& db) const {
    return rb_insertRowWithDictionary(db, row, type, name());
}

bool DatabaseTable::insertRows(const std::vector<pf::Dictionary>& rows, InsertType type, pf::sql::Database& db,
                               std::optional<pf::Error>* error) const {
    bool any = false;
    for (const auto& row : rows) {
        if (insertRow(row, type, db)) {
            any = true;
        } else if (error && !*error) {
            *error = db.lastError().value_or(pf::Error::make(kDatabaseExtensionsErrorDomain,
                                                             kDatabaseExtensionsErrorCode, "insert failed"));
        }
    }
    return any;
}

std::int64_t DatabaseTable::numberWithCountResultSet(pf::sql::ResultSet* rs) {
    if (!rs || !rs->next()) return 0;
    return rs->integer(0);
}

std::int64_t DatabaseTable::numberWithSQLAndParameters(const std::string& sql, const pf::sql::Params& params,
                                                       pf::sql::Database& db) {
    auto rs = db.query(sql, params);
    return numberWithCountResultSet(rs.get());
}

bool DatabaseTable::containsColumn(const std::string& column, pf::sql::Database& db) const {
    auto t = checkedIdentifier(name());
    if (!t) return false;
    auto rs = db.query("select * from " + *t + " limit 1;");
    if (!rs) return false;
    const std::string wanted = database_table_detail::lowered(column);
    for (int i = 0; i < rs->columnCount(); ++i) {
        if (database_table_detail::lowered(rs->columnName(i)) == wanted) return true;
    }
    return false;
}

void DatabaseObjectCache::add(const DatabaseObjects& objects) {
    for (const auto& o : objects)
        if (o) caches_[o->databaseID()] = o;
}

DatabaseObjectPtr DatabaseObjectCache::find(const std::string& databaseID) const {
    auto it = caches_.find(databaseID);
    return it == caches_.end() ? nullptr : it->second;
}

std::optional<DatabaseObjects> DatabaseRelatedObjectsTable::fetchObjectsWithIDs(const std::set<std::string>& ids,
                                                                                pf::sql::Database& db) {
    if (ids.empty()) return std::nullopt;
    DatabaseObjects result;
    std::set<std::string> missing;
    for (const auto& id : ids) {
        if (auto cached = cache_.find(id)) {
            result.push_back(cached);
        } else {
            missing.insert(id);
        }
    }
    if (!missing.empty()) {
        auto rs = selectRowsWhereInValues(databaseIDKey_, database_table_detail::idParams(missing), db);
        DatabaseObjects read = objectsWithResultSet(rs.get());
        cache_.add(read);
        result.insert(result.end(), read.begin(), read.end());
    }
    return result;
}

void DatabaseRelatedObjectsTable::save(const DatabaseObjects& objects, pf::sql::Database& db,
                                       std::optional<pf::Error>* error) {
    DatabaseObjects fresh;
    for (const auto& o : objects)
        if (o && !cache_.contains(o->databaseID())) fresh.push_back(o);
    if (fresh.empty()) return;
    std::vector<pf::Dictionary> rows;
    for (const auto& o : fresh)
        if (auto d = o->databaseDictionary(); d && !d->empty()) rows.push_back(*d);
    std::optional<pf::Error> failure;
    insertRows(rows, InsertType::InsertOrIgnore, db, &failure);
    if (failure) {
        if (error && !*error) *error = failure;
        return;  // not cached: a later save tries again
    }
    cache_.add(fresh);
}

DatabaseObjects DatabaseRelatedObjectsTable::objectsWithResultSet(pf::sql::ResultSet* rs) const {
    DatabaseObjects out;
    while (rs && rs->next()) {
        if (auto o = objectWithRow(*rs)) out.push_back(o);
    }
    return out;
}

RelatedObjectIDsMap::RelatedObjectIDsMap(const std::set<LookupValue>& values) {
    for (const auto& v : values) dictionary_[v.objectID].insert(v.relatedObjectID);
}

std::set<std::string> RelatedObjectIDsMap::objectIDs() const {
    std::set<std::string> ids;
    for (const auto& [k, v] : dictionary_) ids.insert(k);
    return ids;
}

std::set<std::string> RelatedObjectIDsMap::relatedObjectIDs() const {
    std::set<std::string> ids;
    for (const auto& entry : dictionary_) ids.insert(entry.second.begin(), entry.second.end());
    return ids;
}

RelatedObjectsMap::RelatedObjectsMap(const DatabaseObjects& relatedObjects, const RelatedObjectIDsMap& map) {
    std::map<std::string, DatabaseObjectPtr> byID;
    for (const auto& o : relatedObjects)
        if (o) byID.emplace(o->databaseID(), o);
    for (const auto& entry : map.dictionary()) {
        DatabaseObjects list;
        for (const auto& rid : entry.second) {
            auto it = byID.find(rid);
            if (it != byID.end()) list.push_back(it->second);
        }
        if (!list.empty()) dictionary_.emplace(entry.first, std::move(list));
    }
}

std::set<std::string> RelatedObjectsMap::objectIDs() const {
    std::set<std::string> ids;
    for (const auto& entry : dictionary_) ids.insert(entry.first);
    return ids;
}

std::optional<DatabaseObjects> RelatedObjectsMap::relatedObjects(const std::string& objectID) const {
    auto it = dictionary_.find(objectID);
    if (it == dictionary_.end()) return std::nullopt;
    return it->second;
}

DatabaseLookupTable::DatabaseLookupTable(std::string name, std::string objectIDKey, std::string relatedObjectIDKey,
                                         std::shared_ptr<DatabaseRelatedObjectsTable> relatedTable,
                                         std::string relationshipName)
    : name_(std::move(name)),
      objectIDKey_(std::move(objectIDKey)),
      relatedObjectIDKey_(std::move(relatedObjectIDKey)),
      relatedTable_(std::move(relatedTable)),
      relationshipName_(std::move(relationshipName)) {}

std::optional<std::set<LookupValue>> DatabaseLookupTable::fetchLookupValues(const std::set<std::string>& objectIDs,
                                                                            pf::sql::Database& db) const {
    if (objectIDs.empty()) return std::nullopt;
    auto rs = rb_selectRowsWhereKeyInValues(db, objectIDKey_, database_table_detail::idParams(objectIDs), name_);
    if (!rs) return std::nullopt;
    std::set<LookupValue> values;
    while (rs->next()) {
        auto o = rs->optionalString(objectIDKey_);
        auto r = rs->optionalString(relatedObjectIDKey_);
        if (o && r) values.insert(LookupValue{*o, *r});
    }
    if (rs->error()) return std::nullopt;
    return values;
}

std::optional<RelatedObjectIDsMap> DatabaseLookupTable::fetchRelatedObjectIDsMap(const std::set<std::string>& objectIDs,
                                                                                 pf::sql::Database& db) const {
    auto values = fetchLookupValues(objectIDs, db);
    if (!values) return std::nullopt;
    return RelatedObjectIDsMap(*values);
}

std::optional<RelatedObjectsMap> DatabaseLookupTable::fetchRelatedObjectsFor(const std::set<std::string>& objectIDs,
                                                                             pf::sql::Database& db) {
    std::set<std::string> remaining;
    for (const auto& id : objectIDs)
        if (!objectIDsWithNoRelatedObjects_.count(id)) remaining.insert(id);
    if (remaining.empty()) return std::nullopt;
    auto idMap = fetchRelatedObjectIDsMap(remaining, db);
    if (!idMap) {
        objectIDsWithNoRelatedObjects_.insert(remaining.begin(), remaining.end());
        return std::nullopt;
    }
    auto related = relatedTable_->fetchObjectsWithIDs(idMap->relatedObjectIDs(), db);
    if (!related || related->empty()) return std::nullopt;
    RelatedObjectsMap map(*related, *idMap);
    auto withEntries = map.objectIDs();
    for (const auto& id : remaining)
        if (!withEntries.count(id)) objectIDsWithNoRelatedObjects_.insert(id);
    return map;
}

bool DatabaseLookupTable::check(bool ok, pf::sql::Database& db, std::optional<pf::Error>* error) const {
    if (!ok && error && !*error)
        *error = db.lastError().value_or(pf::Error::make(kDatabaseExtensionsErrorDomain, kDatabaseExtensionsErrorCode,
                                                         "lookup statement failed"));
    return ok;
}

void DatabaseLookupTable::saveRelatedObjectsFor(const DatabaseObjects& objects, pf::sql::Database& db,
                                                std::optional<pf::Error>* error) {
    DatabaseObjects with, without;
    for (const auto& o : objects) {
        if (!o) continue;
        auto r = o->relatedObjectsWithName(relationshipName_);
        (r && !r->empty() ? with : without).push_back(o);
    }
    removeRelationshipsFor(without, db, error);
    if (!with.empty()) updateRelationshipsFor(with, db, error);
    for (const auto& o : without) objectIDsWithNoRelatedObjects_.insert(o->databaseID());
    for (const auto& o : with) objectIDsWithNoRelatedObjects_.erase(o->databaseID());
}

void DatabaseLookupTable::removeRelationshipsFor(const DatabaseObjects& objects, pf::sql::Database& db,
                                                 std::optional<pf::Error>* error) {
    pf::sql::Params ids;
    for (const auto& o : objects)
        if (!objectIDsWithNoRelatedObjects_.count(o->databaseID())) ids.emplace_back(o->databaseID());
    if (ids.empty()) return;
    check(rb_deleteRowsWhereKeyInValues(db, objectIDKey_, ids, name_), db, error);
}

void DatabaseLookupTable::updateRelationshipsFor(const DatabaseObjects& objects, pf::sql::Database& db,
                                                 std::optional<pf::Error>* error) {
    auto idMap = fetchRelatedObjectIDsMap(databaseObject_databaseIDs(objects), db);
    if (idMap) {
        auto t = checkedIdentifier(name_);
        auto ok = checkedIdentifier(objectIDKey_);
        auto rk = checkedIdentifier(relatedObjectIDKey_);
        for (const auto& o : objects) {
            auto related = o->relatedObjectsWithName(relationshipName_);
            if (!related || related->empty()) {
                pf::log::write("syncRelatedObjectsAndLookupTable should be called only on objects with related objects.");
                continue;
            }
            const std::string id = o->databaseID();
            std::set<std::string> wanted = databaseObject_databaseIDs(*related);
            std::set<std::string> existing;
            auto it = idMap->dictionary().find(id);
            if (it != idMap->dictionary().end()) existing = it->second;
            pf::sql::Params gone;
            for (const auto& e : existing)
                if (!wanted.count(e)) gone.emplace_back(e);
            if (!gone.empty() && !id.empty() && t && ok && rk) {
                pf::sql::Params params{pf::Value(id)};
                params.insert(params.end(), gone.begin(), gone.end());
                check(db.execute("delete from " + *t + " where " + *ok + "=? and " + *rk + " in " +
                                     *rb_SQLValueListWithPlaceholders(gone.size()),
                                 params),
                      db, error);
            }
            for (const auto& w : wanted) {
                if (existing.count(w)) continue;
                pf::Dictionary row;
                row.set(objectIDKey_, pf::Value(id));
                row.set(relatedObjectIDKey_, pf::Value(w));
                check(rb_insertRowWithDictionary(db, row, InsertType::InsertOrIgnore, name_), db, error);
            }
        }
    } else {
        check(false, db, error);
    }
    DatabaseObjects unique = uniqueArrayOfRelatedObjects(objects, relationshipName_);
    if (unique.empty()) {
        pf::log::write("updateRelationships: expected relatedObjectsToSave would not be empty. This should be unreachable.");
        return;
    }
    relatedTable_->save(unique, db, error);
}

DatabaseObjects DatabaseLookupTable::uniqueArrayOfRelatedObjects(const DatabaseObjects& objects,
                                                                 const std::string& relationshipName) {
    DatabaseObjects out;
    std::set<std::string> seen;
    for (const auto& o : objects) {
        auto related = o ? o->relatedObjectsWithName(relationshipName) : std::nullopt;
        if (!related || related->empty()) {
            pf::log::write("uniqueArrayOfRelatedObjects: expected every object to have related objects.");
            continue;
        }
        for (const auto& r : *related)
            if (r && seen.insert(r->databaseID()).second) out.push_back(r);
    }
    return out;
}

}  // namespace lunvex
