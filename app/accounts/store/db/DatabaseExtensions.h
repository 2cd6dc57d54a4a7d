#pragma once
// The application's own operations on a pf::sql database and its result
// sets: block-reporting queries and updates, typed single values, row
// operations on a table named at run time, result-set mapping and the
// builders of placeholder lists.
//
// Values are always bound. Table and column names are pasted into SQL text
// only after pf::sql::Database::quoteIdentifier accepted them; an operation
// given a name it refuses fails (nullptr result set, false) and runs nothing.
// These functions lock nothing: they run on the thread of a database queue
// block, and result sets are used and dropped there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/sql/Database.h"
#include "foundation/value/Value.h"

namespace lunvex {

using ResultSetPtr = std::unique_ptr<pf::sql::ResultSet>;

inline constexpr const char* kDatabaseExtensionsErrorDomain = "DatabaseExtensions";
inline constexpr std::int64_t kDatabaseExtensionsErrorCode = -9999;

// Insert types: 0 "insert into", 1 "insert or replace into", 2 "insert or ignore into".
enum class InsertType : int { Insert = 0, InsertOrReplace = 1, InsertOrIgnore = 2 };

// The quoted name, or nullopt (and a log line) for a name that is not a plain identifier.
std::optional<std::string> checkedIdentifier(const std::string& name);

// Text builders:
// "(?, ?, ?)"; nullopt for 0.
std::optional<std::string> rb_SQLValueListWithPlaceholders(std::size_t count);
// "(a, b, c)" of quoted names; nullopt when a name is refused.
std::optional<std::string> rb_SQLKeysListWithArray(const std::vector<std::string>& keys);
// "a=?, b=?"; nullopt when a name is refused.
std::optional<std::string> rb_SQLKeyPlaceholderPairsWithKeys(const std::vector<std::string>& keys);
// "a=? and b=?"; nullopt when a name is refused.
std::optional<std::string> rb_SQLKeyPlaceholderAndPairsWithKeys(const std::vector<std::string>& keys);

// Queries and updates with blocks:
using UpdateBlock = std::function<void(pf::sql::Database& db, bool success, const pf::Error* error)>;
using ValueBlock = std::function<void(pf::sql::Database& db, const std::optional<pf::Value>& value, bool failed,
                                      const pf::Error* error)>;
void queryResult(pf::sql::Database& db, const pf::sql::Database::RowCallback& block, const std::string& sql,
                 const pf::sql::Params& params = {});
bool updateResult(pf::sql::Database& db, const UpdateBlock& block, const std::string& sql,
                  const pf::sql::Params& params = {});
// Column 0 of the first row by option (0 text .. 6 date); any other option
// fails with kDatabaseExtensionsErrorCode.
std::optional<pf::Value> queryResultOption(pf::sql::Database& db, const std::string& sql, const pf::sql::Params& params,
                                           int option, const ValueBlock& block = nullptr);

// Row operations on a named table:
bool rb_deleteRowsWhereKeyInValues(pf::sql::Database& db, const std::string& key, const pf::sql::Params& values,
                                   const std::string& table);
bool rb_deleteRowsWhereKeyEqualsValue(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                                      const std::string& table);
bool rb_deleteRowsWhereKeys(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                            const std::string& key1, const pf::Value& value1, const std::string& table);
ResultSetPtr rb_selectRowsWhereKeyInValues(pf::sql::Database& db, const std::string& key, const pf::sql::Params& values,
                                           const std::string& table);
// columns: nullopt selects "*".
ResultSetPtr rb_selectRows(pf::sql::Database& db, const std::optional<std::vector<std::string>>& columns,
                           const std::string& key, const pf::sql::Params& values, const std::string& table);
ResultSetPtr rb_selectRowsWhereKeyEqualsValue(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                                              const std::string& table);
ResultSetPtr rb_selectSingleRowWhereKey(pf::sql::Database& db, const std::string& key, const pf::Value& value,
                                        const std::string& table);
ResultSetPtr rb_selectAllRows(pf::sql::Database& db, const std::string& table);
ResultSetPtr rb_selectColumnWithKey(pf::sql::Database& db, const std::string& column, const std::string& table);
bool rb_rowExistsWithValue(pf::sql::Database& db, const pf::Value& value, const std::string& key,
                           const std::string& table);
// The column of the first matching row when it is a number.
std::optional<pf::Value> rb_rowExists(pf::sql::Database& db, const std::string& column, const pf::Value& value,
                                      const std::string& key, const std::string& table);
bool rb_tableIsEmpty(pf::sql::Database& db, const std::string& table);
bool rb_updateRowsWithDictionaryWhereKeyInValues(pf::sql::Database& db, const pf::Dictionary& values,
                                                 const std::string& key, const pf::sql::Params& matches,
                                                 const std::string& table);
bool rb_updateRowsWithDictionaryWhereKeys(pf::sql::Database& db, const pf::Dictionary& values,
                                          const std::vector<std::string>& keys, const pf::sql::Params& equals,
                                          const std::string& table);
bool rb_updateRowsWithValue(pf::sql::Database& db, const pf::Value& value, const std::string& valueKey,
                            const std::string& key, const pf::sql::Params& matches, const std::string& table);
bool rb_insertRowWithDictionary(pf::sql::Database& db, const pf::Dictionary& row, InsertType type,
                                const std::string& table);

// Result-set mapping (each closes the set by consuming it):
using RowMap = std::function<std::optional<pf::Value>(pf::sql::ResultSet& row)>;
template <class T>
std::vector<T> compactMap(pf::sql::ResultSet* rs, const std::function<std::optional<T>(pf::sql::ResultSet&)>& map) {
    std::vector<T> out;
    if (!rs) return out;
    while (rs->next()) {
        if (auto v = map(*rs)) out.push_back(std::move(*v));
    }
    return out;
}
// Column 0 of every row (null for NULL), in row order.
pf::Array rs_arrayForSingleColumnResultSet(pf::sql::ResultSet* rs);
// Column 0 of every row as text, NULL rows skipped.
std::vector<std::string> rs_stringsForSingleColumnResultSet(pf::sql::ResultSet* rs);
// A column read as an object, nullopt for NULL or a missing column.
std::optional<pf::Value> safeObjectForColumnName(pf::sql::ResultSet& rs, const std::string& name);
// A column as a date (seconds since 1970), nullopt for NULL.
std::optional<pf::Date> dateForColumn(pf::sql::ResultSet& rs, const std::string& name);

}  // namespace lunvex
