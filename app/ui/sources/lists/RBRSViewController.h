#pragma once
// RBRSViewController: the Feeds tab, the feeds list on a tab with its search
// bar on. Beside the feeds list's behaviour: the "Account" header row opens
// the accounts list, the context menu's delete entry asks and deletes like
// the delete action, and the header rows offer no row actions. Main thread.
#include <memory>
#include <string>

#include "app/ui/sources/lists/RBSourceListViewController.h"

namespace lunvex::ui {

class RBRssCellAdapter;

class RBRSViewController : public RBSourceListViewController {
public:
    static std::shared_ptr<RBRSViewController> make(Environment environment = {});

    std::string tabBarTitle() const;
    std::string tabBarImage() const { return "rtabbar_feeds"; }
    std::string tabBarSelectedImage() const { return "rtabbar_feedsHL"; }

    bool canAddToSession(pf::ui::IndexPath indexPath) const override;
    bool canViewAndDelete(pf::ui::IndexPath indexPath) const override;
    void gotoAccountListController() override;
    // Gives a row's menu adapter the tab's delete entry.
    void installMenuHandler(RBRssCellAdapter& adapter, pf::ui::IndexPath indexPath);

protected:
    using RBSourceListViewController::RBSourceListViewController;
};

}  // namespace lunvex::ui
