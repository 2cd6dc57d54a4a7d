#include "app/ui/tables/VMCollectionViewController.h"

#include "app/ui/framework/controllers/QXMemoryOptimization.h"
#include "app/ui/tables/RBTViewBGView.h"
#include "app/ui/tables/VMSearchResultsBinding.h"
#include "app/ui/tables/ZCListFlowLayout.h"

namespace lunvex::ui {

VMCollectionViewController::~VMCollectionViewController() {
    if (privateStrongView_) {
        privateStrongView_->setDataSource(std::weak_ptr<pf::ui::CollectionViewDataSource>());
        privateStrongView_->setDelegate(std::weak_ptr<pf::ui::CollectionViewDelegate>());
    }
    privateStrongView_.reset();
}

const VMCVCModelPtr& VMCollectionViewController::vcModel() {
    if (!vcModel_) {
        vcModel_ = viewModelClass();
        vcModel_->vc = self();
        vcModel_->topView().title = title();
    }
    return vcModel_;
}

std::shared_ptr<pf::ui::CollectionViewLayout> VMCollectionViewController::defaultCollectionViewLayout() {
    if (vcModel_ && vcModel_->listAdapter && vcModel_->listAdapter->collectionViewLayout) {
        return vcModel_->listAdapter->collectionViewLayout;
    }
    return std::make_shared<ZCListFlowLayout>();
}

std::shared_ptr<pf::ui::CollectionView> VMCollectionViewController::collectionView() {
    std::shared_ptr<pf::ui::CollectionView> collection;
    {
        std::lock_guard lock(collectionMutex_);
        if (auto existing = collectionView_.lock()) return existing;
        if (collectionViewExist_) return nullptr;
        collectionViewExist_ = true;
        collection = std::make_shared<pf::ui::CollectionView>(pf::Rect{}, defaultCollectionViewLayout());
        collectionView_ = collection;
        privateStrongView_ = collection;
    }
    if (vcModel_ && vcModel_->listAdapter) vcModel_->listAdapter->bindCollectionView(collection);
    if (isViewLoaded()) addCollectionViewToView(collection);
    return collection;
}

pf::Rect VMCollectionViewController::contentFrame() {
    const auto bounds = view()->bounds();
    const double top = contentViewTop();
    return {{0, top}, {bounds.size.width, std::max(0.0, bounds.size.height - top)}};
}

void VMCollectionViewController::addCollectionViewToView(const std::shared_ptr<pf::ui::CollectionView>& collection) {
    auto root = view();
    if (!collection || !root || collection->superview() == root) return;
    collection->removeFromSuperview();
    // Pinned or resized with the view alike: viewDidLayoutSubviews keeps the frame.
    collection->setFrame(contentFrame());
    root->addSubview(collection);
}

void VMCollectionViewController::viewDidLayoutSubviews() {
    QXBaseContentViewController::viewDidLayoutSubviews();
    if (!isViewLoaded()) return;
    if (backgroundView_) backgroundView_->setFrame(view()->bounds());
    auto collection = collectionView_.lock();
    if (!collection) return;
    const auto frame = contentFrame();
    if (!(collection->frame() == frame)) collection->setFrame(frame);
}

void VMCollectionViewController::viewDidLoadConfigContentView() {
    auto collection = collectionView();
    addCollectionViewToView(collection);
    if (collection) collection->addStyleClass(customTableCasClass().value_or("bgCView"));
    auto& model = vcModel();
    if (!model->listAdapter) model->listAdapter = contentListViewModelClass(collection);
    if (model->vc.lock() != shared_from_this()) model->vc = self();
}

void VMCollectionViewController::setVcModel(VMCVCModelPtr model) {
    if (model == vcModel_) return;
    vcModel_ = std::move(model);
    auto collection = collectionView_.lock();
    if (!vcModel_ || !collection) return;
    if (isVcViewLoaded_ && !vcModel_->listAdapter) vcModel_->listAdapter = contentListViewModelClass(collection);
    if (auto adapter = vcModel_->listAdapter) {
        if (adapter->collectionView() != collection) adapter->setCollectionView(collection);
        if (adapter->controller.lock() != shared_from_this()) adapter->controller = self();
    }
    if (vcModel_->vc.lock() != shared_from_this()) vcModel_->vc = self();
    if (isVcViewLoaded_) {
        viewDidLoadConfigListAdapterData();
        vcModel_->viewDidLoad();
    }
}

void VMCollectionViewController::reloadData() {
    if (auto& adapter = vcModel()->listAdapter) adapter->reloadData();
}

void VMCollectionViewController::autoLoadContentListView() {
    auto& adapter = vcModel()->listAdapter;
    if (adapter && adapter->data() && adapter->data()->hasData()) {
        reloadData();
    } else {
        updateEmpty();
    }
}

void VMCollectionViewController::_autoDeselectedTableViewRow(bool animated) {
    (void)animated;
    if (showCount() <= 0 || enableAutoDeselectedTableRow() <= 0) return;
    auto collection = collectionView_.lock();
    if (!collection) return;
    for (const auto& indexPath : collection->indexPathsForVisibleItems()) {
        if (auto cell = collection->cellForItem(indexPath); cell && cell->isSelected()) cell->setSelected(false);
    }
}

pf::ui::ViewPtr VMCollectionViewController::createTableViewCustomBackgroundView() {
    auto background = std::make_shared<RBTViewBGView>(view()->bounds());
    background->addStyleClass("tbbgView");
    return background;
}

void VMCollectionViewController::updateTableBackgroundColor(bool bottom) {
    if (auto background = std::dynamic_pointer_cast<RBTViewBGView>(backgroundView_)) background->setBottomModel(bottom);
}

void VMCollectionViewController::qxViewDidLoadConfig() {
    QXBaseContentViewController::qxViewDidLoadConfig();
    if (!contentListViewCustomBackgroundView()) return;
    // The collection has no background slot: the view lies behind it in the root.
    backgroundView_ = createTableViewCustomBackgroundView();
    if (backgroundView_) view()->insertSubview(backgroundView_, 0);
}

void VMCollectionViewController::navItemsConfig() {
    QXBaseContentViewController::navItemsConfig();
    navigationItem().title = vcModel()->topView().title;
}

std::optional<std::string> VMCollectionViewController::rightNavButtonTitle() const {
    if (!vcModel_ || vcModel_->topView().navRightItemTitle.empty()) return std::nullopt;
    return vcModel_->topView().navRightItemTitle;
}

std::optional<std::string> VMCollectionViewController::rightNavButtonImage() const {
    if (!vcModel_ || vcModel_->topView().navRightItemImage.empty()) return std::nullopt;
    return vcModel_->topView().navRightItemImage;
}

void VMCollectionViewController::rightNavButtonAction(pf::ui::BarButtonItem* item, pf::ui::Control* button) {
    std::shared_ptr<void> sender;
    if (button) sender = button->weak_from_this().lock();
    if (!sender && item) sender = item->weak_from_this().lock();
    vcModel()->viewNavRightItemAction(sender);
}

void VMCollectionViewController::navBackItemLoadWillDisappear(bool) {
    navigationItem().backBarButtonItem =
        std::make_shared<pf::ui::BarButtonItem>(nextPageBackBarButtonItemTitle().value_or(std::string()));
}

void VMCollectionViewController::initConfig_SearchResult(RBSearchResultsController& results) {
    vmBindSearchResults(*this, vcModel()->searchTable, results);
}

void VMCollectionViewController::initConfig_SearchController(RBSearchController& search) {
    search.updateBackground(*this);
}

void VMCollectionViewController::setConfig_SearchController(RBSearchController& search) {
    // The bar follows the navigation bar, which is never translucent here.
    if (navigationController()) search.searchBarTranslucent = false;
}

void VMCollectionViewController::RB_didDismissSearchController(RBSearchController& search) {
    QXBaseContentViewController::RB_didDismissSearchController(search);
    if (vcModel_ && vcModel_->searchTable) vcModel_->searchTable->releaseBetoVc();
}

bool VMCollectionViewController::canActiveSearchController() {
    return QXBaseContentViewController::canActiveSearchController() && isVisible();
}

void VMCollectionViewController::setThemeIDChanged() {
    QXBaseContentViewController::setThemeIDChanged();
    vmSearchThemeChanged(*this, *this);
}

void VMCollectionViewController::handleMemoryWarning(bool topVisible) {
    QXBaseContentViewController::handleMemoryWarning(topVisible);
    if (auto collection = collectionView_.lock()) handleMemoryOptimizationCollectionViews({collection}, topVisible);
    handleMemoryOptimizationTables(vmActiveSearchTables(*this), topVisible);
}

void VMCollectionViewController::handleMemoryWarningReset() {
    QXBaseContentViewController::handleMemoryWarningReset();
    if (auto collection = collectionView_.lock()) handleMemoryOptimizationResetCollectionViews({collection});
    handleMemoryOptimizationResetTables(vmActiveSearchTables(*this));
}

void VMCollectionViewController::viewDidLoad() {
    if (auto weak = collectionView_.lock(); weak != privateStrongView_) privateStrongView_ = weak;
    QXBaseContentViewController::viewDidLoad();
    viewDidLoadConfigContentView();
    viewDidLoadConfigListAdapterData();
    vcModel()->viewDidLoad();
    isVcViewLoaded_ = true;
}

void VMCollectionViewController::viewWillAppear(bool animated) {
    const bool first = firstShow();
    QXBaseContentViewController::viewWillAppear(animated);
    vcModel()->viewWillAppear(animated);
    if (animated && first && !autoLoaded_) {
        autoLoaded_ = true;
        autoLoadContentListView();
    }
    if (enableAutoDeselectedTableRow() == 1) _autoDeselectedTableViewRow(animated);
    vmSearchWillAppear(*this, *this);
}

void VMCollectionViewController::viewDidAppear(bool animated) {
    QXBaseContentViewController::viewDidAppear(animated);
    vcModel()->viewDidAppear(animated);
    if (!animated && showCount() == 1 && !autoLoaded_) {
        autoLoaded_ = true;
        autoLoadContentListView();
    }
    if (enableAutoDeselectedTableRow() == 2) _autoDeselectedTableViewRow(animated);
    if (showCount() > 0) handleMemoryWarningReset();
}

void VMCollectionViewController::viewWillDisappear(bool animated) {
    QXBaseContentViewController::viewWillDisappear(animated);
    navBackItemLoadWillDisappear(animated);
    vcModel()->viewWillDisappear(animated);
}

void VMCollectionViewController::viewDidDisappear(bool animated) {
    QXBaseContentViewController::viewDidDisappear(animated);
    vcModel()->viewDidDisappear(animated);
}

}  // namespace lunvex::ui
