#pragma once
// RBSettingViewController: the feed reader's settings screen, generated from
// its section and row models. Every switch writes its option through the
// Settings store's setter, which saves the archive before it returns.
// "RBSettings" names the factory the router asks for. Main thread.
#include <memory>

#include "app/ui/settings/QXSetTableViewController.h"

namespace lunvex::ui {

class RBSettingViewController : public QXSetTableViewController {
public:
    std::string className() const override { return "RBSettingViewController"; }
    static constexpr const char* kStoryboardName = "RBSettings";
    static std::shared_ptr<RBSettingViewController> NewViewController();
    // The screen's sections, read from the current settings.
    static std::vector<settings::BSSettingSectionDataPtr> BuildSections();

protected:
    void loadDataSource() override;
};

}  // namespace lunvex::ui
