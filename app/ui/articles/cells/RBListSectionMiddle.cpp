#include "app/ui/articles/cells/RBListSectionMiddle.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModelProtocol.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/text/Utf16.h"
#include "ui/Pasteboard.h"

namespace lunvex::ui {

namespace list_section_middle_detail {

void addOnce(std::vector<std::string>& list, const std::string& url) {
    if (!url.empty() && std::find(list.begin(), list.end(), url) == list.end()) list.push_back(url);
}

// The article's own and extension picture addresses not yet in the list.
void appendArticleImages(std::vector<std::string>& list, QXEModelProtocol& item) {
    const auto count = item.imageCount();
    for (std::int64_t i = 0; i < count; ++i)
        if (auto url = item.imageURLAtIndex(i)) addOnce(list, url->absoluteString());
    const auto extra = item.extensionImageCount();
    for (std::int64_t i = 0; i < extra; ++i)
        if (auto url = item.extensionImageURLAtIndex(i)) addOnce(list, url->absoluteString());
}

bool insideBox(const pf::Rect& r, pf::Point p) {
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

long indexOf(const std::vector<std::string>& list, const std::string& url) {
    auto it = std::find(list.begin(), list.end(), url);
    return it == list.end() ? -1 : long(it - list.begin());
}

pf::Array toArray(const std::vector<std::string>& list) {
    pf::Array a;
    for (const auto& s : list) a.emplace_back(s);
    return a;
}

}  // namespace list_section_middle_detail

using namespace list_section_middle_detail;

RBListSectionMiddle::RBListSectionMiddle(pf::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : NTCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(pf::graphics::Color::clear());
    contentView()->setBackgroundColor(pf::graphics::Color::clear());
    cornerView_ = std::make_shared<QXCornerView>();
    cornerView_->addStyleClass("lsm_bg");
    contentView()->addSubview(cornerView_);
    cornerSelectedView_ = std::make_shared<QXCornerView>();
    cornerSelectedView_->setCtxBackgroundColor(pf::graphics::Color(0.5, 0.5, 0.5, 1));
    cornerSelectedView_->setAlpha(0);
    cornerSelectedView_->setUserInteractionEnabled(false);
    cornerSelectedView_->addStyleClass("cornContentbgs");
    contentView()->addSubview(cornerSelectedView_);
    bottomLine_ = std::make_shared<pf::ui::View>();
    bottomLine_->addStyleClass("ruvline");
    contentView()->addSubview(bottomLine_);
    setCornerType(0);
}

void RBListSectionMiddle::setCornerType(long type) {
    cornerType_ = type;
    unsigned corners = 0;
    bool hideLine = false;
    switch (type) {
        case 1: corners = 1 | 2; break;
        case 2: corners = 4 | 8, hideLine = true; break;
        case 3: corners = 15, hideLine = true; break;
        default: break;
    }
    for (const auto& view : {cornerView_, cornerSelectedView_}) {
        view->setRoundingCorners(corners);
        view->setDisableCorner(corners == 0);
    }
    shouldHideBottomLine(hideLine);
}

// The card's own size, known from the cell's before the card is laid out.
pf::Rect RBListSectionMiddle::objectViewFrame() const {
    const pf::Size size = bounds().size;
    return {{0, 0}, {std::max(0.0, size.width - 16), size.height}};
}

void RBListSectionMiddle::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    const pf::Size size = bounds().size;
    const pf::Rect card{{8, 0}, {std::max(0.0, size.width - 16), size.height}};
    cornerView_->setFrame(card);
    cornerSelectedView_->setFrame(card);
    bottomLine_->setFrame({{20, size.height - 0.5}, {std::max(0.0, size.width - 40), 0.5}});
    contentView()->bringSubviewToFront(cornerSelectedView_);
    objectView()->setFrame(objectViewFrame());
    objectView()->layoutIfNeeded();
}

void RBListSectionMiddle::configObjectView(QXEObjectView& view) {
    view.setBackgroundColor(pf::graphics::Color::clear());
    view.setEnableCSStyle(true);
    for (const auto& image : {view.leftImageView(), view.middleImageView(), view.rightImageView()})
        image->addStyleClass("lsm_cornerbg");
    view.detailLabel()->addStyleClass("lsm_detail");
    for (const auto& label : {view.bottomLeftLabel(), view.bottomRightLabel(), view.bottomMiddleLabel()})
        label->addStyleClass("lsm_sdesc");
    updateTitleStyle();
}

void RBListSectionMiddle::updateTitleStyle() {
    auto view = objectView();
    if (!view->enableCSStyle()) return;
    auto& title = *view->topTitle();
    for (const char* name : {"lsm_top_browsed", "lsm_top_readed", "lsm_top"}) title.removeStyleClass(name);
    const auto& article = item();
    if (article && article->browsed()) title.addStyleClass("lsm_top_browsed");
    else if (article && article->readed()) title.addStyleClass("lsm_top_readed");
    else title.addStyleClass("lsm_top");
}

void RBListSectionMiddle::_updateUIStyle() { bottomLine_->addStyleClass("ruvline"); }

void RBListSectionMiddle::updateCas() {
    if (!objectView()->enableCSStyle()) return;
    updateTitleStyle();
    _updateUIStyle();
}

void RBListSectionMiddle::refreshFlags() {
    updateTitleStyle();
    objectView()->refreshFlags();
}

void RBListSectionMiddle::willDisplayCell(pf::ui::IndexPath indexPath) {
    objectView()->setBackgroundColor(pf::graphics::Color::clear());
    updateSelectedCornerView(false);
    NTCell::willDisplayCell(indexPath);
}

void RBListSectionMiddle::updateSelectedCornerView(bool animated) {
    auto target = [this] { return isSelected() || isHighlighted() ? 0.5 : 0.0; };
    if (!animated) {
        cornerSelectedView_->setAlpha(target());
        return;
    }
    std::weak_ptr<RBListSectionMiddle> weak = std::static_pointer_cast<RBListSectionMiddle>(shared_from_this());
    pf::ui::View::animate(
        0.45, [this, target] { cornerSelectedView_->setAlpha(target()); },
        [weak](bool) {
            // The state may have changed while the tint moved.
            if (auto self = weak.lock())
                self->cornerSelectedView_->setAlpha(self->isSelected() || self->isHighlighted() ? 0.5 : 0.0);
        });
}

void RBListSectionMiddle::setSelectedState(bool selected, bool animated) {
    setSelected(selected, animated);
    updateSelectedCornerView(animated);
}

const std::shared_ptr<RBModelCellAdapter>& RBListSectionMiddle::itemAdapter() {
    if (itemAdapter_) return itemAdapter_;
    itemAdapter_ = RBModelCellAdapter::make();
    std::weak_ptr<RBListSectionMiddle> weak = std::static_pointer_cast<RBListSectionMiddle>(shared_from_this());
    itemAdapter_->getCell = [weak](RBModelCellAdapter&) -> pf::ui::ViewPtr { return weak.lock(); };
    itemAdapter_->getPreView = [weak](RBModelCellAdapter&) -> pf::ui::ViewPtr {
        auto self = weak.lock();
        return self ? self->cornerView_ : nullptr;
    };
    itemAdapter_->getCellData = [weak](RBModelCellAdapter&) -> std::shared_ptr<QXEModelProtocol> {
        auto self = weak.lock();
        return self ? self->item() : nullptr;
    };
    itemAdapter_->didDismiss = [weak](RBModelCellAdapter& adapter, long) {
        auto self = weak.lock();
        if (self && self->itemAdapter_.get() == &adapter) self->itemAdapter_.reset();
    };
    itemAdapter_->willPop = [weak](RBModelCellAdapter& adapter, long flag) {
        auto self = weak.lock();
        if (self && flag == 1 && self->itemAdapter_.get() == &adapter) self->itemAdapter_.reset();
    };
    return itemAdapter_;
}

std::optional<pf::Dictionary> RBListSectionMiddle::pointContentInformation(pf::Point point) {
    auto view = objectView();
    const auto article = item();
    if (!article) return std::nullopt;
    if (!view->pointInside(pointIn(*view, point))) return std::nullopt;

    const auto& detail = *view->detailLabel();
    if (!view->noDescModel() && !detail.isHidden() && pf::text::length(detail.text()) >= 2) {
        const auto p = pointIn(detail, point);
        const pf::Rect box{{3, 3}, detail.bounds().size};
        if (insideBox(box, p)) {
            if (article->allDescLength() > 50) return pf::Dictionary{{"type", pf::Value(1)}};
            return std::nullopt;
        }
    }
    if (view->noImageModel()) return std::nullopt;
    std::vector<std::string> urls;
    std::string hit;
    for (const auto& image : {view->leftImageView(), view->middleImageView(), view->rightImageView()}) {
        if (image->isHidden() || image->frame().size.height <= 10 || image->bindURL().empty()) continue;
        addOnce(urls, image->bindURL());
        const pf::Rect box{{3, 3}, image->bounds().size};
        if (hit.empty() && insideBox(box, pointIn(*image, point))) hit = image->bindURL();
    }
    if (hit.empty()) return std::nullopt;
    if (urls.size() > 2) appendArticleImages(urls, *article);
    pf::Dictionary image{{"images", pf::Value(toArray(urls))},
                         {"idx", pf::Value(std::int64_t(indexOf(urls, hit)))},
                         {"referer", pf::Value(article->imageRefURLString().value_or(""))}};
    return pf::Dictionary{{"type", pf::Value(2)}, {"image", pf::Value(std::move(image))}};
}

RBListSectionMiddle::GalleryOpener& RBListSectionMiddle::galleryOpener() {
    static GalleryOpener opener;
    return opener;
}

bool RBListSectionMiddle::handlePressImageView(QXEMediaView& pressed) {
    if (!getVc) return false;
    auto presenter = getVc(*this);
    auto view = objectView();
    std::vector<std::string> urls;
    long index = 0;
    for (const auto& image : {view->leftImageView(), view->middleImageView(), view->rightImageView()}) {
        if (image->isHidden()) continue;
        addOnce(urls, image->bindURL());
        if (image.get() == &pressed) index = std::max(0L, indexOf(urls, image->bindURL()));
    }
    if (urls.empty()) return false;
    auto article = item();
    const std::string referer = article ? article->imageRefURLString().value_or("") : std::string();
    pf::DispatchQueue::main()->async([urls, index, referer, article, presenter]() mutable {
        if (article) appendArticleImages(urls, *article);
        if (auto& open = galleryOpener()) open(presenter, urls, index, referer);
    });
    return true;
}

void RBListSectionMiddle::cell_s_look() {
    auto view = objectView();
    for (const auto& image : {view->leftImageView(), view->middleImageView(), view->rightImageView()})
        if (!image->isHidden()) {
            handlePressImageView(*image);
            return;
        }
}

std::vector<std::shared_ptr<pf::ui::MenuAction>> RBListSectionMiddle::IOS12ControllerModelMenus(
    std::weak_ptr<RBListSectionMiddle> cell) {
    return {std::make_shared<pf::ui::MenuAction>(yw::localized("Gallery"), [cell](pf::ui::MenuAction&) {
        if (auto self = cell.lock()) self->cell_s_look();
    })};
}

void RBListSectionMiddle::_share() {
    auto article = item();
    if (!article || !getVc || !getVc(*this)) return;
    std::optional<std::string> url;
    if (auto web = article->webURL()) url = web->absoluteString();
    if (auto& share = RBModelCellAdapter::shareOpener()) share(article->showTitle(), url, article->showDesc(), showedImages());
}

void RBListSectionMiddle::copy() {
    if (auto article = item())
        if (auto url = article->webURL()) pf::ui::Pasteboard::general().setString(url->absoluteString());
}

}  // namespace lunvex::ui
