#pragma once
// Column readers and text tests the record types share when they load a
// stored row: an absent or NULL column reads as "no value". Any thread.
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/sql/Database.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

inline bool hasColumn(const pf::sql::ResultSet& rs, const char* column) {
    return rs.columnIndex(column) >= 0 && !rs.isNull(column);
}
inline OptInt columnInt(const pf::sql::ResultSet& rs, const char* column) {
    if (!hasColumn(rs, column)) return std::nullopt;
    return integerFromValue(rs.value(column));
}
inline OptReal columnReal(const pf::sql::ResultSet& rs, const char* column) {
    if (!hasColumn(rs, column)) return std::nullopt;
    return realFromValue(rs.value(column));
}
inline OptText columnText(const pf::sql::ResultSet& rs, const char* column) {
    if (!hasColumn(rs, column)) return std::nullopt;
    return rs.string(column);
}

inline bool notEmpty(const OptText& t) { return t && !t->empty(); }
// UTF-16 length; 0 when absent.
inline std::int64_t textLength(const OptText& t) { return t ? pf::text::length(*t) : 0; }

}  // namespace lunvex
