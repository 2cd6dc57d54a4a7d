#pragma once
// Schema maintenance on a pf::sql database: listing columns, indexes and
// triggers, the autoincrement sequence, adding columns, renaming and dropping
// a column, vacuum and copying an in-memory database from or to a file.
//
// Names pass pf::sql::Database::quoteIdentifier; values are bound. Rename and
// drop use SQLite's own ALTER TABLE in one transaction (a savepoint inside an
// open one); dbBad is set only when the file itself reports damage.
// Runs on the thread of a database queue block; locks nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/sql/Database.h"

namespace lunvex {

std::vector<std::string> columnsForTable(pf::sql::Database& db, const std::string& table);
std::optional<std::string> sqlForTable(pf::sql::Database& db, const std::string& table);
std::int64_t dbTableCount(pf::sql::Database& db);
std::vector<std::string> listIndexsFromTable(pf::sql::Database& db, const std::string& table);
// Each index text with ";" appended (indexes SQLite made itself have none).
std::vector<std::string> listIndexSQLsFromTable(pf::sql::Database& db, const std::string& table);
bool delIndexsFromTable(pf::sql::Database& db, const std::string& index);
std::vector<std::string> listTriggers(pf::sql::Database& db);
std::vector<std::string> listTriggerSQLsForTable(pf::sql::Database& db, const std::string& table);
std::optional<std::int64_t> seqFromTable(pf::sql::Database& db, const std::string& table);
bool updateSeq(pf::sql::Database& db, const std::optional<std::int64_t>& seq, const std::string& table);

// nullopt type means "TEXT". false unless the table exists; true when the column is there afterwards.
bool addTableColumn(pf::sql::Database& db, const std::string& table, const std::string& column,
                    const std::optional<std::string>& type);
using AddColumnBlock = std::function<void(const std::string& table, const std::string& column, const std::string& type,
                                          bool existed, bool success, const pf::Error* error)>;
// true when at least one listed column was present or added.
bool addTableColumns(pf::sql::Database& db, const std::string& table, const std::vector<std::string>& columns,
                     const std::vector<std::string>& types, const AddColumnBlock& block = nullptr);
// true when renamed, or when the new name is already a column; false for a missing table.
bool alertTableColumn(pf::sql::Database& db, const std::string& table, const std::string& from, const std::string& to,
                      bool* dbBad = nullptr);
// true when dropped, or when there is nothing to drop (no table, no column).
bool dropTableColumn(pf::sql::Database& db, const std::string& table, const std::string& column, bool* dbBad = nullptr);
bool executeVacuumCommand(pf::sql::Database& db);
bool enable_PRAGMA_AutoVacuum(pf::sql::Database& db);
// Only for a database opened on ":memory:": copies the file's main database in, or this one out.
bool readFromFile(pf::sql::Database& db, const std::string& path);
bool writeToFile(pf::sql::Database& db, const std::string& path);

}  // namespace lunvex
