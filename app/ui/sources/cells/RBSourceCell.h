#pragma once
// RBSourceCell: a source row with avatar, title, unread badge and forward
// arrow (feeds lists, the picker). Bound to a live source it follows the
// source's "changedSelectorStr" and updates only what the key names, on the
// main thread; a change for a source the cell no longer shows does nothing.
// Header rows are shown but not observed. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class RBAvatarImageView;
class RBbadgeView;
class RBRssCellAdapter;

class RBSourceCell : public pf::ui::TableViewCell {
public:
    using Item = std::shared_ptr<RBRssBaseProtocol>;

    explicit RBSourceCell(std::string reuseIdentifier = ReuseIdentifier());
    ~RBSourceCell() override;
    std::string className() const override { return "RBSourceCell"; }
    static std::string ReuseIdentifier() { return "RBSourceCell"; }
    static double DefaultHeight() { return 56; }
    static constexpr double kDefaultLineInset = 80;

    void setAdpter(const Item& item);
    const Item& getAdpter() const { return item_; }
    // The item when it is a feed.
    std::shared_ptr<RBRssSourceProtocol> getRssSource() const;
    void updateEndCell(bool last) { line_.updateEndCell(last, kDefaultLineInset); }
    double lineInset() const { return line_.constant; }

    bool showBadge() const { return showBadge_; }
    void setShowBadge(bool on) { showBadge_ = on; }
    void setTapBadgeBlock(std::function<void(RBSourceCell&)> block) { tapBadgeBlock_ = std::move(block); }
    void setRightViewsVisiable(bool visible);
    void hitBadgeButtonAction();
    virtual void configBadgeValue();
    void willDisplayCell();
    void updateCas();

    // The context-menu adapter, made on first use and dropped when its menu goes.
    std::shared_ptr<RBRssCellAdapter> itemAdapter();
    bool hasItemAdapter() const { return itemAdapter_ != nullptr; }

    virtual std::string headerImageDefault() const { return "def_avater"; }
    pf::ui::Label& titleLabel() const { return *titleLabel_; }
    RBbadgeView& badgeView() const { return *badgeView_; }
    pf::ui::View& badgeViewTopButton() const { return *badgeViewTopButton_; }
    pf::ui::View& indicatorImageView() const { return *indicatorImageView_; }
    pf::ui::View& avatarImageBackView() const { return *avatarImageBackView_; }
    const std::string& indicatorImageName() const { return indicatorImageName_; }
    double titleTrailing() const { return titleTrailing_; }
    const std::optional<std::string>& headerImageUrl() const { return headerImageUrl_; }
    int headerImageUpdates() const { return headerImageUpdates_; }
    // Whatever the cell shows changed (the display peer re-reads it).
    std::function<void(RBSourceCell&)> contentChanged;

protected:
    void _updateUI();
    void _updateUIStyle();
    void _updateUIStyle_title();
    void _updateHeaderImage();
    void changed() {
        if (contentChanged) contentChanged(*this);
    }
    // One change of the item, on the main thread.
    virtual void itemChanged(const std::string& key);

    std::shared_ptr<pf::ui::Label> titleLabel_;
    std::shared_ptr<RBAvatarImageView> avatarImageView_;
    pf::ui::ViewPtr avatarImageBackView_;
    std::shared_ptr<RBbadgeView> badgeView_;
    pf::ui::ViewPtr badgeViewTopButton_;
    pf::ui::ViewPtr indicatorImageView_;
    pf::ui::ViewPtr selectedBackground_;
    RBCellBottomLine line_;
    bool rightViewsHide_ = false;

private:
    void _bindKVO();
    void _unbindKVO();

    Item item_;
    pf::Object* observed_ = nullptr;
    pf::Object::Token token_ = 0;
    bool showBadge_ = false;
    double titleTrailing_ = 16;
    std::function<void(RBSourceCell&)> tapBadgeBlock_;
    std::shared_ptr<RBRssCellAdapter> itemAdapter_;
    std::string indicatorImageName_;
    std::optional<std::string> headerImageUrl_;
    int headerImageUpdates_ = 0;
};

}  // namespace lunvex::ui
