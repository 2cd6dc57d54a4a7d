#include "app/ui/tables/ActionCollectionViewCell.h"

#include "YWKit/UI/Category/UIImage+Effects.h"
#include "app/settings/Settings.h"
#include "app/ui/tables/NibViewFrom.h"
#include "app/ui/tables/ViewClassRegistry.h"

namespace lunvex::ui {

namespace action_collection_view_cell_detail {

pf::graphics::Color colourOf(const pf::ColorPtr& c, pf::graphics::Color fallback) {
    if (!c) return fallback;
    return pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha);
}

}  // namespace action_collection_view_cell_detail

using action_collection_view_cell_detail::colourOf;

ActionCollectionViewCell::ActionCollectionViewCell(std::string reuseIdentifier)
    : pf::ui::CollectionViewCell(std::move(reuseIdentifier)),
      image_(std::make_shared<pf::ui::ImageView>()),
      label_(std::make_shared<pf::ui::Label>()) {
    setFrame(pf::makeRect(0, 0, 72, 72));
    label_->setTextAlignment(pf::ui::TextAlignment::Center);
    label_->setFont(pf::graphics::Font::systemFont(12));
}

void ActionCollectionViewCell::attachParts() {
    // Joined on first use: the cell is not shared while it is constructed.
    if (image_->superview().get() == this || weak_from_this().expired()) return;
    addSubview(image_);
    addSubview(label_);
}

pf::graphics::Color ActionCollectionViewCell::tintForState(std::int64_t state) {
    if (state == 1) return pf::graphics::Color::rgb(1, 0, 0);
    if (state == 2) return pf::graphics::Color::grey(0.5);
    return colourOf(Settings::set()->tintColor(), pf::graphics::Color::black());
}

void ActionCollectionViewCell::setItem(const WebMenuItemPtr& item) {
    if (item != item_) item_ = item;
    updateUI();
}

void ActionCollectionViewCell::updateUI() {
    ++redraws_;
    attachParts();
    auto settings = Settings::set();
    auto shown = item_ ? item_->showItem() : nullptr;
    label_->setTextColor(colourOf(settings->foregroundColor(), pf::graphics::Color::black()));
    label_->setText(shown ? shown->title : std::string());
    if (shown && !shown->image.isNull()) {
        image_->setImage(yw::qx_imageWithTintColor(shown->image, tintForState(shown->state)));
    } else {
        image_->setImage({});
    }
    if (selectedBackground_) selectedBackground_->removeFromSuperview();
    selectedBackground_ = std::make_shared<pf::ui::View>(bounds());
    selectedBackground_->setBackgroundColor(colourOf(settings->cellSelectedColor(), pf::graphics::Color::clear()));
    // Shown only while the cell is selected.
    selectedBackground_->setHidden(!isSelected());
    if (!weak_from_this().expired()) insertSubview(selectedBackground_, 0);
}

void ActionCollectionViewCell::layoutSubviews() {
    attachParts();
    const auto b = bounds();
    const double icon = std::min(32.0, b.size.width);
    image_->setFrame(pf::makeRect((b.size.width - icon) / 2, 8, icon, icon));
    label_->setFrame(pf::makeRect(0, 8 + icon + 4, b.size.width, std::max(0.0, b.size.height - icon - 12)));
    if (selectedBackground_) selectedBackground_->setFrame(b);
}

void registerActionCollectionViewCell(ViewClassRegistry& registry) {
    registry.registerCollectionCell("ActionCollectionViewCell", [](const std::string& identifier) {
        return std::make_shared<ActionCollectionViewCell>(identifier);
    });
    registerNib("ActionCollectionViewCell",
                [] { return std::vector<pf::ui::ViewPtr>{std::make_shared<ActionCollectionViewCell>()}; });
}

}  // namespace lunvex::ui
