#pragma once
// RBListSectionTop: the header row of one feed's block in an aggregate's
// article list: the feed's avatar, title and date on a card whose top two
// corners are rounded (8 points in from each side). It follows the feed
// through a source change adapter: a new title is shown at once, and a
// grown unread count raises the block's count (never lowers it). Main
// thread only.
#include <memory>
#include <string>

#include "app/ui/articles/model/RBListModel.h"
#include "app/ui/views/QXCPURenderCornerView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class RBRRAvatarImageView;
class RBRssSourceAdapter;

class RBListSectionTop : public pf::ui::TableViewCell {
public:
    explicit RBListSectionTop(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = ReuseIdentifier());
    ~RBListSectionTop() override;
    std::string className() const override { return "RBListSectionTop"; }
    static std::string ReuseIdentifier() { return "RBListSectionTop"; }
    static double DefaultHeight() { return 56; }

    // Binds a block; the one shown already changes nothing but the corners.
    void setAdpter(const RBListModelPtr& item);
    const RBListModelPtr& getAdpter() const { return item_; }
    void updateAdpter();
    void updateCornerView();
    void willDisplayCell();
    void updateCas();
    std::string headerImageDefault() const { return "def_avater"; }

    const std::shared_ptr<QXCornerView>& backgroundCornerView() const { return backgroundCornerView_; }
    double backgroundCornerViewLeadingConstraint() const { return leading_; }
    double backgroundCornerViewTrailingConstraint() const { return trailing_; }
    pf::ui::Label& titleLabel() const { return *titleLabel_; }
    pf::ui::Label& dateLabel() const { return *dateLabel_; }
    const std::shared_ptr<RBRRAvatarImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<RBRssSourceAdapter>& innerAdpter() const { return innerAdpter_; }
    // The picture the avatar shows: the feed's address or the default's name.
    const std::string& avatarName() const { return avatarName_; }
    // How many times the row was refreshed from its block (tests).
    int refreshCount() const { return refreshes_; }

    void layoutSubviews() override;

private:
    void refresh();
    void loadAvatar();

    RBListModelPtr item_;
    std::shared_ptr<RBRssSourceAdapter> innerAdpter_;
    std::shared_ptr<QXCornerView> backgroundCornerView_;
    std::shared_ptr<RBRRAvatarImageView> avatarImageView_;
    pf::ui::ViewPtr avatarImageBackView_;
    std::shared_ptr<pf::ui::Label> titleLabel_, dateLabel_;
    pf::ui::ViewPtr selectedBackground_;
    std::string avatarName_;
    double leading_ = 8, trailing_ = 8;
    int refreshes_ = 0;
};

}  // namespace lunvex::ui
