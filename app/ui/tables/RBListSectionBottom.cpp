#include "app/ui/tables/RBListSectionBottom.h"

#include "YWKit/UI/Category/UIView+EX.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

RBListSectionBottom::RBListSectionBottom(std::string reuseIdentifier)
    : pf::ui::TableViewCell(pf::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      backgroundCornerView_(std::make_shared<pf::ui::View>()),
      titleLabel_(std::make_shared<pf::ui::Label>()),
      moreBtn_(std::make_shared<pf::ui::Button>()),
      activityIndicatorView_(std::make_shared<pf::ui::ActivityIndicator>()),
      selectedBackground_(std::make_shared<pf::ui::View>()) {
    setFrame(pf::makeRect(0, 0, 320, kDefaultHeight));
    setBackgroundColor(pf::graphics::Color::clear());
    contentView()->setBackgroundColor(pf::graphics::Color::clear());
    // The cell may not be shared yet: its parts go into the content view.
    contentView()->addSubview(selectedBackground_);
    contentView()->addSubview(backgroundCornerView_);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(moreBtn_);
    contentView()->addSubview(activityIndicatorView_);
    activityIndicatorView_->setHidden(true);
    titleLabel_->setTextAlignment(pf::ui::TextAlignment::Left);
    moreBtn_->addAction(pf::ui::kControlEventTouchUpInside, [this](pf::ui::Control&) { moreBtnAction(); });
    _updateUIStyle();
}

void RBListSectionBottom::_updateUIStyle() {
    moreBtn_->addStyleClass("lsb_morebtn");
    titleLabel_->addStyleClass("rultitle");
    backgroundCornerView_->addStyleClass("lsm_bg");
    selectedBackground_->addStyleClass("ruvselect");
    activityIndicatorView_->addStyleClass("aIndicator");
}

void RBListSectionBottom::updateCas() {
    // Re-assigning a class makes the style sheet look at the view again; the button is left alone.
    for (const auto& [view, name] : {std::pair<pf::ui::View*, const char*>{titleLabel_.get(), "rultitle"},
                                     {activityIndicatorView_.get(), "aIndicator"},
                                     {backgroundCornerView_.get(), "lsm_bg"},
                                     {selectedBackground_.get(), "ruvselect"}}) {
        view->removeStyleClass(name);
        view->addStyleClass(name);
    }
}

void RBListSectionBottom::setDataItem(const RBNumberModelPtr& model) {
    if (model == dataItem_) return;
    dataItem_ = model;
    _updateUI();
    if (!model) return;
    std::weak_ptr<RBListSectionBottom> weakCell;
    if (auto owned = weak_from_this().lock()) weakCell = std::static_pointer_cast<RBListSectionBottom>(owned);
    std::weak_ptr<RBNumberModel> weakModel = model;
    model->setStateChanged([weakCell, weakModel](RBNumberModel&) {
        corvik::QXDispatch::ASYN_Main([weakCell, weakModel] {
            auto cell = weakCell.lock();
            auto bound = weakModel.lock();
            if (cell && bound && cell->dataItem() == bound) cell->_updateUI();
        });
    });
}

void RBListSectionBottom::_updateUI() {
    if (!dataItem_) return;
    ++updateCount_;
    titleLabel_->setText(dataItem_->numberDesc());
    if (dataItem_->loading()) {
        moreBtn_->setHidden(true);
        activityIndicatorView_->setHidden(false);
        activityIndicatorView_->startAnimating();
        return;
    }
    activityIndicatorView_->stopAnimating();
    activityIndicatorView_->setHidden(true);
    moreBtn_->setHidden(false);
    const auto next = dataItem_->nextNumberValue();
    const long n = next ? static_cast<long>(*next) : 0;
    moreBtn_->setSelected(n <= 0);
    nextOrRefrash_ = n > 0;
}

void RBListSectionBottom::moreBtnAction() {
    if (!dataItem_) return;
    // The answer is not used: the cell changes when the model reports.
    if (nextOrRefrash_)
        dataItem_->startMoreLoding();
    else
        dataItem_->refreshLoding();
}

void RBListSectionBottom::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    selectedBackground_->setFrame(b);
    backgroundCornerView_->setFrame(b);
    // Curved at the bottom left and right only (the section's plate ends here).
    yw::yw_roundOnCorner(*backgroundCornerView_, pf::ui::kRectCornerBottomLeft | pf::ui::kRectCornerBottomRight, 8);
    titleLabel_->setFrame(pf::makeRect(16, 0, std::max(0.0, b.size.width - 16 - 96), b.size.height));
    moreBtn_->setFrame(pf::makeRect(b.size.width - 16 - 80, (b.size.height - 32) / 2, 80, 32));
    activityIndicatorView_->setFrame(pf::makeRect(b.size.width - 16 - 20 - 30, (b.size.height - 20) / 2, 20, 20));
}

void registerListSectionBottom(ViewClassRegistry& registry) {
    registry.registerCell(RBListSectionBottom::kClassName,
                          {[](const std::string& identifier) { return std::make_shared<RBListSectionBottom>(identifier); },
                           [](const VMTableRow&, double, const pf::Value&) { return double(RBListSectionBottom::kDefaultHeight); }});
}

}  // namespace lunvex::ui
