#pragma once
// SettingViewController: the browser's settings screen. Every row edits one
// option through the Settings store's setter; choosers (theme, quick slider,
// user agent, refresh interval) and the small sub-screens (downloads,
// protocol handlers, about) are built fresh on each tap and pushed on this
// screen's navigation controller. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/settings/QXSetTableViewController.h"

namespace lunvex {
class Settings;
}

namespace lunvex::ui {

class SettingViewController : public QXSetTableViewController {
public:
    std::string className() const override { return "SettingViewController"; }
    static constexpr const char* kStoryboardName = "Settings";
    static std::shared_ptr<SettingViewController> NewViewController();

    // The screen's sections, read from the current settings.
    std::vector<settings::BSSettingSectionDataPtr> BuildSections();
    // The next version for the test invitation: 1.2.3 → 1.2.4, 1.2.9 → 1.3.0, 1.19.9 → 2.0.0.
    static std::string NextVersionNumber(const std::string& shortVersion);

    // Sub-screens; each answers the screen it pushed (null without navigation).
    std::shared_ptr<QXSetTableViewController> gotoSetTheme(const std::string& name, settings::BSSettingDataPtr item);
    std::shared_ptr<QXSetTableViewController> gotoSetSlide(const std::string& name, settings::BSSettingDataPtr item);
    std::shared_ptr<QXSetTableViewController> gotoSetUA(const std::string& name, settings::BSSettingDataPtr item);
    std::shared_ptr<QXSetTableViewController> gotoSetFetch(const std::string& name, settings::BSSettingDataPtr item);
    std::shared_ptr<QXSetTableViewController> downloadSet(const std::string& name);
    std::shared_ptr<QXSetTableViewController> gotoHandleOtherAppLinker(const std::string& name);
    std::shared_ptr<QXSetTableViewController> aboutUs(const std::string& name);
    void cleanData();
    std::shared_ptr<QXSetTableViewController> getCommonViewController();

    bool simpleModal = false;
    bool autoPrefersLargeTitle() const override { return true; }
    void viewDidLoad() override;

protected:
    void loadDataSource() override;
    // A switch on one option: writes a number's boolean with the setter and accepts.
    using OptionGetter = bool (*)(const Settings&);
    using OptionSetter = void (*)(Settings&, bool);
    static settings::BSSettingDataPtr OptionSwitch(const std::string& title, OptionGetter get, OptionSetter set);
    // The six switches of the reading-mode section, in order.
    static std::vector<settings::BSSettingDataPtr> ReadModeSwitches();
    // A detail row whose tap runs open with this screen, while the screen exists.
    settings::BSSettingDataPtr detailRow(const std::string& title, pf::Value value,
                                         std::function<void(SettingViewController&, settings::BSSettingData&)> open);
    std::shared_ptr<QXSetTableViewController> push(const std::string& title,
                                                   std::vector<settings::BSSettingSectionDataPtr> sections);
    std::shared_ptr<QXSetTableViewController> chooser(const std::string& title, const std::string& header,
                                                      const std::vector<std::string>& names, long current,
                                                      const char* key, std::function<void(long)> choose);
};

}  // namespace lunvex::ui
