#pragma once
// The interface through which the news database's generic insert-or-update
// routine reads and writes a record.
#include <string>
#include <vector>

#include "foundation/sql/Database.h"

namespace lunvex {

class QXEAutoDBProtocol {
public:
    virtual ~QXEAutoDBProtocol() = default;
    // Every column the record reads, from the current row.
    virtual void _updateFromResultSet(const pf::sql::ResultSet& rs) = 0;
    // The same, each column only when it is not NULL.
    virtual void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) = 0;
    // Column name to value for the values to write.
    virtual pf::Dictionary _updateDBKV() = 0;
    // The columns to read back after a write.
    virtual std::vector<std::string> _updateKeysFromDB() = 0;
    // Completes the record from a row dictionary; true when a value changed.
    virtual bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) = 0;
    bool _fillValueFromResultSet(const pf::Dictionary& row) { return _fillValueFromResultSet(row, false); }
};

}  // namespace lunvex
