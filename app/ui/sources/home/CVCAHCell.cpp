#include "app/ui/sources/home/CVCAHCell.h"

#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/cells/RBRssSourceAdapter.h"
#include "app/ui/views/RBbadgeView.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

void CVCAHCell::setAdpter(const RBRssPtr& source) {
    if (source && innerAdpter_ && innerAdpter_->source() == source) return;
    if (source) {
        innerAdpter_ = RBRssSourceAdapter::make();
        innerAdpter_->setSource(source);
        std::weak_ptr<CVCAHCell> weak = weak_from_this();
        innerAdpter_->setNextMoreChanged([weak](RBRssSourceAdapter&, const RBRssPtr& changed) {
            auto self = weak.lock();
            if (self && changed && changed == std::static_pointer_cast<RBRssProtocol>(self->getAdpter())) self->_upBDV();
        });
    } else {
        if (!innerAdpter_) return;
        innerAdpter_.reset();
    }
    std::weak_ptr<CVCAHCell> weak = weak_from_this();
    corvik::QXDispatch::ASYN_Main([weak] {
        if (auto self = weak.lock()) self->updatUI();
    });
}

std::shared_ptr<RBSourceItem> CVCAHCell::getAdpter() const {
    return innerAdpter_ ? innerAdpter_->currentSourceItem() : nullptr;
}

void CVCAHCell::updatUI() {
    ++uiUpdates_;
    auto feed = getAdpter();
    headerImageUrl_ = feed ? feed->headerImageUrl() : std::nullopt;
    title_ = feed ? feed->title() : std::string();
    _upBDV();
}

void CVCAHCell::_upBDV() {
    ++badgeUpdates_;
    auto feed = getAdpter();
    const std::int64_t value = feed ? feed->badgeValue() : 0;
    if (value >= 1 && value <= RBbadgeView::kMaxShown)
        badge_ = value;
    else
        badge_.reset();
    if (contentChanged) contentChanged(*this);
}

}  // namespace lunvex::ui
