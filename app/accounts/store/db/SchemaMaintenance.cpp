#include "app/accounts/store/db/SchemaMaintenance.h"

#include <sqlite3.h>

#include "app/accounts/store/db/DatabaseExtensions.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace schema_maintenance_detail {

std::vector<std::string> strings(pf::sql::Database& db, const std::string& sql, const pf::sql::Params& params,
                                 const std::string& suffix) {
    std::vector<std::string> out;
    auto rs = db.query(sql, params);
    while (rs && rs->next()) {
        if (rs->isNull(0)) continue;
        std::string s = rs->string(0);
        if (!s.empty()) out.push_back(s + suffix);
    }
    return out;
}

bool copyDatabase(pf::sql::Database& db, const std::string& path, bool reading) {
    if (db.path() != ":memory:" && !db.path().empty()) {
        pf::log::write("Database is not an in-memory representation.");
        return false;
    }
    if (!db.handle()) {
        pf::log::write("Invalid database connection.");
        return false;
    }
    sqlite3* file = nullptr;
    int flags = reading ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &file, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(file);
        return false;
    }
    sqlite3* from = reading ? file : db.handle();
    sqlite3* to = reading ? db.handle() : file;
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup) {
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    bool ok = backup && sqlite3_errcode(to) == SQLITE_OK;
    sqlite3_close_v2(file);
    return ok;
}

}  // namespace schema_maintenance_detail

std::vector<std::string> columnsForTable(pf::sql::Database& db, const std::string& table) {
    if (!checkedIdentifier(table)) return {};
    return db.columnsForTable(table);
}

std::optional<std::string> sqlForTable(pf::sql::Database& db, const std::string& table) {
    auto v = db.stringForQuery("SELECT sql FROM sqlite_master WHERE type = 'table' AND tbl_name = ?", {table});
    return v;
}

std::int64_t dbTableCount(pf::sql::Database& db) {
    return db.longForQuery("select count(*) from sqlite_master where type='table'").value_or(0);
}

std::vector<std::string> listIndexsFromTable(pf::sql::Database& db, const std::string& table) {
    return schema_maintenance_detail::strings(
        db, "SELECT name FROM sqlite_master WHERE type = 'index' and tbl_name=?", {table}, "");
}

std::vector<std::string> listIndexSQLsFromTable(pf::sql::Database& db, const std::string& table) {
    return schema_maintenance_detail::strings(
        db, "SELECT sql FROM sqlite_master WHERE type = 'index' and tbl_name=?", {table}, ";");
}

bool delIndexsFromTable(pf::sql::Database& db, const std::string& index) {
    auto q = checkedIdentifier(index);
    if (!q) return false;
    return db.execute("DROP INDEX " + *q + ";");
}

std::vector<std::string> listTriggers(pf::sql::Database& db) {
    return schema_maintenance_detail::strings(db, "SELECT name FROM sqlite_master WHERE type = 'trigger'", {}, "");
}

std::vector<std::string> listTriggerSQLsForTable(pf::sql::Database& db, const std::string& table) {
    return schema_maintenance_detail::strings(
        db, "SELECT sql FROM sqlite_master WHERE type = 'trigger' and  tbl_name =?", {table}, ";");
}

std::optional<std::int64_t> seqFromTable(pf::sql::Database& db, const std::string& table) {
    if (!db.tableExists("sqlite_sequence")) return std::nullopt;
    return db.longForQuery("select seq from sqlite_sequence  WHERE name = ?;", {table});
}

bool updateSeq(pf::sql::Database& db, const std::optional<std::int64_t>& seq, const std::string& table) {
    if (!seq) return false;
    return db.execute("UPDATE \"sqlite_sequence\" SET seq = ? WHERE name = ? ;", {pf::Value(*seq), pf::Value(table)});
}

bool addTableColumn(pf::sql::Database& db, const std::string& table, const std::string& column,
                    const std::optional<std::string>& type) {
    if (table.empty() || column.empty() || !db.tableExists(table)) return false;
    if (!checkedIdentifier(table) || !checkedIdentifier(column)) return false;
    if (db.columnExists(table, column)) return true;
    return db.addColumn(table, column, type.value_or("TEXT"));
}

bool addTableColumns(pf::sql::Database& db, const std::string& table, const std::vector<std::string>& columns,
                     const std::vector<std::string>& types, const AddColumnBlock& block) {
    if (columns.empty() || !checkedIdentifier(table) || !db.tableExists(table)) return false;
    int counted = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string type = i < types.size() ? types[i] : "TEXT";
        const std::string& column = columns[i];
        if (db.columnExists(table, column)) {
            ++counted;
            if (block) block(table, column, type, true, true, nullptr);
            continue;
        }
        bool ok = checkedIdentifier(column) && db.addColumn(table, column, type);
        if (ok) {
            ++counted;
        } else {
            pf::log::write("Error:ALTER TABLE " + table + " ADD COLUMN " + column + ", " + db.lastErrorMessage());
        }
        if (block) block(table, column, type, false, ok, ok || !db.lastError() ? nullptr : &*db.lastError());
    }
    return counted > 0;
}

bool alertTableColumn(pf::sql::Database& db, const std::string& table, const std::string& from, const std::string& to,
                      bool* dbBad) {
    if (!db.tableExists(table)) return false;
    if (!checkedIdentifier(table) || !checkedIdentifier(from) || !checkedIdentifier(to)) return false;
    bool bad = false;
    bool ok = db.transaction([&](pf::sql::Database& d) { return d.renameColumn(table, from, to, &bad); });
    if (bad && dbBad) *dbBad = true;
    return ok;
}

bool dropTableColumn(pf::sql::Database& db, const std::string& table, const std::string& column, bool* dbBad) {
    if (!db.tableExists(table)) return true;
    if (!checkedIdentifier(table) || !checkedIdentifier(column)) return false;
    bool bad = false;
    bool ok = db.transaction([&](pf::sql::Database& d) { return d.dropColumn(table, column, &bad); });
    if (bad && dbBad) *dbBad = true;
    return ok;
}

bool executeVacuumCommand(pf::sql::Database& db) { return db.vacuum(); }

bool enable_PRAGMA_AutoVacuum(pf::sql::Database& db) { return db.enableAutoVacuum(); }

bool readFromFile(pf::sql::Database& db, const std::string& path) {
    return schema_maintenance_detail::copyDatabase(db, path, true);
}

bool writeToFile(pf::sql::Database& db, const std::string& path) {
    return schema_maintenance_detail::copyDatabase(db, path, false);
}

}  // namespace lunvex
