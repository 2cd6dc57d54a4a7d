#pragma once
// Field tables of the stored records: one entry per optional field names its
// column and archive key, so reading a row, filling from a row dictionary,
// the values to write, the columns to read back, copying and archiving walk
// one list instead of repeating every field six times.
#include <functional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/archive/Coder.h"
#include "foundation/sql/Database.h"

namespace lunvex::record_fields {

enum class Kind { Int, Real, Text, Data };

template <class R>
struct Field {
    const char* key;     // field and archive key
    const char* column;  // column of the table
    Kind kind;
    OptInt R::*i = nullptr;
    OptReal R::*r = nullptr;
    OptText R::*t = nullptr;
    OptData R::*d = nullptr;
};

template <class R>
Field<R> intField(const char* key, const char* column, OptInt R::*m) {
    return Field<R>{key, column, Kind::Int, m, nullptr, nullptr, nullptr};
}
template <class R>
Field<R> realField(const char* key, const char* column, OptReal R::*m) {
    return Field<R>{key, column, Kind::Real, nullptr, m, nullptr, nullptr};
}
template <class R>
Field<R> textField(const char* key, const char* column, OptText R::*m) {
    return Field<R>{key, column, Kind::Text, nullptr, nullptr, m, nullptr};
}
template <class R>
Field<R> dataField(const char* key, const char* column, OptData R::*m) {
    return Field<R>{key, column, Kind::Data, nullptr, nullptr, nullptr, m};
}

template <class R>
bool isSet(const R& r, const Field<R>& f) {
    switch (f.kind) {
        case Kind::Int: return (r.*f.i).has_value();
        case Kind::Real: return (r.*f.r).has_value();
        case Kind::Text: return (r.*f.t).has_value();
        case Kind::Data: return (r.*f.d).has_value();
    }
    return false;
}

template <class R>
pf::Value valueOf(const R& r, const Field<R>& f) {
    switch (f.kind) {
        case Kind::Int: return (r.*f.i) ? pf::Value(static_cast<long long>(*(r.*f.i))) : pf::Value();
        case Kind::Real: return (r.*f.r) ? pf::Value(*(r.*f.r)) : pf::Value();
        case Kind::Text: return (r.*f.t) ? pf::Value(*(r.*f.t)) : pf::Value();
        case Kind::Data: return (r.*f.d) ? pf::Value(*(r.*f.d)) : pf::Value();
    }
    return {};
}

// Whether the two records hold different values in the field (absent only equals absent).
template <class R>
bool differs(const R& a, const R& b, const Field<R>& f) {
    switch (f.kind) {
        case Kind::Int: return a.*f.i != b.*f.i;
        case Kind::Real: return a.*f.r != b.*f.r;
        case Kind::Text: return a.*f.t != b.*f.t;
        case Kind::Data: return a.*f.d != b.*f.d;
    }
    return false;
}

template <class R>
void copyField(R& to, const R& from, const Field<R>& f) {
    switch (f.kind) {
        case Kind::Int: to.*f.i = from.*f.i; break;
        case Kind::Real: to.*f.r = from.*f.r; break;
        case Kind::Text: to.*f.t = from.*f.t; break;
        case Kind::Data: to.*f.d = from.*f.d; break;
    }
}

// Sets the field from a loose value (numbers and numeric texts for numbers,
// texts and numbers for texts, bytes for data); answers whether it changed.
template <class R>
bool assign(R& r, const Field<R>& f, const pf::Value& v) {
    switch (f.kind) {
        case Kind::Int: {
            OptInt n = integerFromValue(v);
            bool c = n != r.*f.i;
            r.*f.i = n;
            return c;
        }
        case Kind::Real: {
            OptReal n = realFromValue(v);
            bool c = n != r.*f.r;
            r.*f.r = n;
            return c;
        }
        case Kind::Text: {
            OptText n = textFromValue(v);
            bool c = n != r.*f.t;
            r.*f.t = n;
            return c;
        }
        case Kind::Data: {
            OptData n = v.isData() ? OptData(v.asData()) : std::nullopt;
            bool c = n != r.*f.d;
            r.*f.d = n;
            return c;
        }
    }
    return false;
}

// A column of the current row into the field: numbers only when stored as
// numbers, text and bytes as such; NULL or a missing column gives absent.
template <class R>
void readColumn(R& r, const Field<R>& f, const pf::sql::ResultSet& rs, bool onlyNotNull) {
    int idx = rs.columnIndex(f.column);
    if (onlyNotNull && rs.isNull(idx)) return;
    switch (f.kind) {
        case Kind::Int: {
            auto n = rs.numberForColumnName(f.column);
            r.*f.i = n ? OptInt(n->integerValue()) : std::nullopt;
            break;
        }
        case Kind::Real: {
            auto n = rs.numberForColumnName(f.column);
            r.*f.r = n ? OptReal(n->doubleValue()) : std::nullopt;
            break;
        }
        case Kind::Text: r.*f.t = rs.isNull(idx) ? std::nullopt : OptText(rs.string(idx)); break;
        case Kind::Data: {
            pf::Value v = rs.value(idx);
            r.*f.d = v.isData() ? OptData(v.asData()) : (v.isString() ? OptData(pf::Data(v.asString())) : std::nullopt);
            break;
        }
    }
}

// The fill rule of the stored records: a set field keeps its value unless
// override is on and the dictionary has the column. Answers whether it changed.
template <class R>
bool fill(R& r, const Field<R>& f, const pf::Dictionary& row, bool override) {
    if (isSet(r, f) && (!override || !row.contains(f.column))) return false;
    return assign(r, f, row.get(f.column));
}

template <class R>
void encode(const R& r, const Field<R>& f, pf::Coder& c) {
    if (isSet(r, f)) c.encodeObject(valueOf(r, f), f.key);
}

// A key is taken only when it holds the field's kind; anything else leaves it absent.
template <class R>
void decode(R& r, const Field<R>& f, pf::Coder& c) {
    pf::Value v = c.decodeObjectOfClasses(pf::ClassSet{"NSNumber", "NSString", "NSData"}, f.key);
    switch (f.kind) {
        case Kind::Int: r.*f.i = v.isNumber() ? OptInt(v.integerValue()) : std::nullopt; break;
        case Kind::Real: r.*f.r = v.isNumber() ? OptReal(v.doubleValue()) : std::nullopt; break;
        case Kind::Text: r.*f.t = v.isString() ? OptText(v.asString()) : std::nullopt; break;
        case Kind::Data: r.*f.d = v.isData() ? OptData(v.asData()) : std::nullopt; break;
    }
}

}  // namespace lunvex::record_fields
