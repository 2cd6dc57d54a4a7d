#include "app/ui/articles/cells/QXEObjectView.h"

#include <algorithm>
#include <limits>

#include "app/feeds/model/QXEModelProtocol.h"
#include "app/settings/Settings.h"
#include "app/ui/images/UIImageUtilities.h"
#include "app/ui/images/UIImageViewWebImage.h"

namespace lunvex::ui {

namespace object_view_detail {

std::optional<pf::graphics::Color> colourOf(const pf::ColorPtr& c) {
    if (!c) return std::nullopt;
    return pf::graphics::Color(c->red, c->green, c->blue, c->alpha);
}

pf::ui::TextAlignment alignmentOf(QXELabelAlignment a) {
    switch (a) {
        case QXELabelAlignment::Center: return pf::ui::TextAlignment::Center;
        case QXELabelAlignment::Right: return pf::ui::TextAlignment::Right;
        default: return pf::ui::TextAlignment::Left;
    }
}

}  // namespace object_view_detail

using namespace object_view_detail;

QXEObjectViewPtr QXEObjectView::make(pf::Rect frame) {
    auto view = std::make_shared<QXEObjectView>(frame);
    view->initCommon();
    return view;
}

QXEObjectView::QXEObjectView(pf::Rect frame) : pf::ui::View(frame) {}

void QXEObjectView::initCommon() {
    if (contentBGView_) return;
    contentBGView_ = std::make_shared<pf::ui::View>();
    contentBGView_->setBackgroundColor(pf::graphics::Color::clear());
    addSubview(contentBGView_);
    topTitle_ = std::make_shared<pf::ui::Label>();
    topTitle_->setFont(titleFont());
    topTitle_->setNumberOfLines(2);
    contentBGView_->addSubview(topTitle_);
    detailLabel_ = std::make_shared<pf::ui::Label>();
    detailLabel_->setFont(descFont());
    detailLabel_->setNumberOfLines(2);
    detailLabel_->setHidden(true);
    contentBGView_->addSubview(detailLabel_);
    for (std::size_t i = 0; i < 3; ++i) {
        images_[i] = std::make_shared<QXEMediaView>();
        images_[i]->setBindIndex(-long(i) - 1);
        images_[i]->contentMode = pf::ui::ContentMode::ScaleAspectFill;
        images_[i]->setHidden(true);
        std::weak_ptr<QXEObjectView> weak = std::static_pointer_cast<QXEObjectView>(shared_from_this());
        images_[i]->defaultImageFillBlock = [weak](QXCornerImageView& view) -> pf::graphics::Image {
            auto self = weak.lock();
            if (!self || self->noImageModel_ || view.isHidden()) return {};
            return CacheImage("thumbnail_loading", view.frame().size);
        };
        contentBGView_->addSubview(images_[i]);
    }
    for (auto& label : labels_) {
        label = std::make_shared<pf::ui::Label>();
        label->setFont(bottomFont());
        label->setHidden(true);
        contentBGView_->addSubview(label);
    }
    favorMark_ = std::make_shared<pf::ui::ImageView>();
    favorMark_->setHidden(true);
    contentBGView_->addSubview(favorMark_);
}

void QXEObjectView::setItem(const QXEModelItemPtr& item) {
    if (item == item_) return;
    initCommon();
    const pf::Rect noted = frame();
    item_ = item;
    lastUpdateSize_ = {};
    layoutYException_ = 0;
    if (updateUI()) lastUpdateSize_ = noted.size;
}

void QXEObjectView::setNoImageModel(bool on) {
    if (on == noImageModel_) return;
    noImageModel_ = on;
    updateUI();
}

bool QXEObjectView::updateUI() {
    if (!window()) return false;
    initCommon();
    if (resetCacheImageCount_ > 0) resetCacheImageCount_ = 0;
    ++passes_;
    const pf::Size size = frame().size;
    QXEObjectContent content;
    if (item_) content = QXEObjectContent::from(*item_, {noImageModel_, noDescModel_, noSubDescModel_}, bindValues_);
    geometry_ = QXEObjectLayout(content, size.width, size.height);
    const auto& g = geometry_;

    contentBGView_->setFrame(g.content);
    topTitle_->setText(content.title);
    topTitle_->setFrame(g.title);
    if (g.descShown) {
        detailLabel_->setFrame(g.desc);
        detailLabel_->setHidden(false);
        detailLabel_->setText(content.desc);
    } else {
        detailLabel_->setHidden(true);
        detailLabel_->setText({});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        auto& image = *images_[i];
        image.setHidden(!g.imageShown[i]);
        if (g.imageShown[i]) image.setFrame(g.images[i]);
        image.setMaskLayerHide(!g.maskOn[i], g.corners[i]);
        image.setBindIndex(g.imageIndex[i]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        auto& label = *labels_[i];
        label.setHidden(!g.labelShown[i]);
        setLabelValue(label, g.labels[i]);
        if (g.labelSlot[i] >= 0) {
            label.setFrame(g.slots[std::size_t(g.labelSlot[i])]);
            label.setTextAlignment(alignmentOf(g.labelAlignment[i]));
        }
    }
    _up_favor_button();
    loadImages(g);
    _up_ui_style();

    bool overflow = false;
    for (std::size_t i = 0; i < 3; ++i)
        if (g.labelSlot[i] >= 0) {
            const auto& slot = g.slots[std::size_t(g.labelSlot[i])];
            overflow |= g.content.origin.y + slot.origin.y + slot.size.height > size.height;
        }
    // A count that keeps growing stays at its top instead of turning negative.
    if (overflow) {
        if (layoutYException_ < std::numeric_limits<std::int8_t>::max()) ++layoutYException_;
    } else {
        layoutYException_ = 0;
    }
    return true;
}

void QXEObjectView::loadImages(const QXEObjectGeometry& g) {
    bool loadImages = false, firstFrameOnly = true;
    if (auto settings = noImageModel_ ? nullptr : Settings::set()) {
        loadImages = settings->shouldDowloadImage();
        firstFrameOnly = !settings->showAnimationImageInList();
    }
    const std::string referer = noImageModel_ || !item_ ? std::string() : item_->imageRefURLString().value_or("");
    const bool video = !noImageModel_ && (g.layoutType == 4 || g.layoutType == 5);
    for (std::size_t i = 0; i < 3; ++i) {
        auto& image = images_[i];
        if (!g.imageShown[i]) continue;
        const std::string& url = g.imageURL[i];
        image->updateIndex(g.imageIndex[i], url, video, loadImages);
        const char* name = g.arrangement == QXEObjectArrangement::Image && g.verticalPlaceholder
                               ? "thumbnail_loading_v"
                               : "thumbnail_loading";
        const auto placeholder = CacheImage(name, g.images[i].size);
        image->qx_setImageWithURL(loadImages ? url : std::string(), placeholder, referer, firstFrameOnly);
    }
}

void QXEObjectView::setLabelValue(pf::ui::Label& label, const std::string& text) {
    label.setAttributedText(std::nullopt);
    label.setText(text);
}

void QXEObjectView::_up_favor_button() {
    if (enableFavorButton_ && item_ && item_->favored()) {
        const auto& t = geometry_.title;
        favorMark_->setFrame({{t.origin.x - 12, t.origin.y + 4}, {12, 12}});
        favorMark_->setHidden(false);
        favorMark_->setImage(QXAssetImage("wr_favor_btn_selected"));
    } else if (!favorMark_->isHidden()) {
        favorMark_->setHidden(true);
    }
}

void QXEObjectView::_up_ui_style() {
    if (enableCSStyle_) return;
    auto settings = Settings::set();
    if (!settings) return;
    const auto grey = colourOf(settings->foregroundGrayColor());
    for (auto& label : labels_) label->setTextColor(grey);
    detailLabel_->setTextColor(grey);
    const bool readed = item_ && item_->readed();
    topTitle_->setTextColor(colourOf(readed ? settings->foregroundColor_Browser() : settings->foregroundColor()));
    const auto background = colourOf(settings->webCellBgColor());
    setBackgroundColor(background);
    if (background && background->alpha() > 0)
        for (auto& image : images_) image->setAntiSemicircleBackgroundColor(*background);
}

void QXEObjectView::refreshFlags() {
    _up_favor_button();
    _up_ui_style();
}

void QXEObjectView::_updateUIIfneed() {
    if (layoutYException_ <= 0 && frame().size == lastUpdateSize_) return;
    if (updateUI()) lastUpdateSize_ = frame().size;
}

void QXEObjectView::layoutSubviews() { _updateUIIfneed(); }

void QXEObjectView::didMoveToWindow() {
    if (window()) _updateUIIfneed();
}

void QXEObjectView::willDisplay() {
    _up_ui_style();
    _updateUIIfneed();
    _up_favor_button();
    startAnimating();
}

void QXEObjectView::endDisplay() { stopAnimating(); }

void QXEObjectView::startAnimating() {
    for (auto& image : images_)
        if (image && !image->isHidden()) image->startAnimating();
}

void QXEObjectView::stopAnimating() {
    for (auto& image : images_)
        if (image && !image->isHidden()) image->stopAnimating();
}

bool QXEObjectView::resetCacheImage() {
    bool any = false;
    for (auto& image : images_)
        if (image && !image->isHidden()) any |= image->resetCacheImage();
    if (any) ++resetCacheImageCount_;
    return any;
}

void QXEObjectView::reloadImages() {
    if (resetCacheImageCount_ > 0) updateUI();
}

void QXEObjectView::releaseImages() {
    for (auto& image : images_) {
        if (!image) continue;
        rb_cancelLoad(*image);
        image->setImage({});
    }
    // The next pass must load again even at the same size.
    lastUpdateSize_ = {};
}

long QXEObjectView::showedImageCount() const {
    return long(std::count_if(images_.begin(), images_.end(), [](const auto& v) { return v && !v->isHidden(); }));
}

std::vector<pf::graphics::Image> QXEObjectView::showedImages() const {
    std::vector<pf::graphics::Image> list;
    for (const auto& image : images_)
        if (image && !image->isHidden() && !image->image().isNull()) list.push_back(image->image());
    return list;
}

const pf::Array& QXEObjectView::bind_maps() {
    static const pf::Array maps = [] {
        pf::Array a;
        for (auto [id, mapto] : {std::pair{"cell.bottomLeftLabel", "bottomLeftLabel"}, {"cell.topTitle", "topTitle"},
                                 {"cell.bottomMiddleLabel", "bottomMiddleLabel"},
                                 {"cell.bottomRightLabel", "bottomRightLabel"}})
            a.emplace_back(pf::Dictionary{{"id", std::string(id)}, {"mapto", std::string(mapto)}});
        return a;
    }();
    return maps;
}

void QXEObjectView::bind_value_update(const pf::Dictionary& values) {
    bindValues_ = values;
    updateUI();
}

std::shared_ptr<QXEMediaView> QXEObjectView::imageViewAt(pf::Point point) const {
    for (const auto& image : images_) {
        if (!image || image->isHidden()) continue;
        const auto c = contentBGView_->frame().origin, o = image->frame().origin;
        if (image->pointInside({point.x - c.x - o.x, point.y - c.y - o.y})) return image;
    }
    return nullptr;
}

bool QXEObjectView::pressAt(pf::Point point) {
    if (!pressImageViewCallback) return false;
    auto image = imageViewAt(point);
    return image && pressImageViewCallback(*this, *image);
}

}  // namespace lunvex::ui
