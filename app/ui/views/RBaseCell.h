#pragma once
// RBaseCell: the base of the book reader's comment, mark and menu cells; it
// knows the width of the view that holds its table. NTMoreCell: the row
// that loads more, a centred text and a small image, 44 high. Main thread.
#include <memory>
#include <string>

#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class RBaseCell : public pf::ui::TableViewCell {
public:
    RBaseCell(pf::ui::TableViewCellStyle style, std::string reuseIdentifier, double parentViewWidth)
        : pf::ui::TableViewCell(style, std::move(reuseIdentifier)), cellWidth(parentViewWidth) {}
    std::string className() const override { return "RBaseCell"; }
    double cellWidth = 0;
};

class NTMoreCell : public pf::ui::TableViewCell {
public:
    explicit NTMoreCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default, std::string identifier = {});
    std::string className() const override { return "NTMoreCell"; }
    static double Height() { return 44; }
    pf::ui::Label& centerTextLabel() { return *centerText_; }
    pf::ui::ImageView& thumbnail() { return *thumbnail_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::Label> centerText_;
    std::shared_ptr<pf::ui::ImageView> thumbnail_;
};

}  // namespace lunvex::ui
