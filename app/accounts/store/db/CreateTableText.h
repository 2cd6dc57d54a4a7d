#pragma once
// Reading a table's CREATE TABLE text as SQLite keeps it in sqlite_master:
// its column list, one column's definition, and the text without that column.
// Migrations that cannot use ALTER TABLE (an older file format, a rebuilt
// copy) take their column definitions from here.
//
// The patterns are case-sensitive and, after the first column, expect a
// lower-case declared type: a column declared "TEXT" between others is not
// found, and its definition cannot be cut out.
#include <optional>
#include <string>
#include <vector>

namespace lunvex {

// Column patterns: group 1 is the column's definition with its separator.
// An empty name gives the general form (any word in the name's place).
std::string sqlite_first_column_regex(const std::string& name);
std::string sqlite_single_column_regex(const std::string& name);
std::string sqlite_middle_column_regex(const std::string& name);
std::string sqlite_last_column_regex(const std::string& name);

// The text trimmed, its carriage returns, tabs and line feeds removed, ";" appended.
std::string sqlite_prepared_sql(const std::string& createText);
// The column names in order; nullopt when there are none.
std::optional<std::vector<std::string>> sqlite_sql_columns(const std::string& createText);
// One column's definition (with its separator); nullopt when not found, or
// when a type is given that the definition does not contain.
std::optional<std::string> sqlite_sql_columnFieldFromName(const std::string& createText, const std::string& name,
                                                          const std::string& type = {});
// The prepared text with that definition and its separator cut out.
std::optional<std::string> sqlite_sql_del_columnField(const std::string& createText, const std::string& name,
                                                      const std::string& type = {});

}  // namespace lunvex
