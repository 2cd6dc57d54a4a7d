#include "app/ui/sources/cells/RBACComCell.h"

#include "app/ui/images/RBImageView.h"
#include "app/ui/images/UIImageViewWebImage.h"
#include "app/ui/sources/cells/RBContiansCellMenuAdapter.h"
#include "app/ui/sources/cells/RBObjectIconLoad.h"
#include "corvik/QXDispatch.h"
#include "app/ui/views/RBbadgeView.h"

namespace lunvex::ui {

namespace {
constexpr const char* kUnreadCountDidChange = "UnreadCountDidChange";
}

RBACComCell::RBACComCell(pf::NotificationCenter* center)
    : pf::ui::TableViewCell(pf::ui::TableViewCellStyle::Default, ReuseIdentifier()),
      center_(center),
      titleLabel_(std::make_shared<pf::ui::Label>()),
      avatarImageView_(std::make_shared<RBAvatarImageView>()),
      avatarImageBackView_(std::make_shared<pf::ui::View>()),
      selectedBackground_(std::make_shared<pf::ui::View>()),
      badgeView_(std::make_shared<RBbadgeView>()) {
    line_.view = std::make_shared<pf::ui::View>();
    line_.constant = kDefaultLineInset;
    avatarImageBackView_->addSubview(avatarImageView_);
    for (const auto& v : {avatarImageBackView_, pf::ui::ViewPtr(titleLabel_), pf::ui::ViewPtr(badgeView_), line_.view})
        contentView()->addSubview(v);
    _upRunStyle();
}

RBACComCell::~RBACComCell() { _unbindKVO(); }

pf::NotificationCenter& RBACComCell::center() const {
    return center_ ? *center_ : pf::NotificationCenter::defaultCenter();
}

void RBACComCell::setAdpter(const Item& item) {
    if (item == item_) {
        updateCas();
        return;
    }
    _unbindKVO();
    item_ = item;
    _updateUI();
    _bindKVO();
}

void RBACComCell::_bindKVO() {
    auto object = item_ ? item_->representedObject() : nullptr;
    // The Unread node follows every count.
    if (!object && !(item_ && item_->isUnreadType())) return;
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    // Posted on the main thread for the object behind the node only.
    token_ = center().addObserver(kUnreadCountDidChange, object, nullptr, [weakCell](const pf::Notification& n) {
        if (auto cell = std::static_pointer_cast<RBACComCell>(weakCell.lock())) cell->UnreadCountDidChange(n);
    });
    observing_ = true;
}

void RBACComCell::_unbindKVO() {
    if (observing_) center().removeObserver(token_);
    observing_ = false;
    token_ = 0;
}

void RBACComCell::UnreadCountDidChange(const pf::Notification& notification) {
    if (!item_) return;
    auto object = item_->representedObject();
    if (!item_->isUnreadType() && (!object || notification.object != object)) return;
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    corvik::QXDispatch::ASYN_Main([weakCell] {
        if (auto cell = std::static_pointer_cast<RBACComCell>(weakCell.lock())) cell->updateBadge();
    });
}

void RBACComCell::_updateUI() {
    _updateUIStyle();
    updateTile();
    _updateHeaderImage();
    updateBadge();
    const bool deep = item_ && item_->level() >= 2;
    avatarLeading_ = kDefaultAvatarLeading + (deep ? kLevelIndent : 0);
    titleLeading_ = kDefaultTitleLeading + (deep ? kLevelIndent : 0);
    setNeedsLayout();
}

void RBACComCell::updateTile() { titleLabel_->setText(item_ ? item_->title() : std::string()); }

void RBACComCell::updateBadge() { badgeView_->setBadgeValue(item_ ? item_->badgeValue() : 0); }

void RBACComCell::_upRunStyle() { setRowStyleClass(*this, "ruvcell"); }

void RBACComCell::_updateUIStyle() {
    setRowStyleClass(*avatarImageBackView_, "rulavatarimg");
    setRowStyleClass(*titleLabel_, "rultitle");
    setRowStyleClass(*badgeView_, "rulbadge");
    setRowStyleClass(*line_.view, "ruvline");
    setRowStyleClass(*selectedBackground_, "ruvselect");
    _upRunStyle();
}

void RBACComCell::_updateHeaderImage() {
    imageNode_ = item_;
    headerImageUrl_ = item_ ? item_->headerImageUrl() : std::nullopt;
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    std::weak_ptr<ANodeAdpter> weakNode = imageNode_;
    const auto url = headerImageUrl_;
    // A reused cell shows nothing of its last node meanwhile.
    avatarImageView_->setImage({});
    rb_updateImageFromURL(avatarImageView_, url, std::nullopt, [weakCell, weakNode, url](const pf::graphics::Image& image) {
        if (!image.isNull()) return;
        auto cell = std::static_pointer_cast<RBACComCell>(weakCell.lock());
        auto node = weakNode.lock();
        if (!cell || !node || cell->imageNode_ != node) return;
        auto site = node->headerImageSiteUrl();
        if (!site || site->empty()) return;
        // A feed node without a picture of its own shows its site's icon.
        loadImage(node->representedObject(), url, site, false,
                  [weakCell, weakNode](const std::optional<pf::graphics::Image>& icon) {
                      if (!icon) return;
                      corvik::QXDispatch::ASYN_Main([weakCell, weakNode, icon] {
                          auto c = std::static_pointer_cast<RBACComCell>(weakCell.lock());
                          auto n = weakNode.lock();
                          if (c && n && c->imageNode_ == n) c->avatarImageView_->setImage(*icon);
                      });
                  });
    });
}

void RBACComCell::updateCas() {
    _upRunStyle();
    _updateUIStyle();
}

void RBACComCell::willDisplayCell() { updateCas(); }

std::shared_ptr<RBContiansCellMenuAdapter> RBACComCell::itemAdapter() {
    if (itemAdapter_) return itemAdapter_;
    auto adapter = std::make_shared<RBContiansCellMenuAdapter>();
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    adapter->getCell = [weakCell]() -> std::shared_ptr<pf::ui::TableViewCell> {
        return std::static_pointer_cast<pf::ui::TableViewCell>(weakCell.lock());
    };
    adapter->getCellData = [weakCell]() -> std::shared_ptr<ANodeAdpter> {
        auto cell = std::static_pointer_cast<RBACComCell>(weakCell.lock());
        return cell ? cell->item_ : nullptr;
    };
    adapter->didDismiss = [weakCell](RBContiansCellMenuAdapter& dismissed) {
        auto cell = std::static_pointer_cast<RBACComCell>(weakCell.lock());
        if (cell && cell->itemAdapter_.get() == &dismissed) cell->itemAdapter_ = nullptr;
    };
    adapter->willPop = [](RBContiansCellMenuAdapter&) {};
    itemAdapter_ = adapter;
    return adapter;
}

}  // namespace lunvex::ui
