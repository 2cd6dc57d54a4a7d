#include "foundation/sql/Database.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>

namespace pf::sql {

namespace {
bool iequals(const char* a, const std::string& b) {
    if (!a) return false;
    std::size_t i = 0;
    for (; a[i] && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return !a[i] && i == b.size();
}
}  // namespace

// ---- ResultSet ---------------------------------------------------------------

ResultSet::ResultSet(DatabasePtr db, sqlite3_stmt* stmt) : db_(std::move(db)), stmt_(stmt) {}

ResultSet::~ResultSet() { sqlite3_finalize(stmt_); }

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
    const char* n = sqlite3_column_name(stmt_, index);
    return n ? n : "";
}

int ResultSet::columnIndex(const std::string& name) const {
    int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (iequals(sqlite3_column_name(stmt_, i), name)) return i;
    return -1;
}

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
            return Value(Data(b, b + n));
        }
        default: return Value();
    }
}

Value ResultSet::value(const std::string& name) const { return value(columnIndex(name)); }

bool ResultSet::isNull(const std::string& name) const {
    int i = columnIndex(name);
    return i < 0 || sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

std::string ResultSet::string(const std::string& name) const {
    Value v = value(name);
    if (v.isData()) return v.asData().toString();
    return v.isNull() ? std::string() : v.description();
}

std::int64_t ResultSet::integer(const std::string& name) const { return value(name).integerValue(); }

double ResultSet::real(const std::string& name) const { return value(name).doubleValue(); }

Data ResultSet::data(const std::string& name) const {
    Value v = value(name);
    if (v.isData()) return v.asData();
    if (v.isString()) return Data(v.asString());
    return Data();
}

Dictionary ResultSet::row() const {
    Dictionary d;
    int n = columnCount();
    for (int i = 0; i < n; ++i) d.set(columnName(i), value(i));
    return d;
}

// ---- Database ----------------------------------------------------------------

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

DatabasePtr Database::open(const std::string& path, Mode mode, ErrorOut error) {
    int flags = SQLITE_OPEN_FULLMUTEX;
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
    return DatabasePtr(new Database(db, path));
}

Error Database::makeError(int code, const std::string& what) const {
    return Error::make(kErrorDomain, code, what + ": " + sqlite3_errmsg(db_));
}

void Database::fail(const Error& e, ErrorOut out) {
    lastError_ = e;
    if (out) *out = e;
}

sqlite3_stmt* Database::prepare(const std::string& sql, ErrorOut error) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        fail(makeError(rc, "cannot prepare \"" + sql + "\""), error);
        return nullptr;
    }
    if (!stmt) {
        fail(Error::make(kErrorDomain, SQLITE_MISUSE, "empty statement"), error);
        return nullptr;
    }
    return stmt;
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
        if (!bindOne(stmt, i + 1, params[i], error)) return false;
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
    sqlite3_stmt* stmt = prepare(sql, error);
    if (!stmt) return false;
    bool ok = bind(stmt, params, error) && stepDone(stmt, error);
    sqlite3_finalize(stmt);
    return ok;
}

bool Database::executeNamed(const std::string& sql, const Dictionary& named, ErrorOut error) {
    sqlite3_stmt* stmt = prepare(sql, error);
    if (!stmt) return false;
    bool ok = bind(stmt, named, error) && stepDone(stmt, error);
    sqlite3_finalize(stmt);
    return ok;
}

bool Database::executeScript(const std::string& sql, ErrorOut error) {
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
    sqlite3_stmt* stmt = prepare(sql, error);
    if (!stmt) return nullptr;
    if (!bind(stmt, params, error)) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return std::unique_ptr<ResultSet>(new ResultSet(shared_from_this(), stmt));
}

std::unique_ptr<ResultSet> Database::queryNamed(const std::string& sql, const Dictionary& named, ErrorOut error) {
    sqlite3_stmt* stmt = prepare(sql, error);
    if (!stmt) return nullptr;
    if (!bind(stmt, named, error)) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return std::unique_ptr<ResultSet>(new ResultSet(shared_from_this(), stmt));
}

std::optional<Value> Database::scalar(const std::string& sql, const Params& params, ErrorOut error) {
    auto rs = query(sql, params, error);
    if (!rs || !rs->next()) {
        if (rs && rs->error()) fail(*rs->error(), error);
        return std::nullopt;
    }
    return rs->value(0);
}

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

bool Database::beginTransaction(ErrorOut error) { return executeScript("BEGIN IMMEDIATE TRANSACTION", error); }
bool Database::commit(ErrorOut error) { return executeScript("COMMIT TRANSACTION", error); }
bool Database::rollback(ErrorOut error) { return executeScript("ROLLBACK TRANSACTION", error); }
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Database::transaction(const std::function<bool(Database&)>& body, ErrorOut error) {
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
    auto q = std::make_shared<DatabaseQueue>();
    q->db_ = std::move(db);
    q->path_ = path;
    return q;
}

void DatabaseQueue::inDatabase(const std::function<void(Database&)>& block) {
    if (!block) return;
    std::lock_guard lk(mutex_);
    if (db_) block(*db_);
}

bool DatabaseQueue::inTransaction(const std::function<bool(Database&)>& block) {
    if (!block) return false;
    std::lock_guard lk(mutex_);
    if (!db_) return false;
    return db_->transaction(block);
}

void DatabaseQueue::close() {
    std::lock_guard lk(mutex_);
    db_.reset();
}

}  // namespace pf::sql
