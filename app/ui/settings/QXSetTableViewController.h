#pragma once
// QXSetTableViewController: shows a settings screen model. One cell per row,
// chosen by the row type; heights from the cell classes; check-mark
// selection, switch answers and the model's command channel. The blocks it
// hands out hold the controller weakly. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "app/settings/screens/BSSettingVCModel.h"
#include "app/ui/tables/RBSwipeActions.h"
#include "app/ui/tables/RBTableCommonViewController.h"
#include "ui/AlertController.h"

namespace lunvex::ui {

class QXSettingBaseCell;
using settings::BSSettingSectionData;
using settings::BSSettingSectionDataPtr;
using settings::BSSettingVCModel;
using settings::BSSettingVCModelPtr;

class QXSetTableViewController : public RBTableCommonViewController {
public:
    std::string className() const override { return "QXSetTableViewController"; }
    static std::shared_ptr<QXSetTableViewController> ViewControllerForVCModel(const BSSettingVCModelPtr& model);

    bool enableFirstSectionHeader = true;
    bool enableLastSectionFooter = false;
    const BSSettingVCModelPtr& vcModel() const { return vcModel_; }
    void setVcModel(const BSSettingVCModelPtr& model);

    // The smallest positive height: a band that must not show.
    static constexpr double kHiddenBandHeight = 2.2250738585072014e-308;
    // Cell class of a row type ("" when the type has none).
    static std::string CellClassForType(const std::string& type);
    // Position of row r among n: 2 only, 0 first, 1 last, 3 between.
    static long PositionCode(long row, long count);
    // Registers every settings cell class under its name.
    static void RegisterCells(pf::ui::TableView& table);

    BSSettingSectionDataPtr sectionAt(long section);
    settings::BSSettingDataPtr rowAt(pf::ui::IndexPath path);
    // The switch answer: the new state, or its opposite when the row refuses it.
    pf::Value switchAnswer(settings::BSSettingData& row, bool newState);

    // The page of a "logfile" row: the text HTML-escaped, lines as breaks.
    static std::string LogPageHTML(const std::string& text);
    // Opens a page inside the application. The site page controller has not
    // landed, so the base reports it as not available.
    virtual void openControllerForURL(const std::string& url, const std::string& title);
    // Opens a page in the application's browser; the browser shell has not
    // landed, so the base reports it as not available.
    virtual void routerInBrowserURL(const std::string& url);
    // Keyboard focus: YES gives it to the first visible editable row, NO takes
    // it from the first one that gives it up.
    void tableViewShouldShowKeyboard(bool show);
    // The sheet the last row selection raised (null when none).
    const std::shared_ptr<pf::ui::AlertController>& lastSheet() const { return lastSheet_; }
    // The model's right button: its title, and its action block on a tap.
    std::optional<std::string> rightNavButtonTitle() const override;
    void rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control* button) override;
    // The row's swipe actions on a side (1 leading, 2 trailing) from its
    // swipeConfig; an action's result 1 removes the row.
    std::vector<std::shared_ptr<RBContextualAction>> swipeActions(pf::ui::IndexPath indexPath, long side);
    // Enables or disables every right navigation button together.
    void updateRightNavButtonEnable(bool enable);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    long numberOfSections(pf::ui::TableView& table) override;
    long numberOfRows(pf::ui::TableView& table, long section) override;
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    std::string titleForHeader(pf::ui::TableView& table, long section) override;
    double heightForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    double heightForHeader(pf::ui::TableView& table, long section) override;
    double heightForFooter(pf::ui::TableView& table, long section) override;
    void didSelectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    void willDisplayCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) override;
    void didEndDisplayingCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) override;

protected:
    virtual void loadDataSource() {}

private:
    std::optional<pf::Value> handleCommand(long command, const pf::Dictionary& info);
    void selectDetailRow(QXSettingBaseCell* cell, settings::BSSettingData& row, BSSettingSectionData& section);
    void copyText(const std::string& text);
    void runExtraAction(QXSettingBaseCell* cell, settings::BSSettingData& row, long index);
    void selectRow(QXSettingBaseCell* cell, BSSettingSectionData& section, pf::ui::IndexPath path);
    BSSettingVCModelPtr vcModel_;
    std::shared_ptr<pf::ui::AlertController> lastSheet_;
};

}  // namespace lunvex::ui
