#pragma once
// The settings cells centred on an image: the avatar cell (an icon from an
// image or a remote address beside a title and up to two descriptions) and
// the QR image cell (a card of a header image, a QR code and a caption,
// sized to the table's width, whose snapshot is the card alone). Taps on
// the image reach the blocks in the row's userInfo ("avatartap", "qrtap").
// Main thread.
#include <functional>
#include <memory>

#include "app/ui/images/QXCornerImageView.h"
#include "app/ui/settings/cells/QXSettingBaseCell.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Label.h"

namespace lunvex::ui {

// Posted by source items after they deleted articles ("reload", "vc").
inline constexpr const char* kQXSettingAvatarCellNotification = "QXSettingAvatarCell";

// The image a row value names: an image object, or an asset name.
pf::graphics::Image QXSettingImageFromValue(const pf::Value& value);
// The blocks of the userInfo keys "avatartap" and "qrtap".
using QXAvatarTapBlock = std::function<void(pf::Object* screen, pf::Object* cell, pf::ui::View* tapped)>;
using QXQRTapBlock = std::function<void(pf::Object* screen, pf::Object* cell)>;
class QXSettingTapBlocks : public pf::Object {
public:
    QXAvatarTapBlock avatartap;
    QXQRTapBlock qrtap;
};

class QXSettingAvatarCell : public QXSettingBaseCell {
public:
    explicit QXSettingAvatarCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                 std::string identifier = {});
    ~QXSettingAvatarCell() override;
    std::string className() const override { return "QXSettingAvatarCell"; }
    static double DefaultHeight() { return 120; }
    static double RunHeightForData(const BSSettingData& row, double maxWidth);

    pf::ui::Label& ctrlDesValue() { return *desc_; }
    pf::ui::Label& ctrlDes1Value() { return *desc1_; }
    const std::shared_ptr<QXCornerImageView>& iconImageView() const { return icon_; }
    void iconTapped();
    // The reload notification's handling (public for the notification and tests).
    void reloadNotification(const pf::Notification& notification);

protected:
    bool enableBindValue() const override { return true; }
    void bindGetValueChanged(const BSSettingData& row) override;
    void bindSelectorValueChanged(const std::string& name) override;
    void _updateUI() override;
    void layoutSubviews() override;

private:
    void updateDescriptions();
    std::shared_ptr<pf::ui::Label> desc_, desc1_;
    std::shared_ptr<QXCornerImageView> icon_;
    pf::NotificationCenter::Token token_ = 0;
};

class QXSettingRQImageCell : public QXSettingBaseCell {
public:
    explicit QXSettingRQImageCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                  std::string identifier = {});
    std::string className() const override { return "QXSettingRQImageCell"; }
    static double DefaultHeight() { return 430; }
    static double RunHeightForData(const BSSettingData& row, double maxWidth);

    const std::shared_ptr<pf::ui::View>& mBgView() const { return card_; }
    const std::shared_ptr<pf::ui::ImageView>& topImageView() const { return top_; }
    const std::shared_ptr<pf::ui::ImageView>& iconImageView() const { return qr_; }
    pf::ui::Label& ctrlDesValue() { return *caption_; }
    // The card alone, at the screen's scale.
    pf::graphics::Image snapShot() const;
    void qrTapped();

protected:
    bool enableBindValue() const override { return true; }
    void bindGetValueChanged(const BSSettingData& row) override;
    void _updateUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::View> card_;
    std::shared_ptr<pf::ui::ImageView> top_, qr_;
    std::shared_ptr<pf::ui::Label> caption_;
};

}  // namespace lunvex::ui
