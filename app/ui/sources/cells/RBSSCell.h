#pragma once
// RBSSCell: the two-line source row of the home list, folder contents and the
// folder's article list: avatar, title, subtitle, relative date, unread
// badge and do-not-disturb mark. It follows its source's changes like
// RBSourceCell, and offers its own edit actions (copy, delete, share,
// settings, refresh). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class RBAvatarImageView;
class RBbadgeView;
class RBRssCellAdapter;

class RBSSCell : public pf::ui::TableViewCell {
public:
    using Item = RBRssPtr;

    RBSSCell();
    ~RBSSCell() override;
    std::string className() const override { return "RBSSCell"; }
    static std::string ReuseIdentifier() { return "RBSSCell"; }
    static double DefaultHeight() { return 72; }
    static constexpr double kDefaultLineInset = 76;
    // The title's vertical offset the layout gives it beside a subtitle.
    static constexpr double kTitleCenterYOffset = -10;

    void setAdpter(const Item& item);
    const Item& getAdpter() const { return item_; }
    void updateEndCell(bool last) { line_.updateEndCell(last, kDefaultLineInset); }
    double lineInset() const { return line_.constant; }
    void setTableView(const std::shared_ptr<pf::ui::TableView>& table) { tableView_ = table; }
    void setIndexPath(pf::ui::IndexPath indexPath) { indexPath_ = indexPath; }
    const std::optional<pf::ui::IndexPath>& indexPath() const { return indexPath_; }
    // Answers the presenting screen (for the share sheet).
    void setGetVc(std::function<void*(RBSSCell&)> block) { getVc_ = std::move(block); }
    bool ignorlTopFlag() const { return ignorlTopFlag_; }
    void setIgnorlTopFlag(bool on) { ignorlTopFlag_ = on; }

    void updateTile();
    void updateSubTile();
    void updateCas();
    void willDisplayCell(pf::ui::IndexPath indexPath);
    std::shared_ptr<RBRssCellAdapter> itemAdapter();

    // Edit actions.
    void copy();
    // Asks the table's screen to delete this row (deleteRowAction).
    void deleteRow();
    void cell_s_setting();
    void cell_s_refresh();
    // The table screen's answer to the delete action (row's index path).
    std::function<void(RBSSCell&, pf::ui::IndexPath)> deleteRowAction;
    // Edit-menu entries of a source row: (title, action name) in order.
    static std::vector<std::pair<std::string, std::string>> IOS12ControllerSourceMenus();

    pf::ui::Label& titleLabel() const { return *titleLabel_; }
    pf::ui::Label& subTitleLabel() const { return *subTitleLabel_; }
    pf::ui::Label& dateLabel() const { return *dateLabel_; }
    RBbadgeView& badgeView() const { return *badgeView_; }
    pf::ui::View& doNotDisturbImageView() const { return *doNotDisturbImageView_; }
    double titleCenterY() const { return titleCenterY_; }
    int headerImageUpdates() const { return headerImageUpdates_; }
    const std::optional<std::string>& headerImageUrl() const { return headerImageUrl_; }
    std::function<void(RBSSCell&)> contentChanged;

protected:
    virtual void itemChanged(const std::string& key);

private:
    void _bindKVO();
    void _unbindKVO();
    void _updateUI();
    void _updateUIStyle();
    void _upRunStyle();
    void _updateHeaderImage();
    void changed() {
        if (contentChanged) contentChanged(*this);
    }

    std::shared_ptr<pf::ui::Label> titleLabel_, subTitleLabel_, dateLabel_;
    std::shared_ptr<RBAvatarImageView> avatarImageView_;
    pf::ui::ViewPtr avatarImageBackView_, doNotDisturbImageView_, selectedBackground_;
    std::shared_ptr<RBbadgeView> badgeView_;
    RBCellBottomLine line_;
    Item item_;
    pf::Object::Token token_ = 0;
    std::weak_ptr<pf::ui::TableView> tableView_;
    std::optional<pf::ui::IndexPath> indexPath_;
    std::function<void*(RBSSCell&)> getVc_;
    bool ignorlTopFlag_ = false;
    double titleCenterY_ = kTitleCenterYOffset;
    std::shared_ptr<RBRssCellAdapter> itemAdapter_;
    std::optional<std::string> headerImageUrl_;
    int headerImageUpdates_ = 0;
};

}  // namespace lunvex::ui
