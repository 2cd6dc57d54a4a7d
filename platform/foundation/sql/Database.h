#pragma once
// pf::sql: a thin SQLite layer.
//
// SQL text is always fixed by the code; values travel as bound parameters,
// positional ("?") or named (":name", "@name", "$name"). Identifiers that must
// vary (a table chosen at run time) go through quoteIdentifier(), which
// refuses anything but [A-Za-z_][A-Za-z0-9_]*.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf::sql {

inline constexpr const char* kErrorDomain = "pf.sql";

using Params = std::vector<Value>;

class Database;
using DatabasePtr = std::shared_ptr<Database>;

// The rows of one query. Reading by column name is case-insensitive.
class ResultSet {
public:
    ~ResultSet();
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Steps to the next row; false at the end or on error (see error()).
    bool next();
    int columnCount() const;
    std::string columnName(int index) const;
    // -1 when there is no such column.
    int columnIndex(const std::string& name) const;

    Value value(int index) const;
    Value value(const std::string& name) const;
    bool isNull(const std::string& name) const;
    std::string string(const std::string& name) const;
    std::int64_t integer(const std::string& name) const;
    double real(const std::string& name) const;
    Data data(const std::string& name) const;
    // The row as a dictionary in column order (null columns included as null).
    Dictionary row() const;
    const std::optional<Error>& error() const { return error_; }

private:
    friend class Database;
    ResultSet(DatabasePtr db, sqlite3_stmt* stmt);
    DatabasePtr db_;
    sqlite3_stmt* stmt_;
    std::optional<Error> error_;
    bool done_ = false;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly };

    // Opens (and by default creates) the file; ":memory:" opens a private in-memory database.
    static DatabasePtr open(const std::string& path, Mode mode = Mode::ReadWriteCreate, ErrorOut error = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }

    // Runs one statement that returns no rows.
    bool execute(const std::string& sql, const Params& params = {}, ErrorOut error = nullptr);
    bool executeNamed(const std::string& sql, const Dictionary& named, ErrorOut error = nullptr);
    // Runs a fixed script of several statements (schema set-up); takes no parameters.
    bool executeScript(const std::string& sql, ErrorOut error = nullptr);
    std::unique_ptr<ResultSet> query(const std::string& sql, const Params& params = {}, ErrorOut error = nullptr);
    std::unique_ptr<ResultSet> queryNamed(const std::string& sql, const Dictionary& named, ErrorOut error = nullptr);
    // The first column of the first row, or nullopt when there is no row.
    std::optional<Value> scalar(const std::string& sql, const Params& params = {}, ErrorOut error = nullptr);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    const std::optional<Error>& lastError() const { return lastError_; }

    bool beginTransaction(ErrorOut error = nullptr);
    bool commit(ErrorOut error = nullptr);
    bool rollback(ErrorOut error = nullptr);
    bool inTransaction() const;
    // Runs body in a transaction: commits when it answers true, rolls back otherwise.
    bool transaction(const std::function<bool(Database&)>& body, ErrorOut error = nullptr);

    bool tableExists(const std::string& table);
    bool columnExists(const std::string& table, const std::string& column);
    int userVersion();
    bool setUserVersion(int version);

    // Copies the whole database into the file at path while it stays open.
    bool backupTo(const std::string& path, ErrorOut error = nullptr);

    static bool isValidIdentifier(const std::string& name);
    // "name" in double quotes, or nullopt for a name that is not a plain identifier.
    static std::optional<std::string> quoteIdentifier(const std::string& name);

    sqlite3* handle() const { return db_; }

private:
    explicit Database(sqlite3* db, std::string path);
    sqlite3_stmt* prepare(const std::string& sql, ErrorOut error);
    bool bind(sqlite3_stmt* stmt, const Params& params, ErrorOut error);
    bool bind(sqlite3_stmt* stmt, const Dictionary& named, ErrorOut error);
    bool bindOne(sqlite3_stmt* stmt, int index, const Value& v, ErrorOut error);
    bool stepDone(sqlite3_stmt* stmt, ErrorOut error);
    Error makeError(int code, const std::string& what) const;
    void fail(const Error& e, ErrorOut out);

    sqlite3* db_;
    std::string path_;
    std::optional<Error> lastError_;
};

// A database used from one serial queue, so callers on any thread take turns.
class DatabaseQueue {
public:
    static std::shared_ptr<DatabaseQueue> open(const std::string& path, Database::Mode mode = Database::Mode::ReadWriteCreate,
                                               ErrorOut error = nullptr);
    // Runs the block with the database, waiting for the callers before it.
    // A call from inside a block of the same queue runs at once (no deadlock).
    void inDatabase(const std::function<void(Database&)>& block);
    // Runs the block in a transaction; commits when it answers true.
    bool inTransaction(const std::function<bool(Database&)>& block);
    const std::string& path() const { return path_; }
    void close();

private:
    DatabasePtr db_;
    std::string path_;
    std::recursive_mutex mutex_;
};

}  // namespace pf::sql
