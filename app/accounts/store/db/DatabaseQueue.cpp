#include "app/accounts/store/db/DatabaseQueue.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <future>

#include "foundation/defaults/UserDefaults.h"
#include "foundation/log/Log.h"
#include "foundation/sql/Database.h"
#include "foundation/value/Date.h"

namespace lunvex {

namespace database_queue_detail {

std::string trimmedLower(const std::string& line) {
    std::size_t b = 0, e = line.size();
    while (b < e && std::isspace(static_cast<unsigned char>(line[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(line[e - 1]))) --e;
    std::string s = line.substr(b, e - b);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace database_queue_detail

struct DatabaseQueue::Worker {
    std::string path;
    OpenHook hook;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> control;  // close and reopen steps, before any block
    std::deque<std::function<void()>> jobs;
    bool stop = false;
    std::atomic<bool> suspended{false};
    std::thread thread;
    // Touched only on the worker thread.
    pf::sql::DatabasePtr database;

    void open() {
        std::optional<pf::Error> error;
        database = pf::sql::Database::open(path, pf::sql::Database::Mode::ReadWriteCreate, &error);
        if (!database) {
            pf::log::write("DatabaseQueue: cannot open " + path + ": " +
                           (error ? error->localizedDescription() : std::string("unknown error")));
            return;
        }
        database->executeScript("PRAGMA journal_mode = WAL;");
        database->executeScript("PRAGMA synchronous = 1;");
        database->executeScript("PRAGMA busy_timeout = 5000;");
        database->setShouldCacheStatements(true);
        if (hook) hook(*database);
    }

    void close() {
        if (!database) return;
        database->executeScript("PRAGMA wal_checkpoint(TRUNCATE);");
        database.reset();
    }

    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lk(mutex);
                wake.wait(lk, [&] { return stop || !control.empty() || !jobs.empty(); });
                if (!control.empty()) {
                    job = std::move(control.front());
                    control.pop_front();
                } else if (!jobs.empty()) {
                    job = std::move(jobs.front());
                    jobs.pop_front();
                } else {
                    break;  // stopping, nothing left
                }
            }
            job();
        }
        close();
    }

    // Runs one caller block (on the worker).
    void runBlock(const Block& block, bool transaction, const Finished& finished) {
        DatabaseResult result;
        if (suspended.load() || !database) {
            result.error = suspended.load() ? DatabaseError::suspended()
                                            : DatabaseError::make(DatabaseQueueErrorCode::Statement,
                                                                  "The database file could not be opened.");
            callSafely(block, result);
            if (finished) finished(result.error);
            return;
        }
        if (!transaction) {
            result.database = database.get();
            callSafely(block, result);
            return;
        }
        std::optional<pf::Error> error;
        if (!database->beginTransaction(&error)) {
            pf::log::write("DatabaseQueue: begin failed on " + path);
            result.error = DatabaseError::make(DatabaseQueueErrorCode::Transaction,
                                               error ? error->localizedDescription() : "begin failed");
            callSafely(block, result);
            if (finished) finished(result.error);
            return;
        }
        result.database = database.get();
        bool threw = !callSafely(block, result);
        if (threw && !result.failure()) result.failTransaction(pf::Error::make(
            kDatabaseQueueErrorDomain, static_cast<std::int64_t>(DatabaseQueueErrorCode::Transaction),
            "A block failed inside a transaction."));
        if (result.failure()) {
            database->rollback();
            if (finished) finished(DatabaseError::fromSQL(*result.failure()));
            return;
        }
        if (!database->commit(&error)) {
            pf::log::write("DatabaseQueue: commit failed on " + path + ", rolled back");
            database->rollback();
            if (finished)
                finished(DatabaseError::make(DatabaseQueueErrorCode::Transaction,
                                             error ? error->localizedDescription() : "commit failed"));
            return;
        }
        if (finished) finished(std::nullopt);
    }

    bool callSafely(const Block& block, DatabaseResult& result) {
        try {
            if (block) block(result);
            return true;
        } catch (const std::exception& e) {
            pf::log::write(std::string("DatabaseQueue: a block threw: ") + e.what());
        } catch (...) {
            pf::log::write("DatabaseQueue: a block threw");
        }
        return false;
    }
};

std::shared_ptr<DatabaseQueue> DatabaseQueue::initWithDatabasePath(const std::string& path, OpenHook hook) {
    return std::shared_ptr<DatabaseQueue>(new DatabaseQueue(path, std::move(hook)));
}

DatabaseQueue::DatabaseQueue(std::string path, OpenHook hook) : path_(std::move(path)) {
    worker_ = std::make_shared<Worker>();
    worker_->path = path_;
    worker_->hook = std::move(hook);
    worker_->control.push_back([w = worker_.get()] { w->open(); });
    auto w = worker_;
    worker_->thread = std::thread([w] { w->run(); });
}

DatabaseQueue::~DatabaseQueue() {
    {
        std::lock_guard lk(worker_->mutex);
        worker_->stop = true;
    }
    worker_->wake.notify_all();
    if (worker_->thread.get_id() == std::this_thread::get_id()) {
        worker_->thread.detach();  // the last owner let go inside a block; the worker ends by itself
    } else if (worker_->thread.joinable()) {
        worker_->thread.join();
    }
}

bool DatabaseQueue::isCurrent() const { return std::this_thread::get_id() == worker_->thread.get_id(); }

void DatabaseQueue::enqueue(std::function<void()> job) {
    {
        std::lock_guard lk(worker_->mutex);
        worker_->jobs.push_back(std::move(job));
    }
    worker_->wake.notify_one();
}

void DatabaseQueue::enqueueControl(std::function<void()> job) {
    {
        std::lock_guard lk(worker_->mutex);
        worker_->control.push_back(std::move(job));
    }
    worker_->wake.notify_one();
}

void DatabaseQueue::runInDatabase(Block block) {
    enqueue([w = worker_.get(), b = std::move(block)] { w->runBlock(b, false, nullptr); });
}

void DatabaseQueue::runInTransaction(Block block, Finished finished) {
    enqueue([w = worker_.get(), b = std::move(block), f = std::move(finished)] { w->runBlock(b, true, f); });
}

void DatabaseQueue::runInDatabaseSync(const Block& block) {
    if (isCurrent()) {
        pf::log::write("DatabaseQueue: synchronous call from inside a block of " + path_ + " refused");
        DatabaseResult result;
        result.error = DatabaseError::make(DatabaseQueueErrorCode::NestedCall,
                                           "A block of this database queue cannot wait for the queue.");
        if (block) block(result);
        return;
    }
    std::promise<void> done;
    enqueue([&] {
        worker_->runBlock(block, false, nullptr);
        done.set_value();
    });
    done.get_future().wait();
}

std::optional<DatabaseError> DatabaseQueue::runInTransactionSync(const Block& block) {
    if (isCurrent()) {
        pf::log::write("DatabaseQueue: synchronous transaction from inside a block of " + path_ + " refused");
        DatabaseResult result;
        result.error = DatabaseError::make(DatabaseQueueErrorCode::NestedCall,
                                           "A block of this database queue cannot wait for the queue.");
        if (block) block(result);
        return result.error;
    }
    std::promise<void> done;
    std::optional<DatabaseError> outcome;
    enqueue([&] {
        worker_->runBlock(block, true, [&](const std::optional<DatabaseError>& e) { outcome = e; });
        done.set_value();
    });
    done.get_future().wait();
    return outcome;
}

std::optional<DatabaseError> DatabaseQueue::runCreateStatements(const std::string& sql) {
    std::optional<DatabaseError> error;
    runInDatabaseSync([&](DatabaseResult& r) {
        if (!r.database) {
            error = r.error;
            return;
        }
        std::size_t start = 0;
        while (start <= sql.size()) {
            std::size_t end = sql.find('\n', start);
            if (end == std::string::npos) end = sql.size();
            std::string line = sql.substr(start, end - start);
            if (database_queue_detail::trimmedLower(line).rfind("create", 0) == 0) {
                if (!r.database->executeScript(line)) pf::log::write("DatabaseQueue: create statement failed");
            }
            start = end + 1;
        }
    });
    return error;
}

void DatabaseQueue::suspend() {
    if (worker_->suspended.exchange(true)) return;
    enqueueControl([w = worker_.get()] { w->close(); });
}

void DatabaseQueue::resume() {
    if (!worker_->suspended.load()) return;
    auto reopen = [w = worker_.get()] {
        if (!w->suspended.load()) return;
        w->open();
        w->suspended.store(false);
    };
    if (isCurrent()) {
        // Inside a block: run the pending close first, then reopen, here.
        std::deque<std::function<void()>> pending;
        {
            std::lock_guard lk(worker_->mutex);
            pending.swap(worker_->control);
        }
        for (auto& step : pending) step();
        reopen();
        return;
    }
    std::promise<void> done;
    enqueueControl([&] {
        reopen();
        done.set_value();
    });
    done.get_future().wait();
}

bool DatabaseQueue::isSuspended() const { return worker_->suspended.load(); }

bool DatabaseQueue::vacuumIfNeeded(int days) {
    auto defaults = pf::UserDefaults::standard();
    const std::string key = "DatabaseQueue-LastVacuumDate-" + path_;
    pf::Value stored = defaults->objectForKey(key);
    pf::Date now = pf::Date::now();
    if (stored.isDate()) {
        if (stored.asDate().secondsSince1970 < now.secondsSince1970 - days * 86400.0) {
            vacuum();
            defaults->setObject(pf::Value(now), key);
            return true;
        }
        return false;
    }
    defaults->setObject(pf::Value(now), key);
    return false;
}

void DatabaseQueue::vacuum() {
    runInDatabase([](DatabaseResult& r) {
        if (r.database) r.database->executeScript("vacuum;");
    });
}

}  // namespace lunvex
