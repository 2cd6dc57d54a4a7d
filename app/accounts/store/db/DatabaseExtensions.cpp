#include "app/accounts/store/db/DatabaseExtensions.h"

#include "foundation/log/Log.h"

namespace lunvex {

namespace database_extensions_detail {

std::optional<std::string> joined(const std::vector<std::string>& keys, const std::string& suffix,
                                  const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto q = checkedIdentifier(keys[i]);
        if (!q) return std::nullopt;
        if (i) out += separator;
        out += *q + suffix;
    }
    return out;
}

pf::Error defaultError() {
    return pf::Error(kDatabaseExtensionsErrorDomain, kDatabaseExtensionsErrorCode);
}

}  // namespace database_extensions_detail

std::optional<std::string> checkedIdentifier(const std::string& name) {
    auto q = pf::sql::Database::quoteIdentifier(name);
    if (!q) pf::log::write("DatabaseExtensions: refused identifier \"" + name + "\"");
    return q;
}

std::optional<std::string> rb_SQLValueListWithPlaceholders(std::size_t count) {
    if (count == 0) return std::nullopt;
    std::string s = "(";
    for (std::size_t i = 0; i < count; ++i) s += i ? ", ?" : "?";
    return s + ")";
}

std::optional<std::string> rb_SQLKeysListWithArray(const std::vector<std::string>& keys) {
    auto j = database_extensions_detail::joined(keys, "", ", ");
    if (!j) return std::nullopt;
    return "(" + *j + ")";
}

std::optional<std::string> rb_SQLKeyPlaceholderPairsWithKeys(const std::vector<std::string>& keys) {
    return database_extensions_detail::joined(keys, "=?", ", ");
}

std::optional<std::string> rb_SQLKeyPlaceholderAndPairsWithKeys(const std::vector<std::string>& keys) {
    return database_extensions_detail::joined(keys, "=?", " and ");
}

void queryResult(pf::sql::Database& db, const pf::sql::Database::RowCallback& block, const std::string& sql,
                 const pf::sql::Params& params) {
    if (!block) {
        auto rs = db.query(sql, params);
        while (rs && rs->next()) {
        }
        return;
    }
    db.queryResult(block, sql, params);
}

bool updateResult(pf::sql::Database& db, const UpdateBlock& block, const std::string& sql,
                  const pf::sql::Params& params) {
    std::optional<pf::Error> error;
    bool ok = db.execute(sql, params, &error);
    if (block) block(db, ok, error ? &*error : nullptr);
    return ok;
}

std::optional<pf::Value> queryResultOption(pf::sql::Database& db, const std::string& sql, const pf::sql::Params& params,
                                           int option, const ValueBlock& block) {
    std::optional<pf::Value> value;
    bool failed = false;
    std::optional<pf::Error> error;
    if (option < 0 || option > 6) {
        pf::log::write("ex....");
        failed = true;
        error = database_extensions_detail::defaultError();
    } else {
        value = db.typedValue(option, sql, params, &error);
        failed = error.has_value();
    }
    if (block) block(db, value, failed, error ? &*error : nullptr);
    return value;
}

bool rb_deleteRowsWhereKeyInValues(pf::sql::Database& db, const std::string& key, const pf::sql::Params& values,
                                   const std::string& table) {
    if (values.empty()) return true;
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    if (!t || !k) return false;
    return db.execute("delete from " + *t + " where " + *k + " in " + *rb_SQLValueListWithPlaceholders(values.size()),
                      values);
}

bool rb_deleteRowsWhereKeyEqualsValue(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                                      const std::string& table) {
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    if (!t || !k) return false;
    return db.execute("delete from " + *t + " where " + *k + " = ?", {value});
}

bool rb_deleteRowsWhereKeys(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                            const std::string& key1, const pf::Value& value1, const std::string& table) {
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    auto k1 = checkedIdentifier(key1);
    if (!t || !k || !k1) return false;
    return db.execute("delete from " + *t + " where " + *k + " = ? and " + *k1 + " = ?", {value, value1});
}

ResultSetPtr rb_selectRowsWhereKeyInValues(pf::sql::Database& db, const std::string& key, const pf::sql::Params& values,
                                           const std::string& table) {
    return rb_selectRows(db, std::nullopt, key, values, table);
}

ResultSetPtr rb_selectRows(pf::sql::Database& db, const std::optional<std::vector<std::string>>& columns,
                           const std::string& key, const pf::sql::Params& values, const std::string& table) {
    if (values.empty()) return nullptr;
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    if (!t || !k) return nullptr;
    std::string cols = "*";
    if (columns) {
        auto c = database_extensions_detail::joined(*columns, "", ", ");
        if (!c) return nullptr;
        cols = *c;
    }
    return db.query("select " + cols + " from " + *t + " where " + *k + " in " +
                        *rb_SQLValueListWithPlaceholders(values.size()),
                    values);
}

ResultSetPtr rb_selectRowsWhereKeyEqualsValue(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                                              const std::string& table) {
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    if (!t || !k) return nullptr;
    return db.query("select * from " + *t + " where " + *k + " = ?", {value});
}

ResultSetPtr rb_selectSingleRowWhereKey(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                                        const std::string& table) {
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    if (!t || !k) return nullptr;
    return db.query("select * from " + *t + " where " + *k + " = ? limit 1", {value});
}

ResultSetPtr rb_selectAllRows(pf::sql::Database& db, const std::string& table) {
    auto t = checkedIdentifier(table);
    if (!t) return nullptr;
    return db.query("select * from " + *t);
}

ResultSetPtr rb_selectColumnWithKey(pf::sql::Database& db, const std::string& column, const std::string& table) {
    auto t = checkedIdentifier(table);
    auto c = checkedIdentifier(column);
    if (!t || !c) return nullptr;
    return db.query("select " + *c + " from " + *t);
}

bool rb_rowExistsWithValue(pf::sql::Database& db, const pf::Value& value, const std::string& key,
                           const std::string& table) {
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    if (!t || !k) return false;
    auto rs = db.query("select 1 from " + *t + " where " + *k + " = ? limit 1;", {value});
    return rs && rs->next();
}

std::optional<pf::Value> rb_rowExists(pf::sql::Database& db, const std::string& column, const pf::Value& value,
                                      const std::string& key, const std::string& table) {
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    auto c = checkedIdentifier(column);
    if (!t || !k || !c) return std::nullopt;
    auto rs = db.query("select " + *c + " from " + *t + " where " + *k + " = ? limit 1;", {value});
    if (!rs || !rs->next()) return std::nullopt;
    pf::Value v = rs->value(0);
    if (v.isInteger() || v.isReal()) return v;
    return std::nullopt;
}

bool rb_tableIsEmpty(pf::sql::Database& db, const std::string& table) {
    auto t = checkedIdentifier(table);
    if (!t) return true;
    auto rs = db.query("select 1 from " + *t + " limit 1;");
    return !(rs && rs->next());
}

bool rb_updateRowsWithDictionaryWhereKeyInValues(pf::sql::Database& db, const pf::Dictionary& values,
                                                 const std::string& key, const pf::sql::Params& matches,
                                                 const std::string& table) {
    if (matches.empty() || values.empty()) return true;
    auto t = checkedIdentifier(table);
    auto k = checkedIdentifier(key);
    auto pairs = rb_SQLKeyPlaceholderPairsWithKeys(values.keys());
    if (!t || !k || !pairs) return false;
    pf::sql::Params params = values.values();
    params.insert(params.end(), matches.begin(), matches.end());
    return db.execute("update " + *t + " set " + *pairs + " where " + *k + " in " +
                          *rb_SQLValueListWithPlaceholders(matches.size()),
                      params);
}

bool rb_updateRowsWithDictionaryWhereKeys(pf::sql::Database& db, const pf::Dictionary& values,
                                          const std::vector<std::string>& keys, const pf::sql::Params& equals,
                                          const std::string& table) {
    if (values.empty() || keys.empty() || keys.size() != equals.size()) return false;
    auto t = checkedIdentifier(table);
    auto pairs = rb_SQLKeyPlaceholderPairsWithKeys(values.keys());
    auto where = rb_SQLKeyPlaceholderAndPairsWithKeys(keys);
    if (!t || !pairs || !where) return false;
    pf::sql::Params params = values.values();
    params.insert(params.end(), equals.begin(), equals.end());
    return db.execute("update " + *t + " set " + *pairs + " where " + *where + " ", params);
}

bool rb_updateRowsWithValue(pf::sql::Database& db, const pf::Value& value, const std::string& valueKey,
                            const std::string& key, const pf::sql::Params& matches, const std::string& table) {
    pf::Dictionary d;
    d.set(valueKey, value);
    return rb_updateRowsWithDictionaryWhereKeyInValues(db, d, key, matches, table);
}

bool rb_insertRowWithDictionary(pf::sql::Database& db, const pf::Dictionary& row, InsertType type,
                                const std::string& table) {
    if (row.empty()) return false;
    auto t = checkedIdentifier(table);
    auto keys = rb_SQLKeysListWithArray(row.keys());
    if (!t || !keys) return false;
    const char* verb = type == InsertType::InsertOrReplace  ? "insert or replace into "
                       : type == InsertType::InsertOrIgnore ? "insert or ignore into "
                                                            : "insert into ";
    return db.execute(std::string(verb) + *t + " " + *keys + " values " + *rb_SQLValueListWithPlaceholders(row.size()),
                      row.values());
}

pf::Array rs_arrayForSingleColumnResultSet(pf::sql::ResultSet* rs) {
    pf::Array out;
    while (rs && rs->next()) out.push_back(rs->value(0));
    return out;
}

std::vector<std::string> rs_stringsForSingleColumnResultSet(pf::sql::ResultSet* rs) {
    std::vector<std::string> out;
    while (rs && rs->next()) {
        if (!rs->isNull(0)) out.push_back(rs->string(0));
    }
    return out;
}

std::optional<pf::Value> safeObjectForColumnName(pf::sql::ResultSet& rs, const std::string& name) {
    if (!rs.hasColumn(name) || rs.isNull(name)) return std::nullopt;
    return rs.value(name);
}

std::optional<pf::Date> dateForColumn(pf::sql::ResultSet& rs, const std::string& name) {
    if (!rs.hasColumn(name) || rs.isNull(name)) return std::nullopt;
    return pf::Date{rs.real(name)};
}

}  // namespace lunvex
