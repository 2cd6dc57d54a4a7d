// The generic upsert and the generic row updates: column names from
// dictionaries are checked against the table's columns, operators and
// joiners come from a fixed list, and every value is bound.
#include <algorithm>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_upsert_detail {

bool allowedOperator(const std::string& op) {
    static const std::vector<std::string> ops{"=", "!=", "<", ">", "<=", ">=", "LIKE", "NOT LIKE"};
    std::string up = op;
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
    return std::find(ops.begin(), ops.end(), up) != ops.end();
}

bool allowedJoiner(const std::string& j) {
    std::string up = j;
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
    return up == "AND" || up == "OR";
}

bool hasColumn(const std::vector<std::string>& columns, const std::string& name) {
    for (const auto& c : columns)
        if (c.size() == name.size() && std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    return false;
}

// Same kind (text, number, data) and equal.
bool sameStored(const pf::Value& stored, const pf::Value& v) {
    if (stored.isNull()) return false;
    if (stored.isString() && v.isString()) return stored.asString() == v.asString();
    if (stored.isNumber() && v.isNumber()) return stored.doubleValue() == v.doubleValue();
    if (stored.isData() && v.isData()) return stored.asData() == v.asData();
    if (stored.type() != v.type()) return false;
    return stored == v;
}

// "UPDATE t SET  a = :a , b = :b " for the dictionary's keys; none when a key is not a column.
std::optional<std::string> updateSql(const std::string& table, const pf::Dictionary& info,
                                     const std::vector<std::string>& columns) {
    auto t = pf::sql::Database::quoteIdentifier(table);
    if (!t || info.empty()) return std::nullopt;
    std::string sql = "UPDATE " + *t + " SET ";
    bool first = true;
    for (const auto& [k, v] : info) {
        if (!pf::sql::Database::isValidIdentifier(k) || !hasColumn(columns, k)) return std::nullopt;
        sql += (first ? " " : ", ") + std::string("\"") + k + "\" = :" + k + " ";
        first = false;
    }
    return sql;
}

std::string describe(const pf::Dictionary& d) {
    std::string s = "{";
    for (const auto& [k, v] : d) s += k + ",";
    return s + "}";
}

}  // namespace news_upsert_detail

std::vector<std::string> QXNewsManager::tableColumns(const std::string& table, pf::sql::Database& db) {
    return db.columnsForTable(table);
}

std::int64_t QXNewsManager::_autoSetOrUpdateTable(const std::string& table, const pf::Dictionary& values,
                                                  const std::vector<std::string>& updateKeys,
                                                  const std::vector<QXWhereEntry>& where,
                                                  const QXUpsertCallbacks& cb, pf::sql::Database& db) {
    using namespace news_upsert_detail;
    auto qt = pf::sql::Database::quoteIdentifier(table);
    if (!qt) return -1;
    auto columns = tableColumns(table, db);
    // 1. The condition, every value a named parameter.
    std::string cond;
    pf::Dictionary params;
    int n = 0;
    for (const auto& w : where) {
        if (w.value.isNull() || !(w.value.isNumber() || w.value.isString())) continue;
        if (!pf::sql::Database::isValidIdentifier(w.column) || !hasColumn(columns, w.column)) return -1;
        std::string op = w.op.empty() ? "=" : w.op;
        std::string joiner = w.joiner.empty() ? "and" : w.joiner;
        if (!allowedOperator(op) || !allowedJoiner(joiner)) return -1;
        std::string name = "_w" + std::to_string(n++) + "_";
        std::string part = "\"" + w.column + "\" " + op + " :" + name;
        cond += cond.empty() ? part : " " + joiner + " " + part;
        params.set(name, w.value);
    }
    // 3. Does a row exist?
    bool exists = false;
    if (!cond.empty()) {
        auto rs = db.queryNamed("select count(*) from " + *qt + " where " + cond, params);
        exists = rs && rs->next() && rs->integer(0) > 0;
    }
    if (exists) {
        if (values.empty()) return 0;
        std::vector<std::string> selected;
        for (const auto& [k, v] : values) {
            if (!pf::sql::Database::isValidIdentifier(k) || !hasColumn(columns, k)) return -1;
            selected.push_back(k);
        }
        std::vector<std::string> keys;
        for (const auto& k : updateKeys)
            if (pf::sql::Database::isValidIdentifier(k) && hasColumn(columns, k)) keys.push_back(k);
        std::string list;
        for (const auto& c : selected) list += (list.empty() ? "\"" : ",\"") + c + "\"";
        for (const auto& c : keys) list += ",\"" + c + "\"";
        pf::Dictionary changes;
        bool filled = false;
        {
            auto rs = db.queryNamed("select " + list + " from " + *qt + " where " + cond, params);
            while (rs && rs->next()) {
                for (std::size_t i = 0; i < selected.size(); ++i) {
                    const pf::Value& nv = values.get(selected[i]);
                    if (!sameStored(rs->value(static_cast<int>(i)), nv)) changes.set(selected[i], nv);
                }
                if (!keys.empty()) {
                    pf::Dictionary stored;
                    for (std::size_t i = 0; i < keys.size(); ++i)
                        stored.set(keys[i], rs->value(static_cast<int>(selected.size() + i)));
                    if (cb.fill) filled = cb.fill(stored, keys, db);
                }
                if (cb.where) cb.where(*rs);
            }
        }
        if (changes.empty()) return filled ? 3 : 0;
        if (cb.update) cb.update(changes, db);
        auto sql = updateSql(table, changes, columns);
        if (!sql) return -1;
        pf::Dictionary all = changes;
        for (const auto& [k, v] : params) all.set(k, v);
        std::string text = *sql + " where " + cond;
        if (!db.executeNamed(text, all)) {
            pf::log::write("update " + text + " ERROR: " + std::to_string(db.lastErrorCode()) + " - " +
                           db.lastErrorMessage());
            return -1;
        }
        return filled ? 4 : 1;
    }
    // 5. Insert.
    if (values.empty()) return -1;
    pf::Dictionary vals = values;
    if (cb.insert) cb.insert(vals, db);
    std::string cols, marks;
    pf::sql::Params args;
    for (const auto& [k, v] : vals) {
        if (!pf::sql::Database::isValidIdentifier(k) || !hasColumn(columns, k)) return -1;
        cols += (cols.empty() ? "\"" : ",\"") + k + "\"";
        marks += marks.empty() ? "?" : ",?";
        args.push_back(v);
    }
    std::string text = "INSERT INTO " + *qt + " (" + cols + ") VALUES (" + marks + ")";
    if (!db.execute(text, args)) {
        pf::log::write("insert " + text + " ERROR: " + std::to_string(db.lastErrorCode()) + " - " +
                       db.lastErrorMessage());
        return -1;
    }
    if (cb.insertEnd) cb.insertEnd(db.lastInsertRowId(), db);
    return 2;
}

std::int64_t QXNewsManager::autoSetOrUpdateTable(const std::string& table, const pf::Dictionary& values,
                                                 const std::vector<std::string>& updateKeys,
                                                 const std::vector<QXWhereEntry>& where,
                                                 const QXUpsertCallbacks& callbacks) {
    auto q = queueDB();
    if (!q) return -1;
    std::int64_t result = -1;
    q->inDatabase([&](pf::sql::Database& db) {
        result = _autoSetOrUpdateTable(table, values, updateKeys, where, callbacks, db);
    });
    return result;
}

bool QXNewsManager::updateTable(const std::string& table, const std::string& idKey, const pf::Value& idValue,
                                const pf::Dictionary& info, pf::sql::Database& db) {
    using namespace news_upsert_detail;
    if (table.empty() || idKey.empty() || idValue.isNull() || info.empty()) return false;
    auto columns = tableColumns(table, db);
    if (!pf::sql::Database::isValidIdentifier(idKey) || !hasColumn(columns, idKey)) return false;
    auto sql = updateSql(table, info, columns);
    if (!sql) {
        pf::log::write("updateTable[" + table + "] updateInfo:" + describe(info) + " ,errorCode:-1 - unknown column");
        return false;
    }
    pf::Dictionary all = info;
    all.set("_id_value_", idValue);
    std::string text = *sql + " where \"" + idKey + "\"=:_id_value_";
    if (!db.executeNamed(text, all)) {
        pf::log::write("updateTable[" + table + "] updateInfo:" + text + " ,errorCode:" +
                       std::to_string(db.lastErrorCode()) + " - " + db.lastErrorMessage());
        return false;
    }
    return true;
}

bool QXNewsManager::updateQueueDBTable(const std::string& table, const std::string& idKey, const pf::Value& idValue,
                                       const pf::Dictionary& info) {
    if (table.empty() || idKey.empty() || idValue.isNull() || info.empty()) return false;
    auto q = queueDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) { ok = updateTable(table, idKey, idValue, info, db); });
    return ok;
}

bool QXNewsManager::updateDataDBTable(const std::string& table, const std::string& idKey, const pf::Value& idValue,
                                      const pf::Dictionary& info) {
    if (table.empty() || idKey.empty() || idValue.isNull() || info.empty()) return false;
    auto q = dataDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) { ok = updateTable(table, idKey, idValue, info, db); });
    return ok;
}

bool QXNewsManager::updateModel(const QXEModelPtr& model, const pf::Dictionary& info, pf::sql::Database& db) {
    if (!model || !model->cacheDBObject() || !model->cacheDBObject()->dbNid() || info.empty()) return false;
    pf::Dictionary copy = info;
    if (!copy.contains("udate")) copy.set("udate", pf::Date::now().secondsSince1970);
    auto table = reportTableForItem(model).value_or("manews");
    return updateTable(table, "nid", static_cast<long long>(*model->cacheDBObject()->dbNid()), copy, db);
}

bool QXNewsManager::updateModel(const QXEModelPtr& model, const pf::Dictionary& info) {
    if (!model || info.empty()) return false;
    auto q = dataDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) { ok = updateModel(model, info, db); });
    return ok;
}

}  // namespace lunvex
