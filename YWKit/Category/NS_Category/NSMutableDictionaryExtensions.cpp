#include "YWKit/Category/NS_Category/NSMutableDictionaryExtensions.h"

namespace yw {

bool QXIsSQLIdentifier(const std::string& name) {
    if (name.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

namespace {
bool namesPass(const pf::Dictionary& row, const std::optional<std::string>& table) {
    if (!table || !QXIsSQLIdentifier(*table)) return false;
    for (const auto& [k, v] : row)
        if (!QXIsSQLIdentifier(k)) return false;
    return true;
}
}  // namespace

std::optional<std::string> updateSql(const pf::Dictionary& row, const std::optional<std::string>& table,
                                     const std::optional<std::string>& whereString) {
    if (!namesPass(row, table)) return std::nullopt;
    std::string sql = "UPDATE " + *table + " SET ";
    bool first = true;
    for (const auto& [k, v] : row) {
        sql += (first ? " " : ", ") + k + " = :" + k + " ";
        first = false;
    }
    if (whereString) sql += *whereString;
    return sql;
}

std::optional<std::string> insetSql(const pf::Dictionary& row, const std::optional<std::string>& table) {
    if (!namesPass(row, table)) return std::nullopt;
    std::string sql = "insert or replace into " + *table + " ";
    std::string values = " values(";
    bool first = true;
    for (const auto& [k, v] : row) {
        sql += (first ? "(" : ",") + k + " ";
        values += (first ? ":" : ", :") + k;
        first = false;
    }
    if (!first) sql += ") ";
    values += " )";
    return sql + values;
}

std::optional<pf::Value> popObjectForKey(pf::Dictionary& d, const std::string& key) {
    const pf::Value* v = d.find(key);
    if (!v) return std::nullopt;
    pf::Value out = *v;
    d.remove(key);
    return out;
}

pf::Dictionary popEntriesForKeys(pf::Dictionary& d, const std::vector<std::string>& keys) {
    pf::Dictionary out;
    for (const auto& k : keys) {
        if (auto v = popObjectForKey(d, k)) out.set(k, std::move(*v));
    }
    return out;
}

}  // namespace yw
