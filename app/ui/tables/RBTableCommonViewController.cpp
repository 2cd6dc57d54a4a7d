#include "app/ui/tables/RBTableCommonViewController.h"

#include "app/ui/tables/VMSearchResultsBinding.h"
#include "corvik/QXDispatch.h"

#include <limits>

namespace lunvex::ui {

RBTableCommonViewController::~RBTableCommonViewController() { privateStrongtableView_.reset(); }

std::shared_ptr<pf::ui::TableView> RBTableCommonViewController::tableView() {
    if (auto table = tableView_.lock()) return table;
    if (tableViewExist_) return nullptr;
    tableViewExist_ = true;
    auto table = std::make_shared<pf::ui::TableView>(pf::Rect{}, defaultTableViewStyle_);
    if (auto footer = customTableViewFooterView(table->style())) {
        footer->setBackgroundColor(pf::graphics::Color::clear());
        table->setTableFooterView(footer);
    }
    if (auto header = customTableViewHeaderView(table->style())) {
        header->setBackgroundColor(pf::graphics::Color::clear());
        table->setTableHeaderView(header);
    }
    auto me = std::static_pointer_cast<RBTableCommonViewController>(shared_from_this());
    table->setDataSource(std::weak_ptr<pf::ui::TableViewDataSource>(me));
    table->setDelegate(std::weak_ptr<pf::ui::TableViewDelegate>(me));
    table->pf::ui::ScrollView::setDelegate(std::weak_ptr<pf::ui::ScrollViewDelegate>(me));
    tableView_ = table;
    privateStrongtableView_ = table;
    if (isViewLoaded()) {
        table->setFrame(view()->bounds());
        view()->addSubview(table);
    }
    return table;
}

pf::ui::TableViewStyle RBTableCommonViewController::defaultTableViewStyle() {
    if (auto table = tableView_.lock(); table && table->style() != defaultTableViewStyle_)
        defaultTableViewStyle_ = table->style();
    return defaultTableViewStyle_;
}

pf::ui::ViewPtr RBTableCommonViewController::customTableViewFooterView(pf::ui::TableViewStyle) {
    return std::make_shared<pf::ui::View>(pf::Rect{});
}

pf::ui::ViewPtr RBTableCommonViewController::customTableViewHeaderView(pf::ui::TableViewStyle style) {
    if (style != pf::ui::TableViewStyle::Grouped) return nullptr;
    return std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 0, std::numeric_limits<double>::min()));
}

void RBTableCommonViewController::setTableViewFooterView() {
    if (auto table = tableView()) table->setTableFooterView(std::make_shared<pf::ui::View>(pf::Rect{}));
}

void RBTableCommonViewController::_tableViewFooterViewCheck() {
    auto table = tableView_.lock();
    if (!table || table->tableFooterView()) return;
    privateStrongtableView_ = table;
    auto header = customTableViewHeaderView(table->style());
    auto footer = customTableViewFooterView(table->style());
    if (!header && !footer) return;
    // Set aside while the bands change, so the table asks nobody midway.
    auto delegate = table->delegate();
    auto dataSource = table->dataSource();
    table->setDelegate({});
    table->setDataSource({});
    if (header) table->setTableHeaderView(header);
    if (footer) table->setTableFooterView(footer);
    table->setDelegate(delegate);
    table->setDataSource(dataSource);
}

void RBTableCommonViewController::loadView() {
    QXBaseContentViewController::loadView();
    _tableViewFooterViewCheck();
}

void RBTableCommonViewController::viewDidLoad() {
    if (auto table = tableView_.lock()) privateStrongtableView_ = table;
    QXBaseContentViewController::viewDidLoad();
    if (auto table = tableView(); table && isViewLoaded() && table != view() && table->superview() != view()) {
        table->removeFromSuperview();
        table->setFrame(view()->bounds());
        view()->addSubview(table);
    }
}

void RBTableCommonViewController::scrollViewDidScroll(pf::ui::ScrollView& scrollView) {
    if (&scrollView == static_cast<pf::ui::ScrollView*>(tableView_.lock().get())) pv_search_scrollViewDidScroll(scrollView);
}

void RBTableCommonViewController::viewWillAppear(bool animated) {
    QXBaseContentViewController::viewWillAppear(animated);
    vmSearchWillAppear(*this, *this);
}

void RBTableCommonViewController::initConfig_SearchResult(RBSearchResultsController& results) {
    auto table = results.tableView();
    auto me = std::static_pointer_cast<RBTableCommonViewController>(shared_from_this());
    table->setDataSource(std::weak_ptr<pf::ui::TableViewDataSource>(me));
    table->setDelegate(std::weak_ptr<pf::ui::TableViewDelegate>(me));
    table->pf::ui::ScrollView::setDelegate(std::weak_ptr<pf::ui::ScrollViewDelegate>(me));
}

void RBTableCommonViewController::initConfig_SearchController(RBSearchController& search) {
    search.updateBackground(*this);
}

void RBTableCommonViewController::setThemeIDChanged() {
    QXBaseContentViewController::setThemeIDChanged();
    vmSearchThemeChanged(*this, *this);
}

void RBTableCommonViewController::viewDidLayoutSubviews() {
    QXBaseContentViewController::viewDidLayoutSubviews();
    if (auto table = tableView_.lock(); table && isViewLoaded()) table->setFrame(view()->bounds());
}

long RBTableCommonViewController::dataSourceCount() {
    dataSourceLocker();
    long n = long(dataSource_.size());
    dataSourceUnLocker();
    return n;
}

void RBTableCommonViewController::reloadData() {
    std::weak_ptr<pf::Object> weak = shared_from_this();
    corvik::QXDispatch::ASYN_Main([weak] {
        if (auto controller = std::static_pointer_cast<RBTableCommonViewController>(weak.lock())) controller->inner_reloadData();
    });
}

void RBTableCommonViewController::inner_reloadData() {
    if (auto table = tableView_.lock()) table->reloadData();
}

void RBTableCommonViewController::safeUpdateSourceAndReload(std::optional<RBTableRows> rows, long option,
                                                            pf::Block before, pf::Block after) {
    std::weak_ptr<pf::Object> weak = shared_from_this();
    corvik::QXDispatch::ASYN_Main([weak, rows = std::move(rows), option, before = std::move(before),
                                   after = std::move(after)]() mutable {
        if (before) before();
        auto controller = std::static_pointer_cast<RBTableCommonViewController>(weak.lock());
        if (controller) {
            controller->view()->setUserInteractionEnabled(false);
            controller->dataSourceLocker();
            auto& current = controller->dataSource_;
            switch (option) {
                case 0:
                    current = rows ? std::move(*rows) : RBTableRows{};
                    break;
                case 1:
                    if (rows && !rows->empty()) {
                        RBTableRows joined = std::move(*rows);
                        joined.insert(joined.end(), current.begin(), current.end());
                        current = std::move(joined);
                    }
                    break;
                case 2:
                    if (rows) current.insert(current.end(), rows->begin(), rows->end());
                    break;
                default: break;
            }
            controller->dataSourceUnLocker();
            if (controller->isViewLoaded()) {
                controller->inner_reloadData();
                controller->view()->setUserInteractionEnabled(true);
                if (after) after();
                return;
            }
        }
        // No controller (or no view): the rest runs later; a pending after-block still runs.
        corvik::QXDispatch::ASYN_After(kReloadDelayWithoutView, [weak, after = std::move(after)] {
            if (auto later = std::static_pointer_cast<RBTableCommonViewController>(weak.lock())) {
                later->inner_reloadData();
                later->view()->setUserInteractionEnabled(true);
            }
            if (after) after();
        });
    });
}

long RBTableCommonViewController::numberOfRows(pf::ui::TableView&, long) { return long(dataSource_.size()); }

pf::ui::TableViewCellPtr RBTableCommonViewController::cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell("UITableViewCell", indexPath);
    return cell ? cell : std::make_shared<pf::ui::TableViewCell>();
}

}  // namespace lunvex::ui
