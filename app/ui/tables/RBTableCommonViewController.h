#pragma once
// RBTableCommonViewController: the themed base of table screens. It owns one
// table (made once, on first use) and keeps the rows in dataSource, which the
// reload protocol changes on the main queue: option 0 replaces the rows, 1
// puts the given rows in front, 2 appends, any other leaves them; the table
// then reloads once and the after-block runs. A subclass that touches the rows
// from several queues installs mDataSourceLocker. Main thread only, except
// reloadData and the reload protocol, which move themselves to the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "YWKit/QXUtils/QXLocker.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "foundation/dispatch/Block.h"
#include "foundation/value/Value.h"

namespace lunvex::ui {

using RBTableRows = std::vector<pf::Value>;

class RBTableCommonViewController : public QXBaseContentViewController,
                                    public pf::ui::TableViewDataSource,
                                    public pf::ui::TableViewDelegate,
                                    public pf::ui::ScrollViewDelegate {
public:
    explicit RBTableCommonViewController(pf::ui::TableViewStyle style = pf::ui::TableViewStyle::Plain)
        : defaultTableViewStyle_(style) {}
    ~RBTableCommonViewController() override;
    std::string className() const override { return "RBTableCommonViewController"; }

    std::shared_ptr<pf::ui::TableView> tableView();
    // A table made elsewhere (as from an interface file): kept weakly until
    // the view loads or the footer check runs, which take ownership.
    void setTableView(const std::shared_ptr<pf::ui::TableView>& table) { tableView_ = table; }
    // The style the table is made with; once made, the table's own.
    pf::ui::TableViewStyle defaultTableViewStyle();
    void setDefaultTableViewStyle(pf::ui::TableViewStyle style) { defaultTableViewStyle_ = style; }
    // The table's footer and header, asked with its style when it is made: an
    // empty footer for every style, and for grouped tables a header of the
    // least height (so no gap opens above the first section).
    virtual pf::ui::ViewPtr customTableViewFooterView(pf::ui::TableViewStyle style);
    virtual pf::ui::ViewPtr customTableViewHeaderView(pf::ui::TableViewStyle style);
    void setTableViewFooterView();
    // For a table made elsewhere without a footer: installs the hooks' header
    // and footer with the table's data source and delegate set aside meanwhile.
    void _tableViewFooterViewCheck();
    RBTableRows& dataSource() { return dataSource_; }
    void setDataSource(RBTableRows rows) { dataSource_ = std::move(rows); }
    std::unique_ptr<yw::QXLocker> mDataSourceLocker;
    virtual void dataSourceLocker() {
        if (mDataSourceLocker) mDataSourceLocker->lock();
    }
    virtual void dataSourceUnLocker() {
        if (mDataSourceLocker) mDataSourceLocker->unlock();
    }
    long dataSourceCount();

    void reloadData();
    virtual void inner_reloadData();
    void safeUpdateSourceAndReload(std::optional<RBTableRows> rows, long option, pf::Block before, pf::Block after);
    void safeUpdateSourceAndReload(std::optional<RBTableRows> rows, long option, pf::Block before) {
        safeUpdateSourceAndReload(std::move(rows), option, std::move(before), {});
    }
    void safeUpdateSourceAndReload(std::optional<RBTableRows> rows, long option) {
        safeUpdateSourceAndReload(std::move(rows), option, {}, {});
    }
    void safeUpdateSourceAndReload(std::optional<RBTableRows> rows) { safeUpdateSourceAndReload(std::move(rows), 0, {}, {}); }
    static constexpr double kReloadDelayWithoutView = 0.45;

    long numberOfRows(pf::ui::TableView& table, long section) override;
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;

    // The search: this screen serves the results table too (rows, taps and scrolling).
    void initConfig_SearchResult(RBSearchResultsController& results) override;
    void initConfig_SearchController(RBSearchController& search) override;
    void setThemeIDChanged() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // The main table's scrolling reaches the search (its bar's reveal).
    void scrollViewDidScroll(pf::ui::ScrollView& scrollView) override;

private:
    pf::ui::TableViewStyle defaultTableViewStyle_;
    std::weak_ptr<pf::ui::TableView> tableView_;
    std::shared_ptr<pf::ui::TableView> privateStrongtableView_;
    bool tableViewExist_ = false;
    RBTableRows dataSource_;
};

}  // namespace lunvex::ui
