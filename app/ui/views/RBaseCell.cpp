#include "app/ui/views/RBaseCell.h"

namespace lunvex::ui {

NTMoreCell::NTMoreCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : pf::ui::TableViewCell(style, std::move(identifier)),
      centerText_(std::make_shared<pf::ui::Label>()),
      thumbnail_(std::make_shared<pf::ui::ImageView>()) {
    centerText_->setTextAlignment(pf::ui::TextAlignment::Center);
    contentView()->addSubview(centerText_);
    contentView()->addSubview(thumbnail_);
}

void NTMoreCell::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    pf::Rect b = contentView()->bounds();
    centerText_->setFrame(b);
    // The image sits just left of the centred text.
    thumbnail_->setFrame({{b.size.width / 2 - 60, (b.size.height - 20) / 2}, {20, 20}});
}

}  // namespace lunvex::ui
