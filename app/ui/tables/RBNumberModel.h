#pragma once
// RBNumberModel: the counter of one section of a paged article list — whether
// it is loading and how many rows are still to load. Changing either value
// calls stateChanged synchronously on the calling thread, only when the value
// really changed. startDo does the work: YES loads the next page, NO
// refreshes. Any thread; the callbacks run without the model's lock held.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace lunvex::ui {

class RBNumberModel : public std::enable_shared_from_this<RBNumberModel> {
public:
    using StateChanged = std::function<void(RBNumberModel& model)>;
    using StartDo = std::function<bool(RBNumberModel& model, bool next)>;

    bool loading() const;
    void setLoading(bool loading);
    std::optional<double> nextNumberValue() const;
    void setNextNumberValue(std::optional<double> value);
    void setStateChanged(StateChanged block);
    void setStartDo(StartDo block);

    // "余下%@篇" with the count when more than 0 are left, else "没有更多数据" (both localised).
    std::string numberDesc() const;
    bool startMoreLoding();
    bool refreshLoding();

private:
    void changed();
    mutable std::mutex mutex_;
    bool loading_ = false;
    std::optional<double> next_;
    StateChanged stateChanged_;
    StartDo startDo_;
};
using RBNumberModelPtr = std::shared_ptr<RBNumberModel>;

}  // namespace lunvex::ui
