#pragma once
// The add screens' cells: RBNSAddCell (icon, title, subtitle, an add button
// or a disclosure arrow), RBNSAddMenuCell for the add menu and
// RBNSAddKeywordCell for typed-text candidates and group rows. A cell shows
// its candidate's subscribed state: a subscribed row, or one in editing,
// shows neither the add button nor the arrow. The cells are plain row cells
// over the candidate seen as a row (RBAddOptionRow). Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/sources/manager/RBAddOption.h"
#include "app/ui/sources/add/RBAddOptionRow.h"
#include "app/ui/sources/cells/RBNormalCell.h"
#include "ui/Controls.h"

namespace lunvex::ui {

class RBNSAddCell : public RBNormalCell {
public:
    explicit RBNSAddCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                         std::string reuseIdentifier = ReuseIdentifier());
    std::string className() const override { return "RBNSAddCell"; }
    static std::string ReuseIdentifier() { return "RBNSAddCell"; }
    static double DefaultHeight() { return 70.0; }
    // The style class of the icon's backing view (none for the variants).
    std::string headerImageCas() const override { return "rulavatarimg"; }
    // Whether the cell moves title and subtitle by their texts.
    virtual bool movesTitles() const { return true; }
    // Whether the subtitle hides while editing.
    virtual bool hidesSubtitleWhileEditing() const { return false; }
    // Whether the layout has an add button at all.
    virtual bool hasAddButton() const { return true; }

    void setAdpter(const RBAddOptionPtr& option);
    const RBAddOptionPtr& getAdpter() const { return option_; }
    // The candidate as the plain cell's row.
    const std::shared_ptr<RBAddOptionRow>& row() const { return row_; }
    void updateEndCell(bool end) {
        endCell_ = end;
        line_.updateEndCell(end, kLineInset);
    }
    bool isEndCell() const { return endCell_; }
    std::function<void(RBNSAddCell&)> addActionBlock;
    void addAction();
    void setEditing(bool editing);
    bool isEditing() const { return editing_; }
    // Re-reads the candidate's subscribed state.
    void mainUpRunStyle();
    // The asset the icon shows: the menu entry's or the in-app news
    // candidate's own picture, else the default.
    std::string headerImageAsset() const;

    // The disclosure image by layout direction.
    static std::string indicatorImageName(bool rightToLeft) {
        return rightToLeft ? "wr_forward_btn_normal_rtl" : "wr_forward_btn_normal_min";
    }
    // Constraint constants by texts: (title centre, subtitle centre, title trailing).
    struct TitlePositions {
        double titleCenter, subTitleCenter, titleTrailing;
    };
    static TitlePositions autoSetTitlePostions(bool hasSubTitle, bool hasTitle);
    const TitlePositions& titlePositions() const { return positions_; }

    pf::ui::Label& subTitleLabel() { return *subTitle_; }
    pf::ui::Button& addButton() { return *add_; }
    pf::ui::ImageView& indicatorImageView() { return *indicator_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

protected:
    void _updateUI() override;
    void _updateUIStyle() override;
    void _upRunStyle() override;

private:
    static constexpr double kLineInset = 68;
    void _up_trail();

    RBAddOptionPtr option_;
    std::shared_ptr<RBAddOptionRow> row_;
    bool endCell_ = false;
    bool editing_ = false;
    TitlePositions positions_{0, -12, 40};
    std::shared_ptr<pf::ui::Label> subTitle_;
    std::shared_ptr<pf::ui::Button> add_;
    std::shared_ptr<pf::ui::ImageView> indicator_;
};

class RBNSAddMenuCell : public RBNSAddCell {
public:
    explicit RBNSAddMenuCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = ReuseIdentifier())
        : RBNSAddCell(style, std::move(reuseIdentifier)) {}
    std::string className() const override { return "RBNSAddMenuCell"; }
    static std::string ReuseIdentifier() { return "RBNSAddMenuCell"; }
    static double DefaultHeight() { return 74.0; }
    std::string headerImageCas() const override { return {}; }
    bool movesTitles() const override { return false; }
    // The menu's layout has an arrow and no add button.
    bool hasAddButton() const override { return false; }
};

class RBNSAddKeywordCell : public RBNSAddCell {
public:
    explicit RBNSAddKeywordCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = ReuseIdentifier())
        : RBNSAddCell(style, std::move(reuseIdentifier)) {}
    std::string className() const override { return "RBNSAddKeywordCell"; }
    static std::string ReuseIdentifier() { return "RBNSAddKeywordCell"; }
    static double DefaultHeight() { return 70.0; }
    std::string headerImageCas() const override { return {}; }
    bool movesTitles() const override { return false; }
    bool hidesSubtitleWhileEditing() const override { return true; }
    bool hasAddButton() const override { return false; }
};

}  // namespace lunvex::ui
