#pragma once
// RBNormalCell: a plain row with a header image, a title and a forward arrow:
// the fixed entries of the home list and the Me tab, and the base of the
// candidate cell. It holds its row strongly and never observes it; binding
// the row already shown rebuilds nothing. Main thread only.
#include <memory>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class RBImageView;

class RBNormalCell : public pf::ui::TableViewCell {
public:
    using Item = std::shared_ptr<RBRowProtocol>;

    RBNormalCell();
    ~RBNormalCell() override;
    std::string className() const override { return "RBNormalCell"; }
    static std::string ReuseIdentifier() { return "RBNormalCell"; }
    static double DefaultHeight() { return 56; }
    static constexpr double kDefaultLineInset = 64;

    void setAdpter(const Item& item);
    const Item& getAdpter() const { return item_; }
    void updateEndCell(bool last) { line_.updateEndCell(last, kDefaultLineInset); }
    double lineInset() const { return line_.constant; }
    void willDisplay();
    // Re-applies the styles now.
    void updateCas();

    // The style class of the image's back plate (none here).
    virtual std::string headerImageCas() const { return {}; }
    virtual std::string headerImageDefault() const { return "def_avater"; }

    pf::ui::Label& titleLabel() const { return *titleLabel_; }
    RBImageView& headerImageView() const { return *headerImageView_; }
    pf::ui::View& headerImageBackView() const { return *headerImageBackView_; }
    pf::ui::View& selectedBackgroundView() const { return *selectedBackground_; }
    // The forward arrow's image name (by layout direction).
    const std::string& indicatorImageName() const { return indicatorImageName_; }
    // What the header image shows: the row's image address and the fallback.
    const std::optional<std::string>& headerImageUrl() const { return headerImageUrl_; }
    int headerImageUpdates() const { return headerImageUpdates_; }

protected:
    // For cells built on this one, with their own style and reuse identifier.
    RBNormalCell(pf::ui::TableViewCellStyle style, std::string reuseIdentifier);
    virtual void adpterChangeBefore() {}
    virtual void adpterChangeAfter() {}
    virtual void _updateUI();
    virtual void _updateUIStyle();
    virtual void _upRunStyle();
    void _updateHeaderImage();

    std::shared_ptr<pf::ui::Label> titleLabel_;
    std::shared_ptr<RBImageView> headerImageView_;
    pf::ui::ViewPtr headerImageBackView_;
    pf::ui::ViewPtr selectedBackground_;
    RBCellBottomLine line_;

private:
    Item item_;
    std::string indicatorImageName_;
    std::optional<std::string> headerImageUrl_;
    int headerImageUpdates_ = 0;
};

}  // namespace lunvex::ui
