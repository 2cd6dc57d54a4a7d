#include "app/ui/articles/list/RBSCBaseListController.h"

namespace lunvex::ui {

RBRssPtr RBSCBaseListController::source() const {
    std::lock_guard lock(sourceMutex_);
    return source_;
}

void RBSCBaseListController::setSource(RBRssPtr source) {
    bool first = false;
    {
        std::lock_guard lock(sourceMutex_);
        if (source == source_) return;
        first = !source_;
        source_ = source;
    }
    if (first) updateLoadingOption(0);
    if (source && (forceInitLoad() || table())) asynReLoadDataSource();
}

bool RBSCBaseListController::tryBeginLoading(std::int64_t option, std::int64_t* holder) {
    bool claimed = false;
    locker().lock([&] {
        if (holder) *holder = loadingOption_;
        if (loadingOption_ > 0) return;
        loadingOption_ = option;
        claimed = true;
    });
    return claimed;
}

void RBSCBaseListController::updateLoadingOption(std::int64_t option) {
    locker().lock([&] { loadingOption_ = option; });
}

bool RBSCBaseListController::isloadingOption() { return currentLoadingOption() > 0; }

std::int64_t RBSCBaseListController::currentLoadingOption() {
    std::int64_t v = 0;
    locker().lock([&] { v = loadingOption_; });
    return v;
}

}  // namespace lunvex::ui
