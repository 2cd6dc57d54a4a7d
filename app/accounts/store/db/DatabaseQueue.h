#pragma once
// DatabaseQueue: the one serial line of work of an account SQLite file.
//
// Each queue owns one worker thread and the file's one handle. Blocks run on
// the worker, one at a time, in the order they were queued. Every file opens
// in WAL mode with "PRAGMA synchronous = 1;" and a busy time-out; an open
// hook (tokenizers, for example) runs after every open.
//
// suspend() marks the queue suspended at once and, after the running block,
// checkpoints and closes the file; blocks that start while suspended get no
// handle and a suspended DatabaseError. resume() reopens (after that close)
// and waits for it. Synchronous calls wait for their block; one made from a
// block of the same queue would wait on itself, so it gets an error result
// at once instead (and is logged). Transactions check begin and commit: a
// failed commit, or a block that called failTransaction(), rolls back and the
// error goes to the caller.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/accounts/store/db/DatabaseResult.h"

namespace pf::sql {
class Database;
}

namespace lunvex {

class DatabaseQueue {
public:
    using Block = std::function<void(DatabaseResult& result)>;
    // Called on the worker once a transaction ended: nullopt when it committed.
    using Finished = std::function<void(const std::optional<DatabaseError>& error)>;
    using OpenHook = std::function<void(pf::sql::Database& database)>;

    static std::shared_ptr<DatabaseQueue> initWithDatabasePath(const std::string& path, OpenHook hook = nullptr);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    void runInDatabaseSync(const Block& block);
    void runInDatabase(Block block);
    // Answers how the transaction ended (nullopt: committed).
    std::optional<DatabaseError> runInTransactionSync(const Block& block);
    void runInTransaction(Block block, Finished finished = nullptr);
    // Runs every line that begins with "create" (trimmed, any case) and waits.
    std::optional<DatabaseError> runCreateStatements(const std::string& sql);

    void suspend();
    void resume();
    bool isSuspended() const;

    // Queues "vacuum;" when the last one recorded is older than days (the
    // first call only starts the clock).
    bool vacuumIfNeeded(int days);
    void vacuum();

    const std::string& databasePath() const { return path_; }
    std::string serialLabel() const { return "DatabaseQueue (Serial) - " + path_; }
    // Whether the calling thread is this queue's worker.
    bool isCurrent() const;

private:
    struct Worker;
    DatabaseQueue(std::string path, OpenHook hook);
    void enqueue(std::function<void()> job);
    void enqueueControl(std::function<void()> job);

    std::string path_;
    std::shared_ptr<Worker> worker_;
};
using DatabaseQueuePtr = std::shared_ptr<DatabaseQueue>;

}  // namespace lunvex
