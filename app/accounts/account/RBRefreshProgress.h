#pragma once
// RBDownloadProgress counts the tasks of a refresh and announces every change
// of the remaining count ("DownloadProgressDidChange", on the main thread).
// RBBatchUpdate marks stretches of bulk changes and announces the end of the
// outermost one ("BatchUpdateDidPerform"), so observers refresh once.
#include <cstdint>
#include <functional>
#include <mutex>

#include "foundation/object/Object.h"

namespace lunvex::accounts {

class RBDownloadProgress : public pf::Object {
public:
    explicit RBDownloadProgress(std::int64_t numberOfTasks = 0) : numberOfTasks_(numberOfTasks) {}
    std::string className() const override { return "RBDownloadProgress"; }

    std::int64_t numberOfTasks() const;
    std::int64_t numberRemaining() const;
    std::int64_t numberCompleted() const;
    bool isComplete() const { return numberRemaining() < 1; }
    bool isWorking() const { return numberRemaining() > 0; }

    void setNumberRemaining(std::int64_t n);
    void addToNumberOfTasksAndRemaining(std::int64_t n);
    void completeTask();
    // Forgets the count of tasks; the remaining count stays.
    void clear();

private:
    mutable std::mutex mutex_;
    std::int64_t numberOfTasks_ = 0, numberRemaining_ = 0;
};

class RBBatchUpdate {
public:
    static RBBatchUpdate& shared();
    void perform(const std::function<void()>& block);
    void start();
    void end();
    bool isPerforming() const;

private:
    mutable std::mutex mutex_;
    std::int64_t count_ = 0;
};

}  // namespace lunvex::accounts
