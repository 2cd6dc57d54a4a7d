#pragma once
// The refresh host over the source manager and its update engine: the
// choice of due sources from the live lists (consistent copies taken under
// the manager's locks) and the manager's three download steps (feeds as one
// engine run, account syncs, the in-app news). The life-cycle flags are set
// by the shell; the network state is the one the shell records. Thread-safe.
#include <atomic>
#include <memory>
#include <unordered_set>

#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBRefreshHost.h"

namespace lunvex {

class RBSourceManagerRefreshHost : public RBRefreshHost {
public:
    explicit RBSourceManagerRefreshHost(std::shared_ptr<RBSourceManager> manager);
    // The host over the shared source manager; never destroyed.
    static const std::shared_ptr<RBSourceManagerRefreshHost>& shared();

    void setAppInBackground(bool on) { appInBackground_ = on; }
    void setPauseFetchTask(bool on) { pauseFetchTask_ = on; }
    void setAppWillExit(bool on) { appWillExit_ = on; }

    bool appInBackground() const override { return appInBackground_; }
    bool isPauseFetchTask() const override { return pauseFetchTask_; }
    bool isAppWillExit() const override { return appWillExit_; }
    bool dbReadyFinished() const override;
    bool netChecked() const override;
    bool netNoOpen() const override;
    bool haveNet() const override;

    RBRefreshCandidates getAllUpdateItems(bool all, bool manual, std::int64_t downloadOption,
                                          std::int64_t downloadType,
                                          const std::optional<pf::Date>& maxDate) override;
    std::uint64_t downloadPriority(const BTDBItemPtr& record) const override;

    void addRSSSourceDownloadQueue(bool background, const std::vector<BTDBItemPtr>& records,
                                   const std::vector<RBSourceAggregateItemPtr>& aggregates, bool manual,
                                   RBRefreshCancelBlock cancel, RBRefreshStepDone done) override;
    void updateAllAccounts(const std::vector<RBSourceCommonItemPtr>& accounts, bool manual,
                           RBRefreshCancelBlock cancel, RBRefreshStepDone done) override;
    void updateInnerNews(const std::shared_ptr<RBSourceAggregateItemAppNews>& news, RBRefreshCancelBlock cancel,
                         RBRefreshStepDone done) override;

    void cancelBackgroundLoopDownload() override;
    void cancelBackgroundDownload() override;
    void forceCleanBackgroundFetch() override;

private:
    // The records chosen so far, in order, and the same as a set.
    struct TakenRecords {
        std::vector<BTDBItemPtr>& records;
        std::unordered_set<const BTDBItem*> seen;
    };
    // The feed test: whether the source's record is due (and then it is taken).
    bool takeFeed(const RBSourceItemPtr& source, bool manual, std::int64_t option, std::int64_t type,
                  const std::optional<pf::Date>& maxDate, TakenRecords& taken);
    // The account-feed test.
    bool takeAccount(const RBSourceCommonItemPtr& account, bool manual, std::int64_t option, std::int64_t type) const;

    std::weak_ptr<RBSourceManager> manager_;
    std::atomic<bool> appInBackground_{false}, pauseFetchTask_{false}, appWillExit_{false};
};

}  // namespace lunvex
