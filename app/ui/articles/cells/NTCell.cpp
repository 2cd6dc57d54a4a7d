#include "app/ui/articles/cells/NTCell.h"

namespace lunvex::ui {

NTCell::NTCell(pf::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : pf::ui::TableViewCell(style, std::move(reuseIdentifier)) {
    textLabel().setHidden(true);
    detailTextLabel().setHidden(true);
}

const QXEObjectViewPtr& NTCell::objectView() {
    if (objectView_) return objectView_;
    objectView_ = QXEObjectView::make();
    std::weak_ptr<NTCell> weak = std::static_pointer_cast<NTCell>(shared_from_this());
    objectView_->betoViewBlock = [weak](QXEObjectView&) -> pf::ui::ViewPtr { return weak.lock(); };
    objectView_->pressImageViewCallback = [weak](QXEObjectView&, QXEMediaView& image) {
        auto self = weak.lock();
        if (!self) return false;
        if (self->handlePressImageView(image)) return true;
        return self->pressImageViewCallback && self->pressImageViewCallback(*self, image);
    };
    objectView_->setEnableFavorButton(enableFavorButton());
    configObjectView(*objectView_);
    if (auto parent = objectViewSuperView()) parent->addSubview(objectView_);
    objectView_->setFrame(objectViewFrame());
    return objectView_;
}

pf::Rect NTCell::objectViewFrame() const {
    auto parent = objectView_ ? objectView_->superview() : nullptr;
    return parent ? parent->bounds() : bounds();
}

void NTCell::setItem(const QXEModelItemPtr& item, const QXEObjectOptions& options) {
    auto& view = objectView();
    view->setFrame(objectViewFrame());
    view->setNoImageModel(options.noImage);
    view->setNoDescModel(options.noDesc);
    view->setNoSubDescModel(options.noSubDesc);
    view->setEnableFavorButton(enableFavorButton());
    item_ = item;
    view->setItem(item);
}

std::vector<pf::graphics::Image> NTCell::showedImages() const {
    return objectView_ ? objectView_->showedImages() : std::vector<pf::graphics::Image>{};
}

void NTCell::willDisplayCell(pf::ui::IndexPath indexPath) {
    indexPath_ = indexPath;
    if (objectView_) objectView_->willDisplay();
    updateCas();
}

void NTCell::didDisplayCell() {
    if (objectView_) objectView_->endDisplay();
}

pf::Point NTCell::pointIn(const pf::ui::View& view, pf::Point point) const {
    double x = point.x, y = point.y;
    for (const pf::ui::View* v = &view; v && v != this; v = v->superview().get()) {
        x -= v->frame().origin.x;
        y -= v->frame().origin.y;
    }
    return {x, y};
}

bool NTCell::pressAt(pf::Point point) {
    return objectView_ && objectView_->pressAt(pointIn(*objectView_, point));
}

void NTCell::prepareForReuse() {
    // A recycled row keeps no decoded pictures and no running loads.
    if (objectView_) objectView_->releaseImages();
}

void NTCell::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    if (objectView_) {
        objectView_->setFrame(objectViewFrame());
        objectView_->layoutIfNeeded();
    }
}

}  // namespace lunvex::ui
