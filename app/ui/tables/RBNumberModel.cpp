#include "app/ui/tables/RBNumberModel.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

namespace number_model_detail {
const pf::CodingRegistration kRegistration("RBNumberModel", &RBNumberModel::initWithCoder);
}  // namespace number_model_detail

void RBNumberModel::encodeWithCoder(pf::Coder& coder) const {
    if (auto v = nextNumberValue()) coder.encodeInteger(*v, "nextNumberValue");
    coder.encodeBool(loading(), "loading");
}

pf::ObjectPtr RBNumberModel::initWithCoder(pf::Coder& coder) {
    auto m = make();
    std::optional<std::int64_t> value;
    if (coder.containsValueForKey("nextNumberValue")) value = coder.decodeInteger("nextNumberValue");
    m->setNextNumberValue(value);
    if (coder.containsValueForKey("loading")) m->loading_.store(coder.decodeBool("loading"));
    return m;
}

std::optional<std::int64_t> RBNumberModel::nextNumberValue() const {
    std::lock_guard lock(mutex_);
    return nextNumberValue_;
}

void RBNumberModel::setNextNumberValue(std::optional<std::int64_t> value) {
    {
        std::lock_guard lock(mutex_);
        if (nextNumberValue_ == value) return;
        nextNumberValue_ = value;
    }
    changed();
}

void RBNumberModel::setLoading(bool on) {
    if (loading_.exchange(on) == on) return;
    changed();
}

bool RBNumberModel::tryBeginLoading() {
    if (loading_.exchange(true)) return false;
    changed();
    return true;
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
    auto value = nextNumberValue();
    if (value && *value > 0) {
        std::string format = yw::localized("余下%@篇");
        auto at = format.find("%@");
        if (at != std::string::npos) format.replace(at, 2, std::to_string(*value));
        return format;
    }
    return yw::localized("没有更多数据");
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
