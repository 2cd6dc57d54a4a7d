#include "app/ui/tables/RBNumberModel.h"

#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

bool RBNumberModel::loading() const {
    std::lock_guard lock(mutex_);
    return loading_;
}

void RBNumberModel::setLoading(bool loading) {
    {
        std::lock_guard lock(mutex_);
        if (loading_ == loading) return;
        loading_ = loading;
    }
    changed();
}

std::optional<double> RBNumberModel::nextNumberValue() const {
    std::lock_guard lock(mutex_);
    return next_;
}

void RBNumberModel::setNextNumberValue(std::optional<double> value) {
    {
        std::lock_guard lock(mutex_);
        if (next_ == value) return;
        next_ = value;
    }
    changed();
}

void RBNumberModel::setStateChanged(StateChanged block) {
    std::lock_guard lock(mutex_);
    stateChanged_ = std::move(block);
}

void RBNumberModel::setStartDo(StartDo block) {
    std::lock_guard lock(mutex_);
    startDo_ = std::move(block);
}

void RBNumberModel::changed() {
    StateChanged block;
    {
        std::lock_guard lock(mutex_);
        block = stateChanged_;
    }
    if (block) block(*this);
}

std::string RBNumberModel::numberDesc() const {
    const auto next = nextNumberValue();
    if (!next || !(*next > 0)) return yw::localized("没有更多数据");
    std::string format = yw::localized("余下%@篇");
    const double whole = std::trunc(*next);
    std::string number = whole == *next ? std::to_string(static_cast<long long>(whole)) : std::to_string(*next);
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, number);
    return format;
}

bool RBNumberModel::startMoreLoding() {
    StartDo block;
    {
        std::lock_guard lock(mutex_);
        block = startDo_;
    }
    return block ? block(*this, true) : false;
}

bool RBNumberModel::refreshLoding() {
    StartDo block;
    {
        std::lock_guard lock(mutex_);
        block = startDo_;
    }
    return block ? block(*this, false) : false;
}

}  // namespace lunvex::ui
