#include "app/ui/sources/cells/RBSSCell.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/ui/images/RBImageView.h"
#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/sources/cells/RBRssSourceAdapter.h"
#include "app/ui/views/RBbadgeView.h"
#include "corvik/QXDispatch.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

RBSSCell::RBSSCell()
    : pf::ui::TableViewCell(pf::ui::TableViewCellStyle::Default, ReuseIdentifier()),
      titleLabel_(std::make_shared<pf::ui::Label>()),
      subTitleLabel_(std::make_shared<pf::ui::Label>()),
      dateLabel_(std::make_shared<pf::ui::Label>()),
      avatarImageView_(std::make_shared<RBAvatarImageView>()),
      avatarImageBackView_(std::make_shared<pf::ui::View>()),
      doNotDisturbImageView_(std::make_shared<pf::ui::View>()),
      selectedBackground_(std::make_shared<pf::ui::View>()),
      badgeView_(std::make_shared<RBbadgeView>()) {
    line_.view = std::make_shared<pf::ui::View>();
    line_.constant = kDefaultLineInset;
    avatarImageBackView_->addSubview(avatarImageView_);
    for (const auto& v : {avatarImageBackView_, pf::ui::ViewPtr(titleLabel_), pf::ui::ViewPtr(subTitleLabel_),
                          pf::ui::ViewPtr(dateLabel_), pf::ui::ViewPtr(badgeView_), doNotDisturbImageView_, line_.view})
        contentView()->addSubview(v);
    doNotDisturbImageView_->setHidden(true);
    _upRunStyle();
}

RBSSCell::~RBSSCell() { _unbindKVO(); }

void RBSSCell::setAdpter(const Item& item) {
    if (item == item_) {
        updateCas();
        return;
    }
    _unbindKVO();
    item_ = item;
    _updateUI();
    _bindKVO();
}

void RBSSCell::_bindKVO() {
    if (!item_) return;
    pf::Object* source = item_.get();
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    token_ = source->addObserver("changedSelectorStr", [weakCell, source](pf::Object& object,
                                                                          const pf::KeyChange& change) {
        if (&object != source) return;
        std::string key = changedKey(object, change);
        if (key.empty()) return;
        std::weak_ptr<pf::Object> weakSource = object.weak_from_this();
        corvik::QXDispatch::ASYN_Main([weakCell, weakSource, key] {
            auto cell = std::static_pointer_cast<RBSSCell>(weakCell.lock());
            auto shown = weakSource.lock();
            if (!cell || !shown || cell->item_.get() != shown.get()) return;
            cell->itemChanged(key);
        });
    });
}

void RBSSCell::_unbindKVO() {
    if (item_ && token_) item_->removeObserver(token_);
    token_ = 0;
}

void RBSSCell::itemChanged(const std::string& key) {
    if (key == "isActive") {
        _updateUIStyle();
    } else if (key == "remarks" || key == "title" || key == "name") {
        updateTile();
    } else if (key == "getUserSetAvatar" || key == "icon" || key == "hImageCache") {
        // A later turn of the loop: the source stores the image after it signals.
        std::weak_ptr<pf::Object> weakCell = weak_from_this();
        corvik::QXDispatch::ASYN_MainForce([weakCell] {
            if (auto cell = std::static_pointer_cast<RBSSCell>(weakCell.lock())) {
                cell->_updateHeaderImage();
                cell->changed();
            }
        });
        return;
    } else if (key == "nextMoreCount" || key == "nextCount" || key == "badgeValue") {
        badgeView_->setBadgeValue(item_->badgeValue());
    } else if (key == "flastAddDate" || key == "flastRead") {
        dateLabel_->setText(item_->dateDes());
        badgeView_->setBadgeValue(item_->badgeValue());
        updateSubTile();
    } else if (RBRssSourceAdapter::isMemberListKey(key)) {
        updateTile();
        badgeView_->setBadgeValue(item_->badgeValue());
        updateSubTile();
    } else {
        return;
    }
    changed();
}

void RBSSCell::_updateUI() {
    _updateUIStyle();
    dateLabel_->setText(item_ ? item_->dateDes() : std::string());
    updateTile();
    updateSubTile();
    _updateHeaderImage();
    badgeView_->setBadgeValue(item_ ? item_->badgeValue() : 0);
    doNotDisturbImageView_->setHidden(!(item_ && item_->doNotDisturb()));
    changed();
}

void RBSSCell::updateTile() { titleLabel_->setText(item_ ? item_->title() : std::string()); }

void RBSSCell::updateSubTile() {
    subTitleLabel_->setText(item_ ? item_->subTitle() : std::string());
    // A lone title sits in the middle of the row.
    titleCenterY_ = subTitleLabel_->text().empty() ? 0 : kTitleCenterYOffset;
}

void RBSSCell::_upRunStyle() {
    setRowStyleClass(*this, item_ && item_->isTop() && !ignorlTopFlag_ ? "ruvtopcell" : "ruvcell");
}

void RBSSCell::_updateUIStyle() {
    setRowStyleClass(*avatarImageBackView_, "rulavatarimg");
    auto* account = dynamic_cast<RBRssCommonProtocol*>(item_.get());
    setRowStyleClass(*titleLabel_, account && !account->isActive() ? "rulDistitle" : "rultitle");
    setRowStyleClass(*subTitleLabel_, "rulstitle");
    setRowStyleClass(*dateLabel_, "ruldate");
    setRowStyleClass(*badgeView_, "rulbadge");
    setRowStyleClass(*line_.view, "ruvline");
    setRowStyleClass(*selectedBackground_, "ruvselect");
    _upRunStyle();
}

void RBSSCell::_updateHeaderImage() {
    ++headerImageUpdates_;
    headerImageUrl_ = item_ ? item_->headerImageUrl() : std::nullopt;
}

void RBSSCell::updateCas() {
    _upRunStyle();
    _updateUIStyle();
}

void RBSSCell::willDisplayCell(pf::ui::IndexPath indexPath) {
    indexPath_ = indexPath;
    if (auto* aggregate = dynamic_cast<RBSourceAggregateItem*>(item_.get())) aggregate->initAsynLoading();
    updateCas();
}

std::shared_ptr<RBRssCellAdapter> RBSSCell::itemAdapter() {
    if (itemAdapter_) return itemAdapter_;
    auto adapter = std::make_shared<RBRssCellAdapter>();
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    adapter->getCell = [weakCell]() -> std::shared_ptr<pf::ui::TableViewCell> {
        return std::static_pointer_cast<pf::ui::TableViewCell>(weakCell.lock());
    };
    adapter->getCellData = [weakCell]() -> std::shared_ptr<RBRssBaseProtocol> {
        auto cell = std::static_pointer_cast<RBSSCell>(weakCell.lock());
        return cell ? cell->item_ : nullptr;
    };
    adapter->didDismiss = [weakCell](RBRssCellAdapter& dismissed) {
        auto cell = std::static_pointer_cast<RBSSCell>(weakCell.lock());
        if (cell && cell->itemAdapter_.get() == &dismissed) cell->itemAdapter_ = nullptr;
    };
    adapter->willPop = [](RBRssCellAdapter&) {};
    itemAdapter_ = adapter;
    return adapter;
}

void RBSSCell::copy() {
    if (item_) pf::ui::Pasteboard::general().setString(item_->rssUrl());
}

void RBSSCell::deleteRow() {
    if (deleteRowAction && indexPath_) deleteRowAction(*this, *indexPath_);
}

void RBSSCell::cell_s_setting() {
    if (auto adapter = itemAdapter()) adapter->_menuHandleIdentifier("configuration");
}

void RBSSCell::cell_s_refresh() {
    if (auto adapter = itemAdapter()) adapter->_menuHandleIdentifier("update");
}

std::vector<std::pair<std::string, std::string>> RBSSCell::IOS12ControllerSourceMenus() {
    return {{yw::localized("Configuration"), "cell_s_setting:"}, {yw::localized("Refresh"), "cell_s_refresh:"}};
}

}  // namespace lunvex::ui
