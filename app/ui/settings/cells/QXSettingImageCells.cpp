#include "app/ui/settings/cells/QXSettingImageCells.h"

#include <cmath>

#include "YWKit/UI/Category/UIView+EX.h"
#include "app/ui/images/QXImageObject.h"
#include "app/ui/images/UIImageUtilities.h"
#include "app/ui/settings/cells/QXSettingDescCell.h"
#include "ui/Screen.h"

namespace lunvex::ui {

namespace qx_setting_image_cells {

std::shared_ptr<QXSettingTapBlocks> tapBlocks(const BSSettingData& row, const char* key) {
    return row.userInfo.get(key).asObjectOf<QXSettingTapBlocks>();
}

std::shared_ptr<pf::ui::TapGestureRecognizer> tapOn(pf::ui::View& view, std::function<void()> action) {
    auto tap = std::make_shared<pf::ui::TapGestureRecognizer>([action](pf::ui::GestureRecognizer&) { action(); });
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(tap);
    return tap;
}

std::size_t utf16Length(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace qx_setting_image_cells

using namespace qx_setting_image_cells;

pf::graphics::Image QXSettingImageFromValue(const pf::Value& value) {
    if (auto object = value.asObjectOf<QXImageObject>()) return object->image();
    if (value.isString() && !value.asString().empty()) return CacheImage(value.asString(), {});
    return {};
}

// ---- avatar -------------------------------------------------------------

QXSettingAvatarCell::QXSettingAvatarCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)),
      desc_(std::make_shared<pf::ui::Label>()),
      desc1_(std::make_shared<pf::ui::Label>()),
      icon_(std::make_shared<QXCornerImageView>(pf::makeRect(0, 0, 64, 64))) {
    desc_->setNumberOfLines(0);
    contentView()->addSubview(icon_);
    contentView()->addSubview(desc_);
    contentView()->addSubview(desc1_);
    icon_->setRoundingCorners(QXRectCornerAll);
    tapOn(*icon_, [this] { iconTapped(); });
    token_ = pf::NotificationCenter::defaultCenter().addObserver(
        kQXSettingAvatarCellNotification, nullptr, pf::DispatchQueue::main(), [this](const pf::Notification& n) {
            // Removed in the destructor, before the cell goes.
            reloadNotification(n);
        });
}

QXSettingAvatarCell::~QXSettingAvatarCell() { pf::NotificationCenter::defaultCenter().removeObserver(token_); }

double QXSettingAvatarCell::RunHeightForData(const BSSettingData& row, double maxWidth) {
    double height = DefaultHeight();
    std::string desc = row.getDesc_string().value_or(std::string());
    if (utf16Length(desc) > 10) {
        double measured = QXThemeTextSize(desc, maxWidth - 136, true).height;
        if (measured > 38) height += measured - 38 + 8;
    }
    return std::ceil(height);
}

void QXSettingAvatarCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    if (!data()) return;
    pf::graphics::Image image = QXSettingImageFromValue(data()->get_image());
    if (!image.isNull() && (icon_->image().isNull() || &icon_->image().rgba() != &image.rgba())) icon_->setImage(image);
    pf::Value url = data()->avatarIconUrl();
    if (url.isString() && !url.asString().empty()) {
        std::weak_ptr<pf::ui::ImageView> weakIcon = icon_;
        scale_sd_setImageWithURL(icon_, url.asString(), "", icon_->image(), true, {192, 192},
                                 [weakIcon](const pf::graphics::Image& loaded, const pf::Data&, int, const std::string&) {
                                     if (auto view = weakIcon.lock(); view && !loaded.isNull()) view->setImage(loaded);
                                 },
                                 nullptr);
    } else {
        rb_cancelLoad(*icon_);
    }
    updateDescriptions();
}

void QXSettingAvatarCell::updateDescriptions() {
    auto d0 = data() ? data()->getDesc_string() : std::nullopt;
    auto d1 = data() ? data()->getDesc1_string() : std::nullopt;
    bool has0 = d0 && !d0->empty(), has1 = d1 && !d1->empty();
    auto dimmed = std::optional<pf::graphics::Color>(pf::graphics::Color(0.55, 0.55, 0.58, 1));
    if (!has0 && has1) {
        // Only a second description: it takes the first label, dimmed.
        desc_->setText(*d1);
        desc_->setTextColor(dimmed);
        desc1_->setText("");
        desc1_->setTextColor(std::nullopt);
    } else {
        desc_->setText(has0 ? *d0 : std::string());
        desc_->setTextColor(std::nullopt);
        desc1_->setText(has1 ? *d1 : std::string());
        desc1_->setTextColor(dimmed);
    }
    setNeedsLayout();
}

void QXSettingAvatarCell::bindGetValueChanged(const BSSettingData& row) {
    pf::graphics::Image image = QXSettingImageFromValue(row.get_image());
    if (!image.isNull()) icon_->setImage(image);
}

void QXSettingAvatarCell::bindSelectorValueChanged(const std::string& name) {
    if (name == "getDesc") updateDescriptions();
    else QXSettingBaseCell::bindSelectorValueChanged(name);
}

void QXSettingAvatarCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    double iconX = 24, iconSize = 64, textX = iconX + iconSize + 16, textW = std::max(0.0, s.width - textX - 16);
    icon_->setFrame({{iconX, (s.height - iconSize) / 2}, {iconSize, iconSize}});
    pf::Rect title = textLabel().frame();
    textLabel().setFrame({{textX, 16}, {textW, std::max(title.size.height, 22.0)}});
    desc_->setFrame({{textX, 42}, {textW, std::max(0.0, s.height - 42 - 30)}});
    desc1_->setFrame({{textX, s.height - 28}, {textW, 20}});
}

void QXSettingAvatarCell::iconTapped() {
    if (!data()) return;
    if (auto blocks = tapBlocks(*data(), "avatartap"); blocks && blocks->avatartap)
        blocks->avatartap(vcObject(), this, icon_.get());
}

void QXSettingAvatarCell::reloadNotification(const pf::Notification& n) {
    if (n.userInfo.find("reload") == nullptr) return;
    if (const pf::Value* screen = n.userInfo.find("vc"); screen && screen->isObject() && screen->asObject().get() != vcObject())
        return;
    if (!data() || !data()->reloadCellBlock) return;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto row = data();
    row->reloadCellBlock(vcObject(), this, *row, [weak] {
        if (auto cell = std::static_pointer_cast<QXSettingAvatarCell>(weak.lock())) cell->updateUI();
    });
}

// ---- QR image -------------------------------------------------------------

QXSettingRQImageCell::QXSettingRQImageCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)),
      card_(std::make_shared<pf::ui::View>()),
      top_(std::make_shared<pf::ui::ImageView>()),
      qr_(std::make_shared<pf::ui::ImageView>()),
      caption_(std::make_shared<pf::ui::Label>()) {
    card_->setBackgroundColor(pf::graphics::Color(1, 1, 1, 1));
    pf::ui::Layer layer = card_->layer();
    layer.cornerRadius = 6;
    layer.masksToBounds = true;
    card_->setLayer(layer);
    caption_->setTextAlignment(pf::ui::TextAlignment::Center);
    caption_->setNumberOfLines(0);
    top_->contentMode = pf::ui::ContentMode::ScaleAspectFill;
    contentView()->addSubview(card_);
    card_->addSubview(top_);
    card_->addSubview(qr_);
    card_->addSubview(caption_);
    tapOn(*qr_, [this] { qrTapped(); });
    setBackgroundColor(std::nullopt);
}

double QXSettingRQImageCell::RunHeightForData(const BSSettingData&, double maxWidth) {
    return std::ceil(maxWidth * 430 / 320);
}

void QXSettingRQImageCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    textLabel().setText("");
    if (!data()) return;
    caption_->setText(data()->getDesc_string().value_or(std::string()));
    qr_->setImage(QXSettingImageFromValue(data()->get_image()));
    top_->setImage(QXSettingImageFromValue(data()->userInfo.get("topImage")));
    std::weak_ptr<pf::Object> weak = weak_from_this();
    data()->snapShotBlock = [weak](BSSettingData&) -> pf::Value {
        auto cell = std::static_pointer_cast<QXSettingRQImageCell>(weak.lock());
        if (!cell) return {};
        return pf::Value(QXImageObject::make(cell->snapShot()));
    };
    setNeedsLayout();
}

void QXSettingRQImageCell::bindGetValueChanged(const BSSettingData& row) {
    qr_->setImage(QXSettingImageFromValue(row.get_image()));
}

void QXSettingRQImageCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    pf::Rect card{{16, 12}, {std::max(0.0, s.width - 32), std::max(0.0, s.height - 24)}};
    card_->setFrame(card);
    double w = card.size.width, h = card.size.height;
    top_->setFrame({{0, 0}, {w, h * 0.3}});
    double qr = std::min(w * 0.6, h * 0.5);
    qr_->setFrame({{(w - qr) / 2, h * 0.3 + 12}, {qr, qr}});
    caption_->setFrame({{12, h * 0.3 + 24 + qr}, {std::max(0.0, w - 24), std::max(0.0, h - (h * 0.3 + 24 + qr) - 8)}});
}

pf::graphics::Image QXSettingRQImageCell::snapShot() const {
    return yw::transitionImage(*card_, unsigned(std::max(1.0, pf::ui::Screen::main().scale())));
}

void QXSettingRQImageCell::qrTapped() {
    if (!data()) return;
    if (auto blocks = tapBlocks(*data(), "qrtap"); blocks && blocks->qrtap) blocks->qrtap(vcObject(), this);
}

}  // namespace lunvex::ui
