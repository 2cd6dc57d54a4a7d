#pragma once
// RBSCBaseListController: the paged list of one source: the source and the
// loading option that serialises its loads (0 idle, 1 reload, 2 the page
// before, 3 the page after, 4 the first page, 5 the last page). A load claims
// the option with one test-and-set under the data-source lock and gives it
// back when its result is on screen. Main thread, except the option calls.
#include <cstdint>
#include <memory>
#include <mutex>

#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/articles/list/RBBaseRefreshTVController.h"

namespace lunvex::ui {

class RBSCBaseListController : public RBBaseRefreshTVController {
public:
    // Read by the loading queues too.
    RBRssPtr source() const;
    // A different source: the list loads it at once when forceInitLoad says so.
    void setSource(RBRssPtr source);
    const RBRssPtr& betoAaggregate() const { return betoAaggregate_; }
    void setBetoAaggregate(RBRssPtr aggregate) { betoAaggregate_ = std::move(aggregate); }
    virtual bool forceInitLoad() const { return false; }
    virtual void asynReLoadDataSource() {}

    // Claims the idle option for a load: false (with the option that holds
    // it in *holder) when a load runs.
    bool tryBeginLoading(std::int64_t option, std::int64_t* holder = nullptr);
    void updateLoadingOption(std::int64_t option);
    void retSetloadingOption() { updateLoadingOption(0); }
    bool isloadingOption();
    std::int64_t currentLoadingOption();

private:
    mutable std::mutex sourceMutex_;
    RBRssPtr source_;
    RBRssPtr betoAaggregate_;
    std::int64_t loadingOption_ = 0;  // under locker()
};

}  // namespace lunvex::ui
