#pragma once
// What a database queue hands to each block it runs, and the error it makes.
//
// A block gets the open handle, or no handle and a DatabaseError (suspended
// queue, a nested synchronous call, a transaction that could not begin).
// Inside a transaction a block that sees a statement fail calls
// failTransaction(): the queue then rolls back instead of committing and
// reports that error to the caller.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/error/Error.h"

namespace pf::sql {
class Database;
}

namespace lunvex {

inline constexpr const char* kDatabaseQueueErrorDomain = "DatabaseQueue";

enum class DatabaseQueueErrorCode : std::int64_t {
    Suspended = 1,
    NestedCall = 2,
    Transaction = 3,
    Statement = 4,
};

struct DatabaseError {
    pf::Error error;
    bool isSuspended = false;

    static DatabaseError suspended() {
        // A suspended error carries no description of its own; its recovery
        // suggestion stands in for it.
        pf::Error e(kDatabaseQueueErrorDomain, static_cast<std::int64_t>(DatabaseQueueErrorCode::Suspended),
                    pf::Dictionary{{"NSLocalizedRecoverySuggestion", pf::Value("The database is suspended.")}});
        return DatabaseError{std::move(e), true};
    }
    static DatabaseError make(DatabaseQueueErrorCode code, const std::string& what) {
        return DatabaseError{pf::Error::make(kDatabaseQueueErrorDomain, static_cast<std::int64_t>(code), what), false};
    }
    static DatabaseError fromSQL(const pf::Error& e) { return DatabaseError{e, false}; }
};

class DatabaseResult {
public:
    // The open handle, or nullptr (then error says why).
    pf::sql::Database* database = nullptr;
    std::optional<DatabaseError> error;

    // Inside a transaction: roll back instead of committing and report e.
    // The first failure is kept.
    void failTransaction(const pf::Error& e) {
        if (!failure_) failure_ = e;
    }
    const std::optional<pf::Error>& failure() const { return failure_; }

private:
    std::optional<pf::Error> failure_;
};

struct DatabaseIntResult {
    std::int64_t code = 0;
    std::optional<DatabaseError> error;
};

}  // namespace lunvex
