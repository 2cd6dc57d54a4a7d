#pragma once
// pf::sql: a thin SQLite layer.
//
// SQL text is always fixed by the code; values travel as bound parameters,
// positional ("?") or named (":name", "@name", "$name"). Identifiers that must
// vary (a table chosen at run time) go through quoteIdentifier(), which
// refuses anything but [A-Za-z_][A-Za-z0-9_]*.
//
// Prepared statements are kept per database (keyed by their SQL text) and
// reset for the next use; a statement knows its column names once, so reading
// a row by column name costs one hash lookup.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {
class DispatchQueue;
using DispatchQueuePtr = std::shared_ptr<DispatchQueue>;
}  // namespace pf

namespace pf::sql {

inline constexpr const char* kErrorDomain = "pf.sql";
// Error code of a typed single-value query given an unknown value kind.
inline constexpr std::int64_t kInvalidOptionError = -9999;

using Params = std::vector<Value>;

class Database;
using DatabasePtr = std::shared_ptr<Database>;

// Column name to index of one prepared statement, built once.
class ColumnMap {
public:
    explicit ColumnMap(sqlite3_stmt* stmt);
    // -1 when there is no such column; exact spelling first, then any letter case.
    int find(const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> exact_;
    std::unordered_map<std::string, int> folded_;
};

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
    bool hasColumn(const std::string& name) const { return columnIndex(name) >= 0; }

    Value value(int index) const;
    Value value(const std::string& name) const;
    bool isNull(int index) const;
    bool isNull(const std::string& name) const;
    std::string string(int index) const;
    std::string string(const std::string& name) const;
    // The text of a column, or nullopt for NULL or a missing column.
    std::optional<std::string> optionalString(const std::string& name) const;
    std::int64_t integer(int index) const;
    std::int64_t integer(const std::string& name) const;
    double real(int index) const;
    double real(const std::string& name) const;
    Data data(const std::string& name) const;
    // The column's value when it is stored as a number (integer or real);
    // nullopt for NULL, text, bytes or a column the row does not have.
    std::optional<Value> numberForColumnName(const std::string& name) const;
    // The row as a dictionary in column order (null columns included as null).
    Dictionary row() const;
    const std::optional<Error>& error() const { return error_; }

private:
    friend class Database;
    ResultSet(DatabasePtr db, sqlite3_stmt* stmt, std::shared_ptr<const ColumnMap> columns, bool cached);
    const ColumnMap& columns() const;
    DatabasePtr db_;
    sqlite3_stmt* stmt_;
    mutable std::shared_ptr<const ColumnMap> columns_;
    mutable bool columnsChecked_ = false;
    bool cached_;
    std::optional<Error> error_;
    bool done_ = false;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly };

    // Kinds of the typed single-value query (the numbers are the callers' options).
    enum class ValueKind { String = 0, Int = 1, Long = 2, Bool = 3, Double = 4, Data = 5, Date = 6 };

    // Per row: the database, the row (nullptr for the one call made when no row
    // was handled), the row index from 0, the error (nullptr without one) and a
    // stop flag the callback may set.
    using RowCallback =
        std::function<void(Database& db, ResultSet* row, int index, const Error* error, bool& stop)>;

    // Opens (and by default creates) the file; ":memory:" opens a private in-memory database.
    static DatabasePtr open(const std::string& path, Mode mode = Mode::ReadWriteCreate, ErrorOut error = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    bool isReadOnly() const { return readOnly_; }

    // Runs one statement that returns no rows.
    bool execute(const std::string& sql, const Params& params = {}, ErrorOut error = nullptr);
    bool executeNamed(const std::string& sql, const Dictionary& named, ErrorOut error = nullptr);
    // Runs a fixed script of several statements (schema set-up); takes no parameters.
    bool executeScript(const std::string& sql, ErrorOut error = nullptr);
    std::unique_ptr<ResultSet> query(const std::string& sql, const Params& params = {}, ErrorOut error = nullptr);
    std::unique_ptr<ResultSet> queryNamed(const std::string& sql, const Dictionary& named, ErrorOut error = nullptr);
    // The first column of the first row, or nullopt when there is no row.
    std::optional<Value> scalar(const std::string& sql, const Params& params = {}, ErrorOut error = nullptr);

    // Calls the callback once per row until it sets stop; when no row was
    // handled (no rows, or the statement failed) it is called once without a
    // row. Answers false when the statement failed.
    bool queryResult(const RowCallback& callback, const std::string& sql, const Params& params = {});
    // The first column of the first row, typed by kind (numbers as numbers,
    // dates from seconds since 1970). nullopt for no row; an unknown option
    // fails with kInvalidOptionError.
    std::optional<Value> typedValue(int option, const std::string& sql, const Params& params = {},
                                    ErrorOut error = nullptr);
    std::optional<std::int64_t> longForQuery(const std::string& sql, const Params& params = {});
    std::optional<std::string> stringForQuery(const std::string& sql, const Params& params = {});
    std::optional<double> doubleForQuery(const std::string& sql, const Params& params = {});

    std::int64_t lastInsertRowId() const;
    int changes() const;
    int lastErrorCode() const;
    std::string lastErrorMessage() const;
    const std::optional<Error>& lastError() const { return lastError_; }

    bool beginTransaction(ErrorOut error = nullptr);
    bool commit(ErrorOut error = nullptr);
    bool rollback(ErrorOut error = nullptr);
    bool inTransaction() const;
    // Runs body in a transaction (a savepoint when one is already open):
    // commits when it answers true, rolls back otherwise.
    bool transaction(const std::function<bool(Database&)>& body, ErrorOut error = nullptr);

    bool tableExists(const std::string& table);
    bool columnExists(const std::string& table, const std::string& column);
    int userVersion();
    bool setUserVersion(int version);

    // Schema helpers.
    std::vector<std::string> columnsForTable(const std::string& table);
    std::vector<std::string> listTriggers();
    std::vector<std::string> listIndexes(const std::string& table);
    bool dropIndex(const std::string& name);
    // The AUTOINCREMENT sequence value of a table, nullopt when it has none yet.
    std::optional<std::int64_t> seqFromTable(const std::string& table);
    // Adds the column unless present ("TEXT" without a type); true when it is there afterwards.
    bool addColumn(const std::string& table, const std::string& column, const std::string& type = "TEXT");
    // Adds each missing column with the type at the same position; true when
    // at least one column was present or added.
    bool addColumns(const std::string& table, const std::vector<std::string>& columns,
                    const std::vector<std::string>& types);
    // Renames or drops a column; true when done, or when there is nothing to do.
    // dbBad is set when the failure comes from a damaged file.
    bool renameColumn(const std::string& table, const std::string& from, const std::string& to,
                      bool* dbBad = nullptr);
    bool dropColumn(const std::string& table, const std::string& column, bool* dbBad = nullptr);
    bool vacuum();
    bool enableAutoVacuum();

    // Copies the whole database into the file at path while it stays open.
    bool backupTo(const std::string& path, ErrorOut error = nullptr);

    // Prepared statements are cached unless turned off (all are dropped then).
    void setShouldCacheStatements(bool on);
    bool shouldCacheStatements() const { return cacheStatements_; }
    std::size_t cachedStatementCount() const { return cache_.size(); }

    static bool isValidIdentifier(const std::string& name);
    // "name" in double quotes, or nullopt for a name that is not a plain identifier.
    static std::optional<std::string> quoteIdentifier(const std::string& name);
    static bool isDamageCode(int code);

    sqlite3* handle() const { return db_; }

private:
    friend class ResultSet;
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        std::shared_ptr<const ColumnMap> columns;
        bool inUse = false;
    };
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        std::shared_ptr<const ColumnMap> columns;
        bool cached = false;
    };

    explicit Database(sqlite3* db, std::string path, bool readOnly);
    Prepared prepare(const std::string& sql, ErrorOut error);
    void release(sqlite3_stmt* stmt, bool cached);
    void clearCache();
    bool bind(sqlite3_stmt* stmt, const Params& params, ErrorOut error);
    bool bind(sqlite3_stmt* stmt, const Dictionary& named, ErrorOut error);
    bool bindOne(sqlite3_stmt* stmt, int index, const Value& v, ErrorOut error);
    bool stepDone(sqlite3_stmt* stmt, ErrorOut error);
    Error makeError(int code, const std::string& what) const;
    void fail(const Error& e, ErrorOut out);

    sqlite3* db_;
    std::string path_;
    bool readOnly_;
    bool cacheStatements_ = true;
    int savepointDepth_ = 0;
    std::unordered_map<std::string, Cached> cache_;
    std::unordered_map<sqlite3_stmt*, std::string> cacheKeys_;
    std::optional<Error> lastError_;
};

// A database used from one serial line of callers: blocks run one at a time
// under a plain lock, on the caller's thread. A call from inside a block of
// the same queue runs at once (no deadlock). async() runs a block on the
// queue's own serial dispatch queue and calls a completion on a given queue.
class DatabaseQueue : public std::enable_shared_from_this<DatabaseQueue> {
public:
    static std::shared_ptr<DatabaseQueue> open(const std::string& path, Database::Mode mode = Database::Mode::ReadWriteCreate,
                                               ErrorOut error = nullptr);
    ~DatabaseQueue();
    // Runs the block with the database, waiting for the callers before it.
    void inDatabase(const std::function<void(Database&)>& block);
    // Runs the block in a transaction; commits when it answers true.
    bool inTransaction(const std::function<bool(Database&)>& block);
    // Runs the block later, in turn with the others; then the completion on
    // completionQueue (or on the queue's own thread when none is given).
    void async(std::function<void(Database&)> block, DispatchQueuePtr completionQueue = nullptr,
               std::function<void()> completion = nullptr);
    // Whether the calling thread is inside a block of this queue.
    bool isCurrent() const;
    const std::string& path() const { return path_; }
    bool isOpen() const;
    void close();

    // The queue-wrapped forms of the database's row, value and update calls.
    bool queryResult(const Database::RowCallback& callback, const std::string& sql, const Params& params = {});
    std::optional<Value> typedValue(int option, const std::string& sql, const Params& params = {},
                                    ErrorOut error = nullptr);
    bool updateResult(const std::string& sql, const Params& params = {}, ErrorOut error = nullptr);

private:
    DatabaseQueue() = default;
    DatabasePtr db_;
    std::string path_;
    mutable std::mutex mutex_;
    DispatchQueuePtr serial_;
};
using DatabaseQueuePtr = std::shared_ptr<DatabaseQueue>;

}  // namespace pf::sql
