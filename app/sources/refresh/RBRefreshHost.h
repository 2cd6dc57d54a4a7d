#pragma once
// What the refresh runs need of the source manager and the update engine:
// the life-cycle and network flags, the choice of due sources and the three
// download steps. Every member may be called from any thread; the choice
// answers before it returns, each step calls its done block exactly once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "foundation/value/Date.h"

namespace lunvex {

// The sources one refresh takes, always in this order.
struct RBRefreshCandidates {
    std::vector<RBSourceCommonItemPtr> accounts;
    // Feed records, each at most once.
    std::vector<BTDBItemPtr> records;
    std::shared_ptr<RBSourceAggregateItemAppNews> news;
    // Aggregates some of whose members were chosen (session choices only).
    std::vector<RBSourceAggregateItemPtr> aggregates;
    bool nothingToDo() const { return records.empty() && accounts.empty() && !news; }
};

// What one step (or a whole run) brought.
struct RBRefreshCounts {
    std::optional<std::string> title;
    std::int64_t items = 0;        // sources run
    std::int64_t updateItems = 0;  // sources that brought new articles
    std::uint64_t added = 0;       // new articles
};

// Result codes of a run.
enum RBRefreshCode : std::int64_t {
    kRBRefreshEnded = 0,
    kRBRefreshInProgress = 1,
    kRBRefreshDatabaseNotReady = 2,
    kRBRefreshNothingDue = -1,
};

using RBRefreshStartBlock = std::function<void(bool started)>;
// Answers true to stop; the source may be none.
using RBRefreshCancelBlock = std::function<bool(const RBRssPtr& source)>;
using RBRefreshCompletion = std::function<void(const std::optional<std::string>& title, std::int64_t code,
                                               std::int64_t items, std::int64_t updateItems, std::uint64_t added)>;
using RBRefreshStepDone = std::function<void(const RBRefreshCounts& counts)>;

class RBRefreshHost {
public:
    virtual ~RBRefreshHost() = default;

    virtual bool appInBackground() const = 0;
    virtual bool isPauseFetchTask() const = 0;
    virtual bool isAppWillExit() const = 0;
    virtual bool dbReadyFinished() const = 0;
    // The network check has been made; the network is closed to the
    // application; a network is available.
    virtual bool netChecked() const = 0;
    virtual bool netNoOpen() const = 0;
    virtual bool haveNet() const = 0;

    // The sources due with all (every subscription, else the home sessions),
    // manual, the download option and type and, when given, the date a
    // feed's last download must be earlier than.
    virtual RBRefreshCandidates getAllUpdateItems(bool all, bool manual, std::int64_t downloadOption,
                                                  std::int64_t downloadType,
                                                  const std::optional<pf::Date>& maxDate) = 0;
    virtual std::uint64_t downloadPriority(const BTDBItemPtr& record) const = 0;

    // The steps: feeds (background: the engine's background runs), account
    // feeds, the in-app news (none: nothing to run, done at once).
    virtual void addRSSSourceDownloadQueue(bool background, const std::vector<BTDBItemPtr>& records,
                                           const std::vector<RBSourceAggregateItemPtr>& aggregates, bool manual,
                                           RBRefreshCancelBlock cancel, RBRefreshStepDone done) = 0;
    virtual void updateAllAccounts(const std::vector<RBSourceCommonItemPtr>& accounts, bool manual,
                                   RBRefreshCancelBlock cancel, RBRefreshStepDone done) = 0;
    virtual void updateInnerNews(const std::shared_ptr<RBSourceAggregateItemAppNews>& news,
                                 RBRefreshCancelBlock cancel, RBRefreshStepDone done) = 0;

    // The engine's cancels.
    virtual void cancelBackgroundLoopDownload() {}
    virtual void cancelBackgroundDownload() {}
    virtual void forceCleanBackgroundFetch() {}
};

}  // namespace lunvex
