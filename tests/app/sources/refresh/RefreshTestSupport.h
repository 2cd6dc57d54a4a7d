#pragma once
// A refresh host whose flags, choice and steps the tests set: each step
// logs its kind and ends after a chosen delay on a worker queue; an outlet
// that records toasts and notifications.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "app/sources/refresh/RBFetchResultMessage.h"
#include "app/sources/refresh/RBRefreshHost.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::refresh_test {

class FakeHost : public RBRefreshHost {
public:
    std::atomic<bool> background{false}, paused{false}, exiting{false}, dbReady{true};
    std::atomic<bool> checked{true}, noOpen{false}, net{true};
    // Seconds each step takes (0: it ends inside the call).
    std::atomic<double> stepDelay{0};

    bool appInBackground() const override { return background; }
    bool isPauseFetchTask() const override { return paused; }
    bool isAppWillExit() const override { return exiting; }
    bool dbReadyFinished() const override { return dbReady; }
    bool netChecked() const override { return checked; }
    bool netNoOpen() const override { return noOpen; }
    bool haveNet() const override { return net; }

    // What the choice answers; by default the candidates below, with the
    // records whose last download (lastDownload) is before the maximum date.
    std::function<RBRefreshCandidates(bool, bool, std::int64_t, std::int64_t, const std::optional<pf::Date>&)> choose;
    RBRefreshCandidates candidates;
    std::map<const BTDBItem*, double> lastDownload;
    struct Choice {
        bool all, manual;
        std::int64_t option, type;
        std::optional<pf::Date> maxDate;
    };

    RBRefreshCandidates getAllUpdateItems(bool all, bool manual, std::int64_t option, std::int64_t type,
                                          const std::optional<pf::Date>& maxDate) override {
        {
            std::lock_guard lock(mutex);
            choices.push_back({all, manual, option, type, maxDate});
        }
        if (choose) return choose(all, manual, option, type, maxDate);
        std::lock_guard lock(mutex);
        RBRefreshCandidates c = candidates;
        if (maxDate) {
            c.records.clear();
            for (const auto& r : candidates.records) {
                auto it = lastDownload.find(r.get());
                if (it == lastDownload.end() || it->second < maxDate->secondsSince1970) c.records.push_back(r);
            }
        }
        return c;
    }
    std::uint64_t downloadPriority(const BTDBItemPtr& record) const override {
        return record && record->ttl ? std::uint64_t(*record->ttl) : 0;
    }

    RBRefreshCounts feedCounts, accountCounts, newsCounts;

    void addRSSSourceDownloadQueue(bool bg, const std::vector<BTDBItemPtr>& records,
                                   const std::vector<RBSourceAggregateItemPtr>&, bool, RBRefreshCancelBlock cancel,
                                   RBRefreshStepDone done) override {
        {
            std::lock_guard lock(mutex);
            steps.push_back(bg ? "bg-feeds" : "feeds");
            for (const auto& r : records) fedRecords.push_back(r);
        }
        end(feedCounts, std::move(cancel), std::move(done));
    }
    void updateAllAccounts(const std::vector<RBSourceCommonItemPtr>&, bool, RBRefreshCancelBlock cancel,
                           RBRefreshStepDone done) override {
        {
            std::lock_guard lock(mutex);
            steps.push_back("accounts");
        }
        end(accountCounts, std::move(cancel), std::move(done));
    }
    void updateInnerNews(const std::shared_ptr<RBSourceAggregateItemAppNews>&, RBRefreshCancelBlock cancel,
                         RBRefreshStepDone done) override {
        {
            std::lock_guard lock(mutex);
            steps.push_back("news");
        }
        end(newsCounts, std::move(cancel), std::move(done));
    }

    std::atomic<int> forceCleans{0}, backgroundCancels{0};
    void cancelBackgroundDownload() override { ++backgroundCancels; }
    void forceCleanBackgroundFetch() override { ++forceCleans; }

    // Steps that ran (in order), records handed to the feeds step, choices made.
    std::vector<std::string> stepsSnapshot() {
        std::lock_guard lock(mutex);
        return steps;
    }
    std::vector<BTDBItemPtr> fedSnapshot() {
        std::lock_guard lock(mutex);
        return fedRecords;
    }
    std::size_t choiceCount() {
        std::lock_guard lock(mutex);
        return choices.size();
    }
    std::vector<Choice> choicesSnapshot() {
        std::lock_guard lock(mutex);
        return choices;
    }
    // Steps whose done block has returned (the rest of the run has ended by then).
    std::atomic<int> stepsEnded{0};
    std::atomic<int> cancelledSteps{0};

    std::mutex mutex;
    std::vector<std::string> steps;
    std::vector<BTDBItemPtr> fedRecords;
    std::vector<Choice> choices;

private:
    void end(const RBRefreshCounts& counts, RBRefreshCancelBlock cancel, RBRefreshStepDone done) {
        auto finish = [this, counts, cancel = std::move(cancel), done = std::move(done)] {
            if (cancel && cancel(nullptr)) {
                ++cancelledSteps;
                done(RBRefreshCounts{});
            } else {
                done(counts);
            }
            ++stepsEnded;
        };
        const double delay = stepDelay;
        if (delay <= 0) return finish();
        pf::DispatchQueue::global(pf::QoS::Utility)->after(delay, finish);
    }
};

// Records what the application would show.
class RecordingOutlet : public RBFetchResultOutlet {
public:
    std::atomic<bool> active{true};
    std::atomic<std::int64_t> badge{0};
    struct Toast {
        std::string text, image, subText;
    };
    bool applicationIsActive() const override { return active; }
    std::int64_t applicationIconBadgeNumber() const override { return badge; }
    void showToast(const std::string& text, const std::string& image, const std::string& subText) override {
        std::lock_guard lock(mutex);
        toasts.push_back({text, image, subText});
    }
    void appNotiArticleInfo(const pf::Dictionary& info) override {
        std::lock_guard lock(mutex);
        notes.push_back(info);
        badge = info.get("applicationIconBadgeNumber").integerValue();
    }
    std::size_t toastCount() {
        std::lock_guard lock(mutex);
        return toasts.size();
    }
    std::size_t noteCount() {
        std::lock_guard lock(mutex);
        return notes.size();
    }
    std::mutex mutex;
    std::vector<Toast> toasts;
    std::vector<pf::Dictionary> notes;
};

inline BTDBItemPtr record(const std::string& url, std::int64_t priority = 0) {
    auto r = std::make_shared<BTDBItem>();
    r->url = url;
    r->title = url;
    r->ttl = priority;
    return r;
}

}  // namespace lunvex::refresh_test
