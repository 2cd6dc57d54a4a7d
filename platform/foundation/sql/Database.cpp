#include "foundation/sql/Database.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>

#include "foundation/dispatch/DispatchQueue.h"

namespace pf::sql {

namespace database_detail {

std::string foldCase(const std::string& s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The database queues whose blocks the calling thread runs, innermost last.
thread_local std::vector<const DatabaseQueue*> tCurrentQueues;

bool runsInside(const DatabaseQueue* q) {
    for (auto* c : tCurrentQueues)
        if (c == q) return true;
    return false;
}

struct CurrentQueueScope {
    explicit CurrentQueueScope(const DatabaseQueue* q) { tCurrentQueues.push_back(q); }
    ~CurrentQueueScope() { tCurrentQueues.pop_back(); }
};

// Cached statements beyond this many are dropped (dynamic SQL stays bounded).
constexpr std::size_t kStatementCacheLimit = 256;

}  // namespace database_detail

// ---- ColumnMap ---------------------------------------------------------------

ColumnMap::ColumnMap(sqlite3_stmt* stmt) {
    int n = sqlite3_column_count(stmt);
    names_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* c = sqlite3_column_name(stmt, i);
        std::string name = c ? c : "";
        names_.push_back(name);
        exact_.emplace(name, i);  // the first of equal names wins
        folded_.emplace(database_detail::foldCase(name), i);
    }
}

int ColumnMap::find(const std::string& name) const {
    auto it = exact_.find(name);
    if (it != exact_.end()) return it->second;
    auto f = folded_.find(database_detail::foldCase(name));
    return f == folded_.end() ? -1 : f->second;
}

// ---- ResultSet ---------------------------------------------------------------

ResultSet::ResultSet(DatabasePtr db, sqlite3_stmt* stmt, std::shared_ptr<const ColumnMap> columns, bool cached)
    : db_(std::move(db)), stmt_(stmt), columns_(std::move(columns)), cached_(cached) {}

ResultSet::~ResultSet() { db_->release(stmt_, cached_); }

const ColumnMap& ResultSet::columns() const {
    if (!columnsChecked_) {
        // A cached statement may have been prepared again after a schema change
        // (here or on another connection): its map is checked once per query.
        columnsChecked_ = true;
        bool same = columns_ && static_cast<int>(columns_->names().size()) == sqlite3_column_count(stmt_);
        for (int i = 0; same && i < sqlite3_column_count(stmt_); ++i) {
            const char* n = sqlite3_column_name(stmt_, i);
            same = n && columns_->names()[static_cast<std::size_t>(i)] == n;
        }
        if (!same) columns_ = std::make_shared<const ColumnMap>(stmt_);
    }
    return *columns_;
}

bool ResultSet::next() {
    if (done_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc != SQLITE_DONE)
        error_ = Error::make(kErrorDomain, rc, std::string("step failed: ") + sqlite3_errmsg(db_->handle()));
    return false;
}

int ResultSet::columnCount() const { return sqlite3_column_count(stmt_); }

std::string ResultSet::columnName(int index) const {
    const auto& names = columns().names();
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : "";
}

int ResultSet::columnIndex(const std::string& name) const { return columns().find(name); }

Value ResultSet::value(int index) const {
    if (index < 0 || index >= columnCount()) return Value();
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt_, index)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, index));
        case SQLITE_TEXT: {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
            return Value(std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))));
        }
        case SQLITE_BLOB: {
            auto* b = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, index));
            int n = sqlite3_column_bytes(stmt_, index);
            return b ? Value(Data(b, b + n)) : Value(Data());
        }
        default: return Value();
    }
}

Value ResultSet::value(const std::string& name) const { return value(columnIndex(name)); }

bool ResultSet::isNull(int index) const {
    return index < 0 || index >= columnCount() || sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

bool ResultSet::isNull(const std::string& name) const { return isNull(columnIndex(name)); }

std::string ResultSet::string(int index) const {
    if (isNull(index)) return {};
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
}

std::string ResultSet::string(const std::string& name) const { return string(columnIndex(name)); }

std::optional<std::string> ResultSet::optionalString(const std::string& name) const {
    int i = columnIndex(name);
    if (isNull(i)) return std::nullopt;
    return string(i);
}

std::int64_t ResultSet::integer(int index) const {
    if (isNull(index)) return 0;
    return sqlite3_column_int64(stmt_, index);
}

std::int64_t ResultSet::integer(const std::string& name) const { return integer(columnIndex(name)); }

double ResultSet::real(int index) const {
    if (isNull(index)) return 0;
    return sqlite3_column_double(stmt_, index);
}

double ResultSet::real(const std::string& name) const { return real(columnIndex(name)); }

Data ResultSet::data(const std::string& name) const {
    Value v = value(name);
    if (v.isData()) return v.asData();
    if (v.isString()) return Data(v.asString());
    return Data();
}

std::optional<Value> ResultSet::numberForColumnName(const std::string& name) const {
    int i = columnIndex(name);
    if (i < 0) return std::nullopt;
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt_, i)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, i));
        default: return std::nullopt;
    }
}

Dictionary ResultSet::row() const {
    Dictionary d;
    const auto& names = columns().names();
    for (std::size_t i = 0; i < names.size(); ++i) d.set(names[i], value(static_cast<int>(i)));
    return d;
}

// ---- Database ----------------------------------------------------------------

Database::Database(sqlite3* db, std::string path, bool readOnly) : db_(db), path_(std::move(path)), readOnly_(readOnly) {}

Database::~Database() {
    clearCache();
    if (db_) sqlite3_close_v2(db_);
}

DatabasePtr Database::open(const std::string& path, Mode mode, ErrorOut error) {
    // Each connection is used by one caller at a time (the queue sees to it),
    // so SQLite's own per-call mutex is not needed.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
        case Mode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
        case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
        case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db) sqlite3_close_v2(db);
        if (error) *error = Error::make(kErrorDomain, rc, "cannot open database " + path + ": " + msg);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    return DatabasePtr(new Database(db, path, mode == Mode::ReadOnly));
}

Error Database::makeError(int code, const std::string& what) const {
    return Error::make(kErrorDomain, code, what + ": " + sqlite3_errmsg(db_));
}

void Database::fail(const Error& e, ErrorOut out) {
    lastError_ = e;
    if (out) *out = e;
}

int Database::lastErrorCode() const { return sqlite3_errcode(db_); }
std::string Database::lastErrorMessage() const { return sqlite3_errmsg(db_); }

void Database::clearCache() {
    for (auto& [sql, c] : cache_) {
        if (!c.inUse) sqlite3_finalize(c.stmt);
        else cacheKeys_.erase(c.stmt);  // finalized by its result set
    }
    cache_.clear();
    cacheKeys_.clear();
}

void Database::setShouldCacheStatements(bool on) {
    cacheStatements_ = on;
    if (!on) clearCache();
}

Database::Prepared Database::prepare(const std::string& sql, ErrorOut error) {
    if (cacheStatements_) {
        auto it = cache_.find(sql);
        if (it != cache_.end() && !it->second.inUse) {
            it->second.inUse = true;
            return {it->second.stmt, it->second.columns, true};
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                cacheStatements_ ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        fail(makeError(rc, "cannot prepare \"" + sql + "\""), error);
        return {};
    }
    if (!stmt) {
        fail(Error::make(kErrorDomain, SQLITE_MISUSE, "empty statement"), error);
        return {};
    }
    auto columns = std::make_shared<const ColumnMap>(stmt);
    if (cacheStatements_ && !cache_.count(sql)) {
        if (cache_.size() >= database_detail::kStatementCacheLimit) {
            for (auto it = cache_.begin(); it != cache_.end();) {
                if (it->second.inUse) {
                    ++it;
                    continue;
                }
                cacheKeys_.erase(it->second.stmt);
                sqlite3_finalize(it->second.stmt);
                it = cache_.erase(it);
            }
        }
        cache_[sql] = Cached{stmt, columns, true};
        cacheKeys_[stmt] = sql;
        return {stmt, columns, true};
    }
    return {stmt, columns, false};
}

void Database::release(sqlite3_stmt* stmt, bool cached) {
    if (!stmt) return;
    if (cached) {
        auto k = cacheKeys_.find(stmt);
        if (k != cacheKeys_.end()) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            cache_[k->second].inUse = false;
            return;
        }
    }
    sqlite3_finalize(stmt);
}

bool Database::bindOne(sqlite3_stmt* stmt, int index, const Value& v, ErrorOut error) {
    int rc = SQLITE_OK;
    switch (v.type()) {
        case Value::Type::Null: rc = sqlite3_bind_null(stmt, index); break;
        case Value::Type::Bool:
        case Value::Type::Integer: rc = sqlite3_bind_int64(stmt, index, v.integerValue()); break;
        case Value::Type::Real: rc = sqlite3_bind_double(stmt, index, v.doubleValue()); break;
        case Value::Type::String: {
            const auto& s = v.asString();
            rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case Value::Type::Data: {
            const auto& d = v.asData();
            rc = d.empty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                           : sqlite3_bind_blob64(stmt, index, d.data(), d.size(), SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Date: rc = sqlite3_bind_double(stmt, index, v.asDate().secondsSince1970); break;
        default:
            fail(Error::make(kErrorDomain, SQLITE_MISMATCH, "a value of this kind cannot be stored"), error);
            return false;
    }
    if (rc != SQLITE_OK) {
        fail(makeError(rc, "cannot bind parameter " + std::to_string(index)), error);
        return false;
    }
    return true;
}

bool Database::bind(sqlite3_stmt* stmt, const Params& params, ErrorOut error) {
    int expected = sqlite3_bind_parameter_count(stmt);
    if (static_cast<int>(params.size()) != expected) {
        fail(Error::make(kErrorDomain, SQLITE_RANGE,
                         "statement takes " + std::to_string(expected) + " parameters, given " +
                             std::to_string(params.size())),
             error);
        return false;
    }
    for (int i = 0; i < expected; ++i)
        if (!bindOne(stmt, i + 1, params[static_cast<std::size_t>(i)], error)) return false;
    return true;
}

bool Database::bind(sqlite3_stmt* stmt, const Dictionary& named, ErrorOut error) {
    int n = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= n; ++i) {
        const char* pname = sqlite3_bind_parameter_name(stmt, i);
        if (!pname || !pname[0] || !pname[1]) {
            fail(Error::make(kErrorDomain, SQLITE_RANGE, "statement mixes positional and named parameters"), error);
            return false;
        }
        const Value* v = named.find(pname + 1);
        if (!v) {
            fail(Error::make(kErrorDomain, SQLITE_RANGE, std::string("no value for parameter ") + pname), error);
            return false;
        }
        if (!bindOne(stmt, i, *v, error)) return false;
    }
    return true;
}

bool Database::stepDone(sqlite3_stmt* stmt, ErrorOut error) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        fail(makeError(rc, std::string("cannot run \"") + sqlite3_sql(stmt) + "\""), error);
        return false;
    }
    return true;
}

bool Database::execute(const std::string& sql, const Params& params, ErrorOut error) {
    auto p = prepare(sql, error);
    if (!p.stmt) return false;
    bool ok = bind(p.stmt, params, error) && stepDone(p.stmt, error);
    release(p.stmt, p.cached);
    return ok;
}

bool Database::executeNamed(const std::string& sql, const Dictionary& named, ErrorOut error) {
    auto p = prepare(sql, error);
    if (!p.stmt) return false;
    bool ok = bind(p.stmt, named, error) && stepDone(p.stmt, error);
    release(p.stmt, p.cached);
    return ok;
}

bool Database::executeScript(const std::string& sql, ErrorOut error) {
    // Scripts change the schema: cached statements and their column maps go.
    clearCache();
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        std::string m = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        fail(Error::make(kErrorDomain, rc, "script failed: " + m), error);
        return false;
    }
    return true;
}

std::unique_ptr<ResultSet> Database::query(const std::string& sql, const Params& params, ErrorOut error) {
    auto p = prepare(sql, error);
    if (!p.stmt) return nullptr;
    if (!bind(p.stmt, params, error)) {
        release(p.stmt, p.cached);
        return nullptr;
    }
    return std::unique_ptr<ResultSet>(new ResultSet(shared_from_this(), p.stmt, p.columns, p.cached));
}

std::unique_ptr<ResultSet> Database::queryNamed(const std::string& sql, const Dictionary& named, ErrorOut error) {
    auto p = prepare(sql, error);
    if (!p.stmt) return nullptr;
    if (!bind(p.stmt, named, error)) {
        release(p.stmt, p.cached);
        return nullptr;
    }
    return std::unique_ptr<ResultSet>(new ResultSet(shared_from_this(), p.stmt, p.columns, p.cached));
}

std::optional<Value> Database::scalar(const std::string& sql, const Params& params, ErrorOut error) {
    auto rs = query(sql, params, error);
    if (!rs || !rs->next()) {
        if (rs && rs->error()) fail(*rs->error(), error);
        return std::nullopt;
    }
    return rs->value(0);
}

bool Database::queryResult(const RowCallback& callback, const std::string& sql, const Params& params) {
    std::optional<Error> err;
    auto rs = query(sql, params, &err);
    if (!rs) {
        if (callback) {
            bool stop = false;
            callback(*this, nullptr, 0, err ? &*err : nullptr, stop);
        }
        return false;
    }
    int index = 0;
    bool stop = false;
    while (!stop && rs->next()) {
        if (callback) callback(*this, rs.get(), index, nullptr, stop);
        ++index;
    }
    bool ok = !rs->error();
    if (!ok) fail(*rs->error(), nullptr);
    if (index == 0 && callback) {
        bool s = false;
        callback(*this, nullptr, 0, rs->error() ? &*rs->error() : nullptr, s);
    }
    return ok;
}

std::optional<Value> Database::typedValue(int option, const std::string& sql, const Params& params, ErrorOut error) {
    if (option < 0 || option > 6) {
        fail(Error::make(kErrorDomain, kInvalidOptionError, "unknown value kind " + std::to_string(option)), error);
        return std::nullopt;
    }
    auto rs = query(sql, params, error);
    if (!rs) return std::nullopt;
    if (!rs->next()) {
        if (rs->error()) fail(*rs->error(), error);
        return std::nullopt;
    }
    if (rs->isNull(0) && option != static_cast<int>(ValueKind::Data)) return Value();
    switch (static_cast<ValueKind>(option)) {
        case ValueKind::String: return Value(rs->string(0));
        case ValueKind::Int:
        case ValueKind::Long: return Value(static_cast<long long>(rs->integer(0)));
        case ValueKind::Bool: return Value(rs->integer(0) != 0);
        case ValueKind::Double: return Value(rs->real(0));
        case ValueKind::Data: {
            Value v = rs->value(0);
            if (v.isNull()) return Value();
            return Value(v.isData() ? v.asData() : Data(v.description()));
        }
        case ValueKind::Date: return Value(Date{rs->real(0)});
    }
    return std::nullopt;
}

std::optional<std::int64_t> Database::longForQuery(const std::string& sql, const Params& params) {
    auto v = typedValue(static_cast<int>(ValueKind::Long), sql, params);
    if (!v || v->isNull()) return std::nullopt;
    return v->integerValue();
}

std::optional<std::string> Database::stringForQuery(const std::string& sql, const Params& params) {
    auto v = typedValue(static_cast<int>(ValueKind::String), sql, params);
    if (!v || v->isNull()) return std::nullopt;
    return v->asString();
}

std::optional<double> Database::doubleForQuery(const std::string& sql, const Params& params) {
    auto v = typedValue(static_cast<int>(ValueKind::Double), sql, params);
    if (!v || v->isNull()) return std::nullopt;
    return v->doubleValue();
}

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

bool Database::beginTransaction(ErrorOut error) { return execute("BEGIN IMMEDIATE TRANSACTION", {}, error); }
bool Database::commit(ErrorOut error) { return execute("COMMIT TRANSACTION", {}, error); }
bool Database::rollback(ErrorOut error) { return execute("ROLLBACK TRANSACTION", {}, error); }
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Database::transaction(const std::function<bool(Database&)>& body, ErrorOut error) {
    if (inTransaction()) {
        // Nested: a savepoint inside the open transaction.
        std::string name = "pf_sp_" + std::to_string(++savepointDepth_);
        if (!execute("SAVEPOINT " + name, {}, error)) {
            --savepointDepth_;
            return false;
        }
        bool keep = false;
        try {
            keep = body(*this);
        } catch (...) {
            execute("ROLLBACK TO " + name);
            execute("RELEASE " + name);
            --savepointDepth_;
            throw;
        }
        if (!keep) execute("ROLLBACK TO " + name);
        bool ok = execute("RELEASE " + name, {}, error);
        --savepointDepth_;
        return keep && ok;
    }
    if (!beginTransaction(error)) return false;
    bool keep = false;
    try {
        keep = body(*this);
    } catch (...) {
        rollback();
        throw;
    }
    if (!keep) {
        rollback();
        return false;
    }
    if (!commit(error)) {
        rollback();
        return false;
    }
    return true;
}

bool Database::tableExists(const std::string& table) {
    auto v = scalar("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)",
                    {table});
    return v && v->integerValue() > 0;
}

bool Database::columnExists(const std::string& table, const std::string& column) {
    auto v = scalar("SELECT count(*) FROM pragma_table_info(?) WHERE lower(name) = lower(?)", {table, column});
    return v && v->integerValue() > 0;
}

int Database::userVersion() {
    auto v = scalar("PRAGMA user_version");
    return v ? static_cast<int>(v->integerValue()) : 0;
}

bool Database::setUserVersion(int version) {
    // PRAGMA takes no parameters; the number is formatted from an int, never from text.
    return executeScript("PRAGMA user_version = " + std::to_string(version));
}

std::vector<std::string> Database::columnsForTable(const std::string& table) {
    std::vector<std::string> out;
    auto rs = query("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
    while (rs && rs->next()) out.push_back(rs->string(0));
    return out;
}

std::vector<std::string> Database::listTriggers() {
    std::vector<std::string> out;
    auto rs = query("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
    while (rs && rs->next()) out.push_back(rs->string(0));
    return out;
}

std::vector<std::string> Database::listIndexes(const std::string& table) {
    std::vector<std::string> out;
    auto rs = query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY name", {table});
    while (rs && rs->next()) out.push_back(rs->string(0));
    return out;
}

bool Database::dropIndex(const std::string& name) {
    auto q = quoteIdentifier(name);
    if (!q) return false;
    return executeScript("DROP INDEX " + *q + ";");
}

std::optional<std::int64_t> Database::seqFromTable(const std::string& table) {
    if (!tableExists("sqlite_sequence")) return std::nullopt;
    return longForQuery("SELECT seq FROM sqlite_sequence WHERE name = ?", {table});
}

bool Database::addColumn(const std::string& table, const std::string& column, const std::string& type) {
    if (table.empty() || column.empty() || !tableExists(table)) return false;
    if (columnExists(table, column)) return true;
    auto t = quoteIdentifier(table);
    auto c = quoteIdentifier(column);
    if (!t || !c) return false;
    // The type text is the caller's fixed SQL (a type with its DEFAULT clause).
    return executeScript("ALTER TABLE " + *t + " ADD COLUMN " + *c + " " + (type.empty() ? "TEXT" : type));
}

bool Database::addColumns(const std::string& table, const std::vector<std::string>& columns,
                          const std::vector<std::string>& types) {
    if (columns.empty() || !tableExists(table)) return false;
    bool any = false;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (addColumn(table, columns[i], i < types.size() ? types[i] : "TEXT")) any = true;
    return any;
}

bool Database::isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Database::renameColumn(const std::string& table, const std::string& from, const std::string& to, bool* dbBad) {
    if (dbBad) *dbBad = false;
    if (!tableExists(table) || !columnExists(table, from) || columnExists(table, to)) return true;
    auto t = quoteIdentifier(table);
    auto f = quoteIdentifier(from);
    auto n = quoteIdentifier(to);
    if (!t || !f || !n) return false;
    // SQLite rewrites the table, its indexes and triggers in one atomic step.
    if (executeScript("ALTER TABLE " + *t + " RENAME COLUMN " + *f + " TO " + *n)) return true;
    if (dbBad) *dbBad = isDamageCode(lastErrorCode());
    return false;
}

bool Database::dropColumn(const std::string& table, const std::string& column, bool* dbBad) {
    if (dbBad) *dbBad = false;
    if (!tableExists(table) || !columnExists(table, column)) return true;
    auto t = quoteIdentifier(table);
    auto c = quoteIdentifier(column);
    if (!t || !c) return false;
    if (executeScript("ALTER TABLE " + *t + " DROP COLUMN " + *c)) return true;
    if (dbBad) *dbBad = isDamageCode(lastErrorCode());
    return false;
}

bool Database::vacuum() { return executeScript("VACUUM"); }

bool Database::enableAutoVacuum() { return executeScript("PRAGMA auto_vacuum = 1"); }

bool Database::backupTo(const std::string& path, ErrorOut error) {
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        fail(Error::make(kErrorDomain, rc, "cannot open backup file " + path), error);
        if (dest) sqlite3_close_v2(dest);
        return false;
    }
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", db_, "main");
    if (!b) {
        fail(Error::make(kErrorDomain, sqlite3_errcode(dest), std::string("backup failed: ") + sqlite3_errmsg(dest)),
             error);
        sqlite3_close_v2(dest);
        return false;
    }
    do {
        rc = sqlite3_backup_step(b, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(10);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    bool ok = rc == SQLITE_DONE;
    if (!ok) fail(Error::make(kErrorDomain, rc, std::string("backup failed: ") + sqlite3_errstr(rc)), error);
    sqlite3_close_v2(dest);
    return ok;
}

bool Database::isValidIdentifier(const std::string& name) {
    if (name.empty()) return false;
    auto ok = [](char c, bool first) {
        return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
    };
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!ok(name[i], i == 0)) return false;
    return true;
}

std::optional<std::string> Database::quoteIdentifier(const std::string& name) {
    if (!isValidIdentifier(name)) return std::nullopt;
    return "\"" + name + "\"";
}

// ---- DatabaseQueue -----------------------------------------------------------

std::shared_ptr<DatabaseQueue> DatabaseQueue::open(const std::string& path, Database::Mode mode, ErrorOut error) {
    auto db = Database::open(path, mode, error);
    if (!db) return nullptr;
    auto q = std::shared_ptr<DatabaseQueue>(new DatabaseQueue());
    q->db_ = std::move(db);
    q->path_ = path;
    q->serial_ = DispatchQueue::create("pf.sql.queue", DispatchQueue::Attr::Serial, QoS::Default);
    return q;
}

DatabaseQueue::~DatabaseQueue() = default;

bool DatabaseQueue::isCurrent() const {
    return database_detail::runsInside(this);
}

void DatabaseQueue::inDatabase(const std::function<void(Database&)>& block) {
    if (!block) return;
    if (database_detail::runsInside(this)) {
        // Nested call: the lock is already ours. Hold the connection in case the block closes the queue.
        if (auto db = db_) block(*db);
        return;
    }
    std::lock_guard lk(mutex_);
    auto db = db_;
    if (!db) return;
    database_detail::CurrentQueueScope scope(this);
    block(*db);
}

bool DatabaseQueue::inTransaction(const std::function<bool(Database&)>& block) {
    if (!block) return false;
    bool ok = false;
    inDatabase([&](Database& db) { ok = db.transaction(block); });
    return ok;
}

void DatabaseQueue::async(std::function<void(Database&)> block, DispatchQueuePtr completionQueue,
                          std::function<void()> completion) {
    auto self = shared_from_this();
    serial_->async([self, block = std::move(block), completionQueue = std::move(completionQueue),
                    completion = std::move(completion)]() mutable {
        if (block) self->inDatabase(block);
        if (!completion) return;
        if (completionQueue) completionQueue->async(std::move(completion));
        else completion();
    });
}

bool DatabaseQueue::isOpen() const {
    std::lock_guard lk(mutex_);
    return db_ != nullptr;
}

void DatabaseQueue::close() {
    if (database_detail::runsInside(this)) {
        db_.reset();
        return;
    }
    std::lock_guard lk(mutex_);
    db_.reset();
}

bool DatabaseQueue::queryResult(const Database::RowCallback& callback, const std::string& sql, const Params& params) {
    bool ok = false;
    bool ran = false;
    inDatabase([&](Database& db) {
        ran = true;
        ok = db.queryResult(callback, sql, params);
    });
    return ran && ok;
}

std::optional<Value> DatabaseQueue::typedValue(int option, const std::string& sql, const Params& params,
                                               ErrorOut error) {
    std::optional<Value> out;
    inDatabase([&](Database& db) { out = db.typedValue(option, sql, params, error); });
    return out;
}

bool DatabaseQueue::updateResult(const std::string& sql, const Params& params, ErrorOut error) {
    bool ok = false;
    inDatabase([&](Database& db) { ok = db.execute(sql, params, error); });
    return ok;
}

}  // namespace pf::sql
