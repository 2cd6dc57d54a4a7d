#include "app/ui/tables/VMTableCommonViewController.h"

#include "YWKit/UI/Category/UIScrollView+EX.h"
#include "app/ui/framework/controllers/QXMemoryOptimization.h"
#include "app/ui/tables/RBTViewBGView.h"
#include "app/ui/tables/VMSearchResultsBinding.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

VMTableCommonViewController::~VMTableCommonViewController() {
    if (privateStrongtableView_) {
        privateStrongtableView_->setDelegate(std::weak_ptr<pf::ui::TableViewDelegate>());
        privateStrongtableView_->setDataSource(std::weak_ptr<pf::ui::TableViewDataSource>());
    }
    privateStrongtableView_.reset();
}

const VMViewControllerModelPtr& VMTableCommonViewController::vcModel() {
    if (!vcModel_) {
        vcModel_ = viewModelClass();
        vcModel_->vc = self();
        vcModel_->topView().title = title();
    }
    return vcModel_;
}

VMTableVCModel::RegisterView VMTableCommonViewController::registerBlock() {
    std::weak_ptr<VMTableCommonViewController> weak = self();
    return [weak](const std::shared_ptr<pf::ui::TableView>& table) {
        if (auto controller = weak.lock()) controller->registerTable(table);
    };
}

void VMTableCommonViewController::setVcModel(VMViewControllerModelPtr model) {
    if (model == vcModel_) return;
    vcModel_ = std::move(model);
    auto table = tableView_.lock();
    if (vcModel_ && table && vcModel_->vmTable) vcModel_->vmTable->updateVc(self(), table, registerBlock());
}

std::shared_ptr<pf::ui::TableView> VMTableCommonViewController::tableView() {
    std::shared_ptr<pf::ui::TableView> table;
    {
        std::lock_guard lock(tableMutex_);
        if (auto existing = tableView_.lock()) return existing;
        if (tableViewExist_) return nullptr;
        tableViewExist_ = true;
        table = std::make_shared<pf::ui::TableView>(pf::Rect{}, defaultTableViewStyle_);
        if (auto header = customTableViewHeaderView(defaultTableViewStyle_)) {
            header->setBackgroundColor(pf::graphics::Color::clear());
            table->setTableHeaderView(header);
        }
        tableView_ = table;
        privateStrongtableView_ = table;
    }
    if (isViewLoaded()) addTableViewToView(view());
    return table;
}

void VMTableCommonViewController::addTableViewToView(const pf::ui::ViewPtr& root) {
    auto table = tableView_.lock();
    // A table that is the root view itself stays as it is.
    if (!table || !root || table == root || table->superview() == root) return;
    table->removeFromSuperview();
    auto bounds = root->bounds();
    table->setFrame({{0, tableViewTop}, {bounds.size.width, std::max(0.0, bounds.size.height - tableViewTop)}});
    root->addSubview(table);
}

void VMTableCommonViewController::viewDidLayoutSubviews() {
    QXBaseContentViewController::viewDidLayoutSubviews();
    // The table follows the view's size (pinned to its edges).
    auto table = tableView_.lock();
    if (!table || !isViewLoaded() || table == view()) return;
    auto bounds = view()->bounds();
    pf::Rect frame{{0, tableViewTop}, {bounds.size.width, std::max(0.0, bounds.size.height - tableViewTop)}};
    if (!(table->frame() == frame)) table->setFrame(frame);
}

void VMTableCommonViewController::viewDidLoadConfigContentView() {
    auto table = tableView();
    addTableViewToView(view());
    if (table) table->addStyleClass("bgTView");
    auto& model = vcModel();
    if (model->vmTable) {
        model->vmTable->updateVc(self(), table, registerBlock());
    } else {
        auto tableModel = tableViewModelClass();
        tableModel->setBetoVc(self());
        tableModel->updateVc(self(), table, registerBlock());
        model->vmTable = tableModel;
    }
    if (table) {
        std::weak_ptr<VMTableCommonViewController> weak = self();
        yw::setStateChangedBlock(*table, [weak](pf::ui::ScrollView& scrollView, std::int8_t from, std::int8_t to,
                                                bool changed, long edge) {
            auto controller = weak.lock();
            auto* table = dynamic_cast<pf::ui::TableView*>(&scrollView);
            if (controller && table) controller->tableViewScrollFromState(*table, from, to, changed, edge);
        });
    }
}

void VMTableCommonViewController::reloadData() {
    auto& model = vcModel();
    if (model->vmTable) model->vmTable->data()->reloadData();
}

void VMTableCommonViewController::autoLoadTableView() {
    auto& model = vcModel();
    if (model->vmTable && model->vmTable->data()->hasRow()) {
        reloadData();
    } else {
        ++updateEmptyCount_;
    }
}

pf::ui::ViewPtr VMTableCommonViewController::customTableViewHeaderView(pf::ui::TableViewStyle style) {
    if (style != pf::ui::TableViewStyle::Grouped) return nullptr;
    return std::make_shared<pf::ui::View>(pf::Rect{{0, 0}, {0, kHiddenBandHeight}});
}

pf::ui::ViewPtr VMTableCommonViewController::createTableViewCustomBackgroundView() {
    auto background = std::make_shared<RBTViewBGView>(view()->bounds());
    background->addStyleClass("tbbgView");
    return background;
}

void VMTableCommonViewController::updateTableBackgroundColor(bool bottom) {
    auto table = tableView_.lock();
    if (auto background = table ? std::dynamic_pointer_cast<RBTViewBGView>(table->backgroundView()) : nullptr)
        background->setBottomModel(bottom);
}

void VMTableCommonViewController::qxViewDidLoadConfig() {
    QXBaseContentViewController::qxViewDidLoadConfig();
    if (!tableViewCustomBackgroundView()) return;
    if (auto table = tableView()) table->setBackgroundView(createTableViewCustomBackgroundView());
}

void VMTableCommonViewController::navBackItemLoadWillDisappear(bool) {
    navigationItem().backBarButtonItem =
        std::make_shared<pf::ui::BarButtonItem>(nextPageBackBarButtonItemTitle().value_or(std::string()));
}

void VMTableCommonViewController::navItemsConfig() {
    QXBaseContentViewController::navItemsConfig();
    navigationItem().title = vcModel()->topView().title;
}

std::optional<std::string> VMTableCommonViewController::rightNavButtonTitle() const {
    if (!vcModel_ || vcModel_->topView().navRightItemTitle.empty()) return std::nullopt;
    return vcModel_->topView().navRightItemTitle;
}

std::optional<std::string> VMTableCommonViewController::rightNavButtonImage() const {
    if (!vcModel_ || vcModel_->topView().navRightItemImage.empty()) return std::nullopt;
    return vcModel_->topView().navRightItemImage;
}

void VMTableCommonViewController::rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control* button) {
    std::shared_ptr<void> sender;
    if (button) sender = button->weak_from_this().lock();
    if (!sender && item) sender = item->weak_from_this().lock();
    vcModel()->viewNavRightItemAction(sender);
}

void VMTableCommonViewController::initConfig_SearchResult(RBSearchResultsController& results) {
    vmBindSearchResults(*this, vcModel()->searchTable, results);
}

void VMTableCommonViewController::initConfig_SearchController(RBSearchController& search) {
    search.updateBackground(*this);
}

void VMTableCommonViewController::setConfig_SearchController(RBSearchController& search) {
    // The bar follows the navigation bar, which is never translucent here.
    if (navigationController()) search.searchBarTranslucent = false;
}

void VMTableCommonViewController::RB_didDismissSearchController(RBSearchController& search) {
    QXBaseContentViewController::RB_didDismissSearchController(search);
    if (vcModel_ && vcModel_->searchTable) vcModel_->searchTable->releaseBetoVc();
}

bool VMTableCommonViewController::canActiveSearchController() {
    return QXBaseContentViewController::canActiveSearchController() && isVisible();
}

void VMTableCommonViewController::setThemeIDChanged() {
    QXBaseContentViewController::setThemeIDChanged();
    vmSearchThemeChanged(*this, *this);
}

namespace vm_table_common_detail {

std::vector<std::shared_ptr<pf::ui::TableView>> memoryTables(const VMTableCommonViewController& screen,
                                                             const std::shared_ptr<pf::ui::TableView>& table) {
    auto tables = vmActiveSearchTables(screen);
    if (table) tables.insert(tables.begin(), table);
    return tables;
}

}  // namespace vm_table_common_detail

void VMTableCommonViewController::handleMemoryWarning(bool topVisible) {
    QXBaseContentViewController::handleMemoryWarning(topVisible);
    auto tables = vm_table_common_detail::memoryTables(*this, tableView_.lock());
    if (!tables.empty()) handleMemoryOptimizationTables(tables, topVisible);
}

void VMTableCommonViewController::handleMemoryWarningReset() {
    QXBaseContentViewController::handleMemoryWarningReset();
    auto tables = vm_table_common_detail::memoryTables(*this, tableView_.lock());
    if (!tables.empty()) handleMemoryOptimizationResetTables(tables);
}

void VMTableCommonViewController::startQxActivityIndicatorView(bool start) {
    std::weak_ptr<VMTableCommonViewController> weak = self();
    corvik::QXDispatch::ASYN_Main([weak, start] {
        if (auto controller = weak.lock()) controller->indicatorShown_ = start;
    });
}

void VMTableCommonViewController::_autoDeselectedTableViewRow(bool animated) {
    if (showCount() <= 0 || enableAutoDeselectedTableRow <= 0) return;
    auto table = tableView_.lock();
    if (!table || table->allowsMultipleSelection) return;
    for (const auto& indexPath : table->indexPathsForSelectedRows()) table->deselectRow(indexPath, animated);
}

void VMTableCommonViewController::viewDidLoad() {
    QXBaseContentViewController::viewDidLoad();
    viewDidLoadConfigContentView();
    vcModel()->viewDidLoad();
}

void VMTableCommonViewController::viewWillAppear(bool animated) {
    bool first = firstShow();
    QXBaseContentViewController::viewWillAppear(animated);
    vcModel()->viewWillAppear(animated);
    if (animated && first && !autoLoaded_) {
        autoLoaded_ = true;
        autoLoadTableView();
    }
    if (enableAutoDeselectedTableRow == 1) _autoDeselectedTableViewRow(animated);
    vmSearchWillAppear(*this, *this);
}

void VMTableCommonViewController::viewDidAppear(bool animated) {
    QXBaseContentViewController::viewDidAppear(animated);
    vcModel()->viewDidAppear(animated);
    if (!animated && showCount() == 1 && !autoLoaded_) {
        autoLoaded_ = true;
        autoLoadTableView();
    }
    if (enableAutoDeselectedTableRow == 2) _autoDeselectedTableViewRow(animated);
}

void VMTableCommonViewController::viewWillDisappear(bool animated) {
    QXBaseContentViewController::viewWillDisappear(animated);
    navBackItemLoadWillDisappear(animated);
    vcModel()->viewWillDisappear(animated);
}

void VMTableCommonViewController::viewDidDisappear(bool animated) {
    QXBaseContentViewController::viewDidDisappear(animated);
    vcModel()->viewDidDisappear(animated);
}

}  // namespace lunvex::ui
