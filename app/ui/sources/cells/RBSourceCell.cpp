#include "app/ui/sources/cells/RBSourceCell.h"

#include "app/settings/Settings.h"
#include "app/ui/images/RBImageView.h"
#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/views/RBbadgeView.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

RBSourceCell::RBSourceCell(std::string reuseIdentifier)
    : pf::ui::TableViewCell(pf::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      titleLabel_(std::make_shared<pf::ui::Label>()),
      avatarImageView_(std::make_shared<RBAvatarImageView>()),
      avatarImageBackView_(std::make_shared<pf::ui::View>()),
      badgeView_(std::make_shared<RBbadgeView>()),
      badgeViewTopButton_(std::make_shared<pf::ui::View>()),
      indicatorImageView_(std::make_shared<pf::ui::View>()),
      selectedBackground_(std::make_shared<pf::ui::View>()) {
    line_.view = std::make_shared<pf::ui::View>();
    line_.constant = kDefaultLineInset;
    avatarImageBackView_->addSubview(avatarImageView_);
    for (const auto& v : {avatarImageBackView_, pf::ui::ViewPtr(titleLabel_), pf::ui::ViewPtr(badgeView_),
                          badgeViewTopButton_, indicatorImageView_, line_.view})
        contentView()->addSubview(v);
    badgeView_->setFillColor(pf::graphics::Color::grey(0.5));
    indicatorImageName_ = Settings::IsRTLLayout() ? "wr_forward_btn_normal_clc_rtl" : "wr_forward_btn_normal_min";
    setRowStyleClass(*this, "ruvcell");
}

RBSourceCell::~RBSourceCell() { _unbindKVO(); }

std::shared_ptr<RBRssSourceProtocol> RBSourceCell::getRssSource() const {
    return std::dynamic_pointer_cast<RBRssSourceProtocol>(item_);
}

void RBSourceCell::setAdpter(const Item& item) {
    if (item == item_) return;
    _unbindKVO();
    item_ = item;
    _updateUI();
    _bindKVO();
}

void RBSourceCell::_bindKVO() {
    auto* source = dynamic_cast<RBRssProtocol*>(item_.get());
    if (!source) return;
    observed_ = source;
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    token_ = source->addObserver("changedSelectorStr", [weakCell, source](pf::Object& object,
                                                                          const pf::KeyChange& change) {
        if (&object != source) return;
        std::string key = changedKey(object, change);
        if (key.empty()) return;
        std::weak_ptr<pf::Object> weakSource = object.weak_from_this();
        corvik::QXDispatch::ASYN_Main([weakCell, weakSource, key] {
            auto cell = std::static_pointer_cast<RBSourceCell>(weakCell.lock());
            auto shown = weakSource.lock();
            if (!cell || !shown || dynamic_cast<pf::Object*>(cell->item_.get()) != shown.get()) return;
            cell->itemChanged(key);
        });
    });
}

void RBSourceCell::_unbindKVO() {
    if (observed_ && token_) observed_->removeObserver(token_);
    observed_ = nullptr;
    token_ = 0;
}

void RBSourceCell::itemChanged(const std::string& key) {
    if (key == "isActive") {
        _updateUIStyle_title();
    } else if (key == "remarks" || key == "title" || key == "name") {
        titleLabel_->setText(item_->title());
    } else if (key == "getUserSetAvatar" || key == "icon") {
        _updateHeaderImage();
    } else if (key == "nextMoreCount" || key == "nextCount" || key == "badgeValue" || key == "flastAddDate" ||
               key == "bsession") {
        configBadgeValue();
    } else {
        return;
    }
    changed();
}

void RBSourceCell::_updateUI() {
    _updateUIStyle();
    titleLabel_->setText(item_ ? item_->title() : std::string());
    configBadgeValue();
    _updateHeaderImage();
    changed();
}

void RBSourceCell::_updateUIStyle_title() {
    auto* account = dynamic_cast<RBRssCommonProtocol*>(item_.get());
    setRowStyleClass(*titleLabel_, account && !account->isActive() ? "rulDistitle" : "rultitle");
}

void RBSourceCell::_updateUIStyle() {
    setRowStyleClass(*avatarImageBackView_, "rulavatarimg");
    _updateUIStyle_title();
    setRowStyleClass(*line_.view, "ruvline");
    setRowStyleClass(*selectedBackground_, "ruvselect");
    setRowStyleClass(*this, "ruvcell");
}

void RBSourceCell::_updateHeaderImage() {
    ++headerImageUpdates_;
    headerImageUrl_ = item_ ? item_->headerImageUrl() : std::nullopt;
}

void RBSourceCell::configBadgeValue() {
    if (rightViewsHide_) {
        indicatorImageView_->setHidden(true);
        badgeViewTopButton_->setHidden(true);
        badgeView_->setBadgeValue(0);
        return;
    }
    auto feed = getRssSource();
    const bool onHome = feed && feed->bsession();
    const std::int64_t value = showBadge_ && feed ? item_->badgeValue() : 0;
    badgeView_->setBadgeValue(value);
    indicatorImageView_->setHidden(!(onHome && value <= 0));
    badgeViewTopButton_->setHidden(!onHome);
    titleTrailing_ = onHome ? 48 : 16;
}

void RBSourceCell::setRightViewsVisiable(bool visible) {
    rightViewsHide_ = !visible;
    configBadgeValue();
    changed();
}

void RBSourceCell::hitBadgeButtonAction() {
    if (tapBadgeBlock_) tapBadgeBlock_(*this);
}

// Feed counts load with the source itself; the hook only re-applies styles.
void RBSourceCell::willDisplayCell() { updateCas(); }

void RBSourceCell::updateCas() { _updateUIStyle(); }

std::shared_ptr<RBRssCellAdapter> RBSourceCell::itemAdapter() {
    if (itemAdapter_) return itemAdapter_;
    auto adapter = std::make_shared<RBRssCellAdapter>();
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    adapter->getCell = [weakCell]() -> std::shared_ptr<pf::ui::TableViewCell> {
        return std::static_pointer_cast<pf::ui::TableViewCell>(weakCell.lock());
    };
    adapter->getCellData = [weakCell]() -> std::shared_ptr<RBRssBaseProtocol> {
        auto cell = std::static_pointer_cast<RBSourceCell>(weakCell.lock());
        return cell ? cell->item_ : nullptr;
    };
    adapter->didDismiss = [weakCell](RBRssCellAdapter& dismissed) {
        auto cell = std::static_pointer_cast<RBSourceCell>(weakCell.lock());
        if (cell && cell->itemAdapter_.get() == &dismissed) cell->itemAdapter_ = nullptr;
    };
    itemAdapter_ = adapter;
    return adapter;
}

}  // namespace lunvex::ui
