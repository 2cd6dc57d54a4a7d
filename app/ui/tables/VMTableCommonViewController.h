#pragma once
// VMTableCommonViewController: a content screen whose one table is described
// by the table model. It makes the table in code on first use (once; a gone
// table is not made again), places it to fill its view below tableViewTop,
// binds the screen model's table model to it and loads it on the first
// appearance. Main thread only.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/tables/VMViewControllerModel.h"

namespace lunvex::ui {

class VMTableCommonViewController : public QXBaseContentViewController, public VMActivityIndicating {
public:
    explicit VMTableCommonViewController(pf::ui::TableViewStyle style = pf::ui::TableViewStyle::Plain)
        : defaultTableViewStyle_(style) {}
    ~VMTableCommonViewController() override;
    std::string className() const override { return "VMTableCommonViewController"; }

    // Classes of the models (factories).
    virtual VMViewControllerModelPtr viewModelClass() const { return std::make_shared<VMViewControllerModel>(); }
    virtual VMTableVCModelPtr tableViewModelClass() const { return std::make_shared<VMTableVCModel>(); }
    virtual VMTableVCModelPtr searchTableViewModelClass() const { return std::make_shared<VMTableVCModel>(); }

    const VMViewControllerModelPtr& vcModel();
    void setVcModel(VMViewControllerModelPtr model);
    std::shared_ptr<pf::ui::TableView> tableView();
    pf::ui::TableViewStyle defaultTableViewStyle() const { return defaultTableViewStyle_; }
    void reloadData();
    virtual void autoLoadTableView();

    double tableViewTop = 0;
    long enableAutoDeselectedTableRow = 1;
    virtual void registerTable(const std::shared_ptr<pf::ui::TableView>& table) { (void)table; }
    // Called whenever the search table's model binds the results table.
    virtual void registerSearchTable(const std::shared_ptr<pf::ui::TableView>& table) { (void)table; }
    // The table's scroll states (1 drag began … 5 drag ended without motion; edge 0 top, 1 bottom).
    virtual void tableViewScrollFromState(pf::ui::TableView& table, std::int8_t from, std::int8_t to, bool changed, long edge) {
        (void)table, (void)from, (void)to, (void)changed, (void)edge;
    }

    // The header filler of a new table: for the grouped style a band of the
    // smallest positive height (no gap above the first section), else none.
    virtual pf::ui::ViewPtr customTableViewHeaderView(pf::ui::TableViewStyle style);
    static constexpr double kHiddenBandHeight = 2.2250738585072014e-308;
    virtual bool tableViewCustomBackgroundView() const { return true; }
    virtual pf::ui::ViewPtr createTableViewCustomBackgroundView();
    // Bottom mode of the background view when it is the themed one.
    void updateTableBackgroundColor(bool bottom);
    virtual std::optional<std::string> nextPageBackBarButtonItemTitle() const { return std::nullopt; }
    virtual void navBackItemLoadWillDisappear(bool animated);
    std::shared_ptr<pf::ui::ScrollView> emptyScrollView() const override { return tableView_.lock(); }
    std::shared_ptr<pf::ui::TableView> searchInTableView() const override { return tableView_.lock(); }

    // Navigation items from the top bar model.
    void navItemsConfig() override;
    std::optional<std::string> rightNavButtonTitle() const override;
    std::optional<std::string> rightNavButtonImage() const override;
    void rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control* button) override;
    // The search: its results table is served by the search table model.
    void initConfig_SearchResult(RBSearchResultsController& results) override;
    void initConfig_SearchController(RBSearchController& search) override;
    void setConfig_SearchController(RBSearchController& search) override;
    void RB_didDismissSearchController(RBSearchController& search) override;
    bool canActiveSearchController() override;
    void setThemeIDChanged() override;

    void qxViewDidLoadConfig() override;
    void handleMemoryWarning(bool topVisible) override;
    void handleMemoryWarningReset() override;

    void startQxActivityIndicatorView(bool start) override;
    bool isActivityIndicatorShown() const { return indicatorShown_; }
    // The empty-list placeholder was refreshed (the first load found no row).
    long updateEmptyCount() const { return updateEmptyCount_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

protected:
    void addTableViewToView(const pf::ui::ViewPtr& view);
    void viewDidLoadConfigContentView();
    virtual void _autoDeselectedTableViewRow(bool animated);

private:
    std::shared_ptr<VMTableCommonViewController> self() {
        return std::static_pointer_cast<VMTableCommonViewController>(shared_from_this());
    }
    VMTableVCModel::RegisterView registerBlock();
    std::mutex tableMutex_;
    std::weak_ptr<pf::ui::TableView> tableView_;
    std::shared_ptr<pf::ui::TableView> privateStrongtableView_;
    bool tableViewExist_ = false;
    pf::ui::TableViewStyle defaultTableViewStyle_;
    VMViewControllerModelPtr vcModel_;
    bool indicatorShown_ = false;
    long updateEmptyCount_ = 0;
    bool autoLoaded_ = false;
};

}  // namespace lunvex::ui
