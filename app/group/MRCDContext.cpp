#include "app/group/MRCDContext.h"

#include <algorithm>

#include "app/group/MRCDRecord.h"
#include "foundation/sql/Database.h"

namespace lunvex::group {

namespace {

constexpr const char* kErrorDomain = "MRCDErrorDomain";
constexpr const char* kPrimaryKey = "Z_PK";

void fail(pf::ErrorOut error, std::int64_t code, const std::string& message) {
    if (error) *error = pf::Error(kErrorDomain, code, pf::Dictionary{{pf::kLocalizedDescriptionKey, pf::Value(message)}});
}

std::string columnType(MRCDAttributeType t) {
    switch (t) {
        case MRCDAttributeType::String: return "TEXT";
        case MRCDAttributeType::Date:
        case MRCDAttributeType::Double: return "REAL";
        default: return "INTEGER";
    }
}

// Model names are fixed by the code; quoting still refuses anything odd.
std::string quoted(const std::string& name) { return pf::sql::Database::quoteIdentifier(name).value_or("\"\""); }

pf::Value fromColumn(const MRCDAttribute& a, const pf::Value& v) {
    if (v.isNull()) return v;
    switch (a.type) {
        case MRCDAttributeType::Boolean: return pf::Value(v.boolValue());
        case MRCDAttributeType::Date: return pf::Value(pf::Date{v.doubleValue()});
        case MRCDAttributeType::Double: return pf::Value(v.doubleValue());
        case MRCDAttributeType::String: return v.isString() ? v : pf::Value(v.description());
        default: return pf::Value(v.integerValue());
    }
}

}  // namespace

std::shared_ptr<MRCDContext> MRCDContext::open(const std::string& path, MRCDModelPtr model, pf::ErrorOut error) {
    if (!model) {
        fail(error, 1, "no model");
        return nullptr;
    }
    auto db = pf::sql::Database::open(path, pf::sql::Database::Mode::ReadWriteCreate, error);
    if (!db) return nullptr;
    // The other process may hold the write lock for a while; wait for it.
    db->scalar("PRAGMA busy_timeout = 15000");
    db->scalar("PRAGMA journal_mode = WAL");
    std::shared_ptr<MRCDContext> ctx(new MRCDContext(path, std::move(model), std::move(db)));
    if (!ctx->createTables(error)) return nullptr;
    return ctx;
}

MRCDContext::MRCDContext(std::string path, MRCDModelPtr model, std::shared_ptr<pf::sql::Database> db)
    : path_(std::move(path)), model_(std::move(model)), db_(std::move(db)) {}

MRCDContext::~MRCDContext() = default;

bool MRCDContext::createTables(pf::ErrorOut error) {
    return db_->transaction(
        [&](pf::sql::Database& db) {
            for (const auto& e : model_->entities()) {
                std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(e.name) + " (" + quoted(kPrimaryKey) +
                                  " INTEGER PRIMARY KEY AUTOINCREMENT";
                for (const auto& a : e.attributes) sql += ", " + quoted(a.name) + " " + columnType(a.type);
                sql += ")";
                if (!db.execute(sql, {}, error)) return false;
                // A store written by an older model gains the new attributes.
                for (const auto& a : e.attributes)
                    if (!db.columnExists(e.name, a.name) && !db.addColumn(e.name, a.name, columnType(a.type)))
                        return false;
                for (const auto& a : e.attributes) {
                    if (!a.unique) continue;
                    std::string index = "CREATE UNIQUE INDEX IF NOT EXISTS " + quoted(e.name + "_" + a.name) +
                                        " ON " + quoted(e.name) + " (" + quoted(a.name) + ")";
                    if (!db.execute(index, {}, error)) return false;
                }
            }
            return true;
        },
        error);
}

MRCDRecordPtr MRCDContext::insertNewObject(const std::string& entityName) {
    const MRCDEntity* e = model_->entity(entityName);
    if (!e) return nullptr;
    MRCDRecordPtr r = e->make ? e->make() : std::make_shared<MRCDRecord>();
    r->entity_ = e;
    r->context_ = weak_from_this();
    // Scalars start at 0 in the store too, so predicates on them match new records.
    for (const auto& a : e->attributes)
        if (a.type == MRCDAttributeType::Boolean) r->values_[a.name] = pf::Value(false);
        else if (a.type == MRCDAttributeType::Integer16 || a.type == MRCDAttributeType::Integer64)
            r->values_[a.name] = pf::Value(0);
    inserted_.push_back(r);
    return r;
}

void MRCDContext::markUpdated(const MRCDRecordPtr& record) {
    if (record->objectID_ != 0 && !record->deleted_) updated_.insert(record);
}

MRCDRecordPtr MRCDContext::recordFromRow(const MRCDEntity& entity, const pf::Dictionary& row) {
    std::int64_t id = row.get(kPrimaryKey).integerValue();
    auto key = std::make_pair(entity.name, id);
    if (auto it = registered_.find(key); it != registered_.end()) {
        if (auto live = it->second.lock()) {
            // Unsaved changes win; otherwise take what the store holds now.
            if (!updated_.count(live)) {
                for (const auto& a : entity.attributes) {
                    pf::Value value = fromColumn(a, row.get(a.name));
                    if (value.isNull()) live->values_.erase(a.name);
                    else live->values_[a.name] = value;
                }
            }
            return live;
        }
    }
    MRCDRecordPtr r = entity.make ? entity.make() : std::make_shared<MRCDRecord>();
    r->entity_ = &entity;
    r->context_ = weak_from_this();
    r->objectID_ = id;
    for (const auto& a : entity.attributes) {
        pf::Value value = fromColumn(a, row.get(a.name));
        if (!value.isNull()) r->values_[a.name] = value;
    }
    registered_[key] = r;
    return r;
}

std::optional<std::string> MRCDContext::selectSQL(const MRCDFetchRequest& request, const MRCDEntity& entity,
                                                  bool countOnly, pf::Array& params, pf::ErrorOut error) const {
    std::string sql = countOnly ? "SELECT COUNT(*) FROM " + quoted(entity.name) : "SELECT * FROM " + quoted(entity.name);
    if (request.predicate) {
        auto where = request.predicate->sqlWhere(entity, params);
        if (!where) {
            fail(error, 2, "the predicate names what " + entity.name + " does not have: " + request.predicate->description());
            return std::nullopt;
        }
        sql += " WHERE " + *where;
    }
    if (!countOnly && !request.sortKey.empty()) {
        if (!entity.has(request.sortKey)) {
            fail(error, 3, entity.name + " has no sort key " + request.sortKey);
            return std::nullopt;
        }
        sql += " ORDER BY " + quoted(request.sortKey) + (request.ascending ? " ASC" : " DESC");
    }
    if (!countOnly && request.limit > 0) sql += " LIMIT " + std::to_string(request.limit);
    return sql;
}

std::vector<MRCDRecordPtr> MRCDContext::fetch(const MRCDFetchRequest& request, pf::ErrorOut error) {
    std::vector<MRCDRecordPtr> out;
    const MRCDEntity* e = model_->entity(request.entityName);
    if (!e) {
        fail(error, 1, "no entity " + request.entityName);
        return out;
    }
    pf::Array params;
    auto sql = selectSQL(request, *e, false, params, error);
    if (!sql) return out;
    auto rs = db_->query(*sql, params, error);
    if (!rs) return out;
    while (rs->next()) {
        auto r = recordFromRow(*e, rs->row());
        if (!r->deleted_) out.push_back(std::move(r));
    }
    if (rs->error() && error) *error = *rs->error();
    return out;
}

std::optional<std::int64_t> MRCDContext::count(const MRCDFetchRequest& request, pf::ErrorOut error) {
    const MRCDEntity* e = model_->entity(request.entityName);
    if (!e) {
        fail(error, 1, "no entity " + request.entityName);
        return std::nullopt;
    }
    pf::Array params;
    auto sql = selectSQL(request, *e, true, params, error);
    if (!sql) return std::nullopt;
    auto v = db_->scalar(*sql, params, error);
    if (!v) return std::nullopt;
    return v->integerValue();
}

MRCDRecordPtr MRCDContext::objectWithID(const std::string& entityName, std::int64_t objectID) {
    const MRCDEntity* e = model_->entity(entityName);
    if (!e || objectID <= 0) return nullptr;
    if (auto it = registered_.find({entityName, objectID}); it != registered_.end())
        if (auto live = it->second.lock()) return live;
    auto rs = db_->query("SELECT * FROM " + quoted(e->name) + " WHERE " + quoted(kPrimaryKey) + " = ?", {pf::Value(objectID)});
    if (!rs || !rs->next()) return nullptr;
    return recordFromRow(*e, rs->row());
}

MRCDRecordPtr MRCDContext::objectInContext(const MRCDRecordPtr& record) {
    if (!record || !record->entity_) return nullptr;
    if (record->context_.lock().get() == this) return record;
    if (record->objectID_ == 0) return nullptr;
    return objectWithID(record->entity_->name, record->objectID_);
}

bool MRCDContext::deleteObject(const MRCDRecordPtr& record) {
    if (!record || record->context_.lock().get() != this || record->deleted_) return false;
    record->deleted_ = true;
    updated_.erase(record);
    auto ins = std::find(inserted_.begin(), inserted_.end(), record);
    if (ins != inserted_.end()) inserted_.erase(ins);  // never written: nothing to delete
    else deleted_.push_back(record);
    return true;
}

bool MRCDContext::hasChanges() const { return !inserted_.empty() || !updated_.empty() || !deleted_.empty(); }

bool MRCDContext::writeInsert(const MRCDRecordPtr& r, pf::ErrorOut error) {
    std::string cols, marks;
    pf::Array params;
    for (const auto& [key, value] : r->values_) {
        if (!cols.empty()) cols += ", ", marks += ", ";
        cols += quoted(key);
        marks += "?";
        params.push_back(value);
    }
    std::string sql = cols.empty() ? "INSERT INTO " + quoted(r->entity_->name) + " DEFAULT VALUES"
                                   : "INSERT INTO " + quoted(r->entity_->name) + " (" + cols + ") VALUES (" + marks + ")";
    if (!db_->execute(sql, params, error)) return false;
    r->objectID_ = db_->lastInsertRowId();
    return true;
}

bool MRCDContext::writeUpdate(const MRCDRecordPtr& r, pf::ErrorOut error) {
    std::string sets;
    pf::Array params;
    for (const auto& a : r->entity_->attributes) {
        if (!sets.empty()) sets += ", ";
        sets += quoted(a.name) + " = ?";
        params.push_back(r->storedValue(a.name));
    }
    params.push_back(pf::Value(r->objectID_));
    return db_->execute("UPDATE " + quoted(r->entity_->name) + " SET " + sets + " WHERE " + quoted(kPrimaryKey) + " = ?",
                        params, error);
}

bool MRCDContext::writeDelete(const MRCDRecordPtr& r, pf::ErrorOut error) {
    if (!db_->execute("DELETE FROM " + quoted(r->entity_->name) + " WHERE " + quoted(kPrimaryKey) + " = ?",
                      {pf::Value(r->objectID_)}, error))
        return false;
    // Relationships to the deleted row are cleared (the nullify rule).
    for (const auto& e : model_->entities())
        for (const auto& a : e.attributes)
            if (a.type == MRCDAttributeType::ToOne && a.destination == r->entity_->name &&
                !db_->execute("UPDATE " + quoted(e.name) + " SET " + quoted(a.name) + " = NULL WHERE " + quoted(a.name) +
                                  " = ?",
                              {pf::Value(r->objectID_)}, error))
                return false;
    return true;
}

bool MRCDContext::save(pf::ErrorOut error) {
    if (!hasChanges()) return true;
    std::vector<MRCDRecordPtr> written;
    bool ok = db_->transaction(
        [&](pf::sql::Database&) {
            for (const auto& r : inserted_) {
                if (!writeInsert(r, error)) return false;
                written.push_back(r);
            }
            // Relationships to records that only now got their row ids.
            std::vector<MRCDRecordPtr> touched(inserted_.begin(), inserted_.end());
            touched.insert(touched.end(), updated_.begin(), updated_.end());
            for (const auto& r : touched) {
                for (const auto& [key, other] : r->pendingRelations_)
                    if (other->objectID_ != 0) r->values_[key] = pf::Value(other->objectID_);
            }
            for (const auto& r : touched)
                if (!writeUpdate(r, error)) return false;
            for (const auto& r : deleted_)
                if (!writeDelete(r, error)) return false;
            return true;
        },
        error);
    if (!ok) {
        for (const auto& r : written) r->objectID_ = 0;
        for (const auto& r : inserted_) r->context_.reset();
        for (const auto& r : deleted_) r->deleted_ = false;
        inserted_.clear();
        updated_.clear();
        deleted_.clear();
        return false;
    }
    for (const auto& r : inserted_) {
        r->pendingRelations_.clear();
        registered_[{r->entity_->name, r->objectID_}] = r;
    }
    for (const auto& r : updated_) r->pendingRelations_.clear();
    for (const auto& r : deleted_) registered_.erase({r->entity_->name, r->objectID_});
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    // Forget records nobody holds any more.
    for (auto it = registered_.begin(); it != registered_.end();) it = it->second.expired() ? registered_.erase(it) : std::next(it);
    return true;
}

}  // namespace lunvex::group
