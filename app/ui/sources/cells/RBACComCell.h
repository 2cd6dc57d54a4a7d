#pragma once
// RBACComCell: the row of an account tree (an account, a folder, a feed or a
// smart node): avatar, title, unread badge, indented by the node's depth. It
// follows the unread count of the object behind its node through the
// "UnreadCountDidChange" notification. Its avatar is the node's image
// address, else the icon of the node's site. ANodeAdpter is what the account
// screens hand the cell for a node. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/sources/cells/RBCellStyle.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class RBAvatarImageView;
class RBbadgeView;
class RBContiansCellMenuAdapter;

class ANodeAdpter {
public:
    virtual ~ANodeAdpter() = default;
    virtual std::string title() const = 0;
    // The unread count of the node's object, or the smart node's count.
    virtual std::int64_t badgeValue() const = 0;
    // The node's depth in the account tree.
    virtual int level() const = 0;
    // The account, folder or feed behind the node (what posts its unread changes).
    virtual pf::ObjectPtr representedObject() const = 0;
    virtual bool isUnreadType() const { return false; }
    virtual std::optional<std::string> headerImageUrl() const { return std::nullopt; }
    virtual std::optional<std::string> headerImageSiteUrl() const { return std::nullopt; }
    // What the row's menu copies and shares (nothing to copy when empty).
    virtual std::string copyText() const { return {}; }
    virtual std::string shareTitle() const { return title(); }
    virtual std::string shareText() const { return {}; }
};

class RBACComCell : public pf::ui::TableViewCell {
public:
    using Item = std::shared_ptr<ANodeAdpter>;

    // center: where the unread notifications come from (the default centre when null).
    explicit RBACComCell(pf::NotificationCenter* center = nullptr);
    ~RBACComCell() override;
    std::string className() const override { return "RBACComCell"; }
    static std::string ReuseIdentifier() { return "RBACComCell"; }
    static double DefaultHeight() { return 65; }
    static constexpr double kDefaultLineInset = 76;
    // The layout's leading constants and the extra indent of deeper nodes.
    static constexpr double kDefaultAvatarLeading = 16, kDefaultTitleLeading = 64, kLevelIndent = 32;

    void setAdpter(const Item& item);
    const Item& getAdpter() const { return item_; }
    void updateEndCell(bool last) { line_.updateEndCell(last, kDefaultLineInset); }
    double lineInset() const { return line_.constant; }
    void updateTile();
    void updateBadge();
    void updateCas();
    void willDisplayCell();
    void UnreadCountDidChange(const pf::Notification& notification);
    // The row's menu adapter, made on first use; a dismissed one is let go.
    std::shared_ptr<RBContiansCellMenuAdapter> itemAdapter();

    pf::ui::Label& titleLabel() const { return *titleLabel_; }
    RBbadgeView& badgeView() const { return *badgeView_; }
    double avatarImageViewLeading() const { return avatarLeading_; }
    double titleLabelLeading() const { return titleLeading_; }
    const std::optional<std::string>& headerImageUrl() const { return headerImageUrl_; }
    RBAvatarImageView& avatarImageView() const { return *avatarImageView_; }

private:
    pf::NotificationCenter& center() const;
    void _bindKVO();
    void _unbindKVO();
    void _updateUI();
    void _updateUIStyle();
    void _upRunStyle();
    void _updateHeaderImage();

    pf::NotificationCenter* center_;
    std::shared_ptr<pf::ui::Label> titleLabel_;
    std::shared_ptr<RBAvatarImageView> avatarImageView_;
    pf::ui::ViewPtr avatarImageBackView_, selectedBackground_;
    std::shared_ptr<RBbadgeView> badgeView_;
    RBCellBottomLine line_;
    Item item_;
    pf::NotificationCenter::Token token_ = 0;
    bool observing_ = false;
    double avatarLeading_ = kDefaultAvatarLeading, titleLeading_ = kDefaultTitleLeading;
    std::optional<std::string> headerImageUrl_;
    // The node whose picture is being loaded.
    Item imageNode_;
    std::shared_ptr<RBContiansCellMenuAdapter> itemAdapter_;
};

}  // namespace lunvex::ui
