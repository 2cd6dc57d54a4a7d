#pragma once
// VMCVCModel and VMCollectionViewController: a content screen whose one
// collection is served by a list adapter over list data. The collection is
// made in code on first use (once; a gone one is not made again) with the
// adapter's own layout when it carries one, else the list flow layout, and is
// pinned to the view below contentViewTop. The first appearance reloads the
// list when it has data and refreshes the empty placeholder otherwise. Main
// thread only; blocks hold the controller weakly.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/tables/VMViewControllerModel.h"
#include "app/ui/tables/ZCListAdapter.h"
#include "ui/CollectionView.h"

namespace lunvex::ui {

class VMCVCModel {
public:
    virtual ~VMCVCModel() = default;
    std::weak_ptr<pf::ui::ViewController> vc;
    // Made on first read.
    VMTopBarModel& topView() {
        if (!topView_) topView_ = std::make_unique<VMTopBarModel>();
        return *topView_;
    }
    VMTableVCModelPtr searchTable;
    ZCListAdapterPtr listAdapter;

    // The adapter registers and loads once its controller's view is loaded.
    virtual void viewDidLoad() {
        if (listAdapter) listAdapter->viewDidLoad();
    }
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    void viewNavRightItemAction(const std::shared_ptr<void>& sender) {
        if (topView_ && topView_->navRightItemAction) topView_->navRightItemAction(sender);
    }

private:
    std::unique_ptr<VMTopBarModel> topView_;
};
using VMCVCModelPtr = std::shared_ptr<VMCVCModel>;

class VMCollectionViewController : public QXBaseContentViewController, public ZCListScrollDelegate {
public:
    ~VMCollectionViewController() override;
    std::string className() const override { return "VMCollectionViewController"; }

    // Classes of the models (factories).
    virtual VMCVCModelPtr viewModelClass() const { return std::make_shared<VMCVCModel>(); }
    virtual ZCListAdapterPtr contentListViewModelClass(const std::shared_ptr<pf::ui::CollectionView>& collection) {
        return ZCListAdapter::initWithTableView(nullptr, collection, self());
    }
    virtual VMTableVCModelPtr searchTableViewModelClass() const { return std::make_shared<VMTableVCModel>(); }

    // Hooks.
    virtual void viewDidLoadConfigListAdapterData() {}
    virtual void registerTable(const std::shared_ptr<pf::ui::TableView>& table) { (void)table; }
    // Called whenever the search table's model binds the results table.
    virtual void registerSearchTable(const std::shared_ptr<pf::ui::TableView>& table) { (void)table; }
    // The results table's scroll states (1 drag began … 5 drag ended without motion; edge 0 top, 1 bottom).
    virtual void tableViewScrollFromState(pf::ui::TableView& table, std::int8_t from, std::int8_t to, bool changed, long edge) {
        (void)table, (void)from, (void)to, (void)changed, (void)edge;
    }
    virtual bool useAddContentViewLayout() const { return true; }
    virtual double contentViewTop() const { return 0; }
    virtual std::optional<std::string> customTableCasClass() const { return std::nullopt; }
    virtual std::shared_ptr<pf::ui::CollectionViewLayout> defaultCollectionViewLayout();
    virtual bool contentListViewCustomBackgroundView() const { return true; }
    virtual pf::ui::ViewPtr createTableViewCustomBackgroundView();
    // Bottom mode of the background view when it is the themed one.
    void updateTableBackgroundColor(bool bottom);
    // 0 off, 1 deselect in viewWillAppear, 2 in viewDidAppear.
    virtual long enableAutoDeselectedTableRow() const { return 0; }
    virtual std::optional<std::string> nextPageBackBarButtonItemTitle() const { return std::nullopt; }
    // The empty-list placeholder is refreshed (the first load found no data).
    virtual void updateEmpty() { ++updateEmptyCount_; }
    long updateEmptyCount() const { return updateEmptyCount_; }

    const VMCVCModelPtr& vcModel();
    void setVcModel(VMCVCModelPtr model);
    std::shared_ptr<pf::ui::CollectionView> collectionView();
    bool collectionViewExist() const { return collectionViewExist_; }
    bool isVcViewLoaded() const { return isVcViewLoaded_; }
    void reloadData();
    void autoLoadContentListView();
    std::shared_ptr<pf::ui::ScrollView> emptyScrollView() const override { return collectionView_.lock(); }
    std::shared_ptr<pf::ui::TableView> searchInTableView() const override { return nullptr; }
    const pf::ui::ViewPtr& backgroundView() const { return backgroundView_; }

    // Navigation items from the top bar model.
    void navItemsConfig() override;
    std::optional<std::string> rightNavButtonTitle() const override;
    std::optional<std::string> rightNavButtonImage() const override;
    void rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control* button) override;
    void navBackItemLoadWillDisappear(bool animated);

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

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

protected:
    void addCollectionViewToView(const std::shared_ptr<pf::ui::CollectionView>& collection);
    void viewDidLoadConfigContentView();
    void _autoDeselectedTableViewRow(bool animated);
    std::shared_ptr<VMCollectionViewController> self() {
        return std::static_pointer_cast<VMCollectionViewController>(shared_from_this());
    }

private:
    pf::Rect contentFrame();
    std::mutex collectionMutex_;
    std::weak_ptr<pf::ui::CollectionView> collectionView_;
    std::shared_ptr<pf::ui::CollectionView> privateStrongView_;
    bool collectionViewExist_ = false;
    bool isVcViewLoaded_ = false;
    bool autoLoaded_ = false;
    VMCVCModelPtr vcModel_;
    pf::ui::ViewPtr backgroundView_;
    long updateEmptyCount_ = 0;
};

}  // namespace lunvex::ui
