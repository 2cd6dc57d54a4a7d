#pragma once
// SQL statement texts built from a row dictionary (column name → value) and
// small operations that take entries out of a dictionary.
//
// The statements carry only named parameters (":" + column name); run them
// with the same dictionary as the parameter values. Table and column names
// are written into the text, so they must be plain identifiers
// ([A-Za-z_][A-Za-z0-9_]*): any other name makes the builder answer nothing.
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"
#include "foundation/value/Value.h"

namespace yw {

// Whether a name may stand in a statement as a table or column name.
bool QXIsSQLIdentifier(const std::string& name);

// "UPDATE t SET  a = :a , b = :b " followed directly by whereString (which
// carries its own leading blank and keyword). Nullopt for a missing or refused name.
std::optional<std::string> updateSql(const pf::Dictionary& row, const std::optional<std::string>& table,
                                     const std::optional<std::string>& whereString = std::nullopt);
// "insert or replace into t (a ,b )  values(:a, :b )". Nullopt for a missing or refused name.
std::optional<std::string> insetSql(const pf::Dictionary& row, const std::optional<std::string>& table);

// Removes the key and answers what it held (nullopt when nothing).
std::optional<pf::Value> popObjectForKey(pf::Dictionary& d, const std::string& key);
// Removes the entries of the keys that hold a value and answers them.
pf::Dictionary popEntriesForKeys(pf::Dictionary& d, const std::vector<std::string>& keys);

// dictionaryWithPlistData / dictionaryWithPlistString: see NSDictionaryExtensions.h
// (containers are always mutable here).

}  // namespace yw
