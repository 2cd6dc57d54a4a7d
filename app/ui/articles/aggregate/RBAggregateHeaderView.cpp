#include "app/ui/articles/aggregate/RBAggregateHeaderView.h"

#include <algorithm>

#include "app/ui/articles/rows/RBAggregateMemberRemoval.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

RBAggregateHeaderViewPtr RBAggregateHeaderView::make() {
    auto header = std::shared_ptr<RBAggregateHeaderView>(new RBAggregateHeaderView());
    std::weak_ptr<RBAggregateHeaderView> weak = header;
    header->token_ = pf::NotificationCenter::defaultCenter().addObserver(
        kRBAggregateDeleteItemNotification, nullptr, pf::DispatchQueue::main(), [weak](const pf::Notification& n) {
            if (auto self = weak.lock()) self->deleteItemReported(n);
        });
    return header;
}

RBAggregateHeaderView::~RBAggregateHeaderView() {
    if (token_) pf::NotificationCenter::defaultCenter().removeObserver(token_);
}

RBSourceAggregateItemPtr RBAggregateHeaderView::getAdpter() const {
    return rsAdpter_ ? rsAdpter_->currentSourceAggregateItem() : nullptr;
}

void RBAggregateHeaderView::reloadItems() {
    auto aggregate = getAdpter();
    items_ = aggregate ? aggregate->frequentReadingfeeds() : std::vector<RBSourceItemPtr>{};
}

void RBAggregateHeaderView::setAdpter(const RBRssPtr& aggregate) {
    if (aggregate && rsAdpter_ && rsAdpter_->source() == aggregate) return;
    if (aggregate) {
        rsAdpter_ = RBRssSourceAdapter::make();
        rsAdpter_->setSource(aggregate);
        std::weak_ptr<RBAggregateHeaderView> weak = weak_from_this();
        RBRssSourceAdapter* own = rsAdpter_.get();
        rsAdpter_->setAggregateSourceListChanged([weak, own](RBRssSourceAdapter& adapter, const RBSourceAggregateItemPtr&) {
            auto self = weak.lock();
            if (!self || &adapter != own || self->rsAdpter_.get() != own || self->optionFlag_ > 0) return;
            self->reloadItems();
            self->needReload_ = true;
            self->safeReload();
        });
        reloadItems();
    } else {
        rsAdpter_.reset();
        const bool had = !items_.empty();
        items_.clear();
        if (!had) return;
    }
    needReload_ = true;
    safeReload();
}

RBSourceItemPtr RBAggregateHeaderView::itemAt(long index) const {
    if (index < 0 || index >= static_cast<long>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void RBAggregateHeaderView::cellTapped(long index) {
    auto item = itemAt(index);
    if (selectItem) selectItem(*this, item, item == nullptr, false);
}

void RBAggregateHeaderView::cellLongPressed(long index) {
    auto item = itemAt(index);
    if (selectItem) selectItem(*this, item, item == nullptr, item != nullptr);
}

void RBAggregateHeaderView::setInWindow(bool on) {
    inWindow_ = on;
    safeReload();
}

void RBAggregateHeaderView::safeReload() {
    if (!inWindow_ || !needReload_) return;
    if (reloadCarousel) reloadCarousel();
    needReload_ = false;
}

RBAggregateHeaderView::StepButtons RBAggregateHeaderView::updatePosButton(long pages, long current) {
    if (pages < 2) return {};
    return {current != 0, current + 1 != pages};
}

void RBAggregateHeaderView::deleteItemReported(const pf::Notification& n) {
    auto aggregate = rsAdpter_ ? rsAdpter_->source() : nullptr;
    const pf::Value& object = n.userInfo.get("object");
    if (!aggregate || !object.isObject() || object.asObject().get() != static_cast<pf::Object*>(aggregate.get())) return;
    const pf::Value& flagValue = n.userInfo.get("flag");
    const std::int64_t flag = flagValue.isNumber() ? flagValue.integerValue() : 0;
    // The closing report names no feed: it ends the removal, so member
    // changes are followed again.
    if (flag == 0) {
        optionFlag_ = 0;
        return;
    }
    auto del = n.userInfo.get("del").asObjectOf<RBSourceItem>();
    auto at = std::find(items_.begin(), items_.end(), del);
    if (!del || at == items_.end()) return;
    optionFlag_ = flag;
    if (flag == 2) {
        items_.erase(at);
        needReload_ = true;
        safeReload();
    }
}

}  // namespace lunvex::ui
