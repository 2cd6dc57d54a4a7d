#include "ui/TableViewCell.h"

namespace pf::ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(makeRect(0, 0, 320, 44)), reuseIdentifier_(std::move(reuseIdentifier)), style_(style) {
    contentView_ = std::make_shared<View>(bounds());
    textLabel_ = std::make_shared<Label>();
    detailLabel_ = std::make_shared<Label>();
    addStyleClass("pf-table-cell");
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    if (selected) {
        addStyleClass("pf-selected");
    } else {
        removeStyleClass("pf-selected");
    }
}

void TableViewCell::layoutSubviews() {
    // Subviews join on first layout: a cell made in bind costs little until shown.
    if (contentView_->superview().get() != this) {
        addSubview(contentView_);
        contentView_->addSubview(textLabel_);
        if (style_ != TableViewCellStyle::Default) contentView_->addSubview(detailLabel_);
    }
    contentView_->setFrame(bounds());
    double w = bounds().size.width, h = bounds().size.height;
    if (style_ == TableViewCellStyle::Subtitle) {
        textLabel_->setFrame(makeRect(16, 4, w - 32, h / 2 - 4));
        detailLabel_->setFrame(makeRect(16, h / 2, w - 32, h / 2 - 4));
    } else if (style_ == TableViewCellStyle::Value1 || style_ == TableViewCellStyle::Value2) {
        textLabel_->setFrame(makeRect(16, 0, w / 2 - 16, h));
        detailLabel_->setFrame(makeRect(w / 2, 0, w / 2 - 16, h));
        detailLabel_->setTextAlignment(TextAlignment::Right);
    } else {
        textLabel_->setFrame(makeRect(16, 0, w - 32, h));
    }
}

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : View(makeRect(0, 0, 320, 28)), reuseIdentifier_(std::move(reuseIdentifier)) {
    contentView_ = std::make_shared<View>(bounds());
    textLabel_ = std::make_shared<Label>();
    addStyleClass("pf-table-header");
}

void TableViewHeaderFooterView::layoutSubviews() {
    // Subviews join on first layout: a constructor has no shared owner yet.
    if (contentView_->superview().get() != this) {
        addSubview(contentView_);
        contentView_->addSubview(textLabel_);
    }
    contentView_->setFrame(bounds());
    textLabel_->setFrame(makeRect(16, 0, bounds().size.width - 32, bounds().size.height));
}

}  // namespace pf::ui
