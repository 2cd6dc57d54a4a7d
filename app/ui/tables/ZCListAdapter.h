#pragma once
// ZCListAdapter: binds one list data value to one table view or one collection
// view: counts, row, header and footer heights, selection into the item's
// action, and the scroll-state machine it reports to its owner (1 drag began,
// 2 scrolled, 3 drag ended decelerating, 4 deceleration ended, 5 drag ended
// still; a drag released without motion measures the edge). Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/ui/tables/ZCListData.h"
#include "app/ui/tables/ZCListFlowLayout.h"
#include "ui/CollectionView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// What the adapter asks of the cells, headers and footers it hands out.
class ZCListItemView {
public:
    virtual ~ZCListItemView() = default;
    virtual void zcListItemViewConfigure(const pf::Value& data, pf::ui::IndexPath indexPath, pf::ui::View& view,
                                         pf::ui::ViewController* controller) = 0;
    virtual void zcListItemViewWillDisplayIndexPath(pf::ui::IndexPath indexPath, pf::ui::View& view,
                                                    pf::ui::ViewController* controller) {
        (void)indexPath, (void)view, (void)controller;
    }
};

class ZCListAdapter;
using SupplementaryViewFactory = std::function<pf::ui::ViewPtr()>;

// The bound list's scrolling, as the adapter passes it on.
class ZCListScrollDelegate {
public:
    virtual ~ZCListScrollDelegate() = default;
    virtual void zcListScrollViewWillBeginDragging(ZCListAdapter& adapter, pf::ui::ScrollView& scrollView) {
        (void)adapter, (void)scrollView;
    }
    virtual void zcListScrollViewDidEndDragging(ZCListAdapter& adapter, pf::ui::ScrollView& scrollView, bool decelerate) {
        (void)adapter, (void)scrollView, (void)decelerate;
    }
    virtual void zcListScrollViewWillBeginDecelerating(ZCListAdapter& adapter, pf::ui::ScrollView& scrollView) {
        (void)adapter, (void)scrollView;
    }
    virtual void zcListScrollViewDidEndDecelerating(ZCListAdapter& adapter, pf::ui::ScrollView& scrollView) {
        (void)adapter, (void)scrollView;
    }
    virtual void zcListScrollViewDidScroll(ZCListAdapter& adapter, pf::ui::ScrollView& scrollView) {
        (void)adapter, (void)scrollView;
    }
};

class ZCListAdapter : public pf::Object,
                      public pf::ui::TableViewDataSource,
                      public pf::ui::TableViewDelegate,
                      public pf::ui::CollectionViewDataSource,
                      public pf::ui::CollectionViewDelegate,
                      public pf::ui::ScrollViewDelegate,
                      public ZCListFlowLayoutDelegate {
public:
    // Binds exactly one view (it gets the adapter as data source and
    // delegate); neither or both: a log line and an unbound adapter.
    static std::shared_ptr<ZCListAdapter> initWithTableView(const std::shared_ptr<pf::ui::TableView>& table,
                                                            const std::shared_ptr<pf::ui::CollectionView>& collection,
                                                            const std::shared_ptr<ZCListScrollDelegate>& scrollDelegate = nullptr);
    std::string className() const override { return "ZCListAdapter"; }

    std::shared_ptr<pf::ui::TableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<pf::ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    // Plain stores: the view does not get the adapter as its data source.
    void setTableView(const std::shared_ptr<pf::ui::TableView>& table) { tableView_ = table; }
    void setCollectionView(const std::shared_ptr<pf::ui::CollectionView>& collection) { collectionView_ = collection; }
    // Makes the adapter the collection's data source, delegate and flow-layout delegate.
    void bindCollectionView(const std::shared_ptr<pf::ui::CollectionView>& collection);
    std::weak_ptr<ZCListScrollDelegate> scrollDelegate;
    // A layout the owner wants its collection built with (only stored).
    std::shared_ptr<pf::ui::CollectionViewLayout> collectionViewLayout;
    std::weak_ptr<pf::ui::ViewController> controller;
    const ZCListDataPtr& data() const { return data_; }
    void setData(ZCListDataPtr data);
    void viewDidLoad() { _loadView(); }
    bool isViewReady() const { return viewReady_; }
    void reloadData();

    // Counts: a table has at least one section, a collection exactly as many.
    long numberOfSections() const;
    long numberOfRows(long section) const;
    // Table heights: fixed, else the provider, else the fallbacks; rows round up to whole points.
    double heightForRow(pf::ui::IndexPath indexPath) const;
    double heightForHeader(long section) const;
    double heightForFooter(long section) const;
    // Runs the item's selection; false (or no action) means the view deselects it.
    bool didSelect(pf::ui::IndexPath indexPath);
    // A collection item's size: fixed, else the provider, else the available
    // width; a width below 1 takes the available width.
    pf::Size sizeForItem(pf::ui::IndexPath indexPath, pf::Size collectionBounds) const;

    // The bound table's questions. An item whose identifier is not registered
    // gets the plain cell and a log line.
    long numberOfSections(pf::ui::TableView&) override { return numberOfSections(); }
    long numberOfRows(pf::ui::TableView&, long section) override { return numberOfRows(section); }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    double heightForRow(pf::ui::TableView&, pf::ui::IndexPath indexPath) override { return heightForRow(indexPath); }
    double heightForHeader(pf::ui::TableView&, long section) override { return heightForHeader(section); }
    double heightForFooter(pf::ui::TableView&, long section) override { return heightForFooter(section); }
    void willDisplayCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) override;
    void didSelectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;

    // The bound collection's questions. Items need a registered identifier;
    // nothing obtained gives a plain cell.
    long numberOfSections(pf::ui::CollectionView&) override { return numberOfSections(); }
    long numberOfItems(pf::ui::CollectionView&, long section) override { return numberOfRows(section); }
    pf::ui::CollectionViewCellPtr cellForItem(pf::ui::CollectionView& collection, pf::ui::IndexPath indexPath) override;
    pf::ui::ViewPtr viewForSupplementaryElement(pf::ui::CollectionView& collection, const std::string& kind,
                                                pf::ui::IndexPath indexPath) override;
    void didSelectItem(pf::ui::CollectionView& collection, pf::ui::IndexPath indexPath) override;
    void willDisplayItemView(pf::ui::CollectionView& collection, pf::ui::View& view, pf::ui::IndexPath indexPath);
    // Header and footer reference sizes: fixed (an absent width counts 0),
    // else the provider, else zero.
    pf::Size referenceSizeForHeader(long section, pf::Size collectionBounds) const;
    pf::Size referenceSizeForFooter(long section, pf::Size collectionBounds) const;
    pf::EdgeInsets insetForSection(long section) const;
    double minimumLineSpacing(long section) const;
    double minimumInteritemSpacing(long section) const;

    long flowNumberOfSections() const override { return collectionView() ? numberOfSections() : 0; }
    long flowNumberOfItems(long section) const override { return numberOfRows(section); }
    pf::Size flowSizeForItem(pf::ui::IndexPath indexPath, pf::Size bounds) const override { return sizeForItem(indexPath, bounds); }
    pf::EdgeInsets flowInsetForSection(long section) const override { return insetForSection(section); }
    double flowMinimumLineSpacing(long section) const override { return minimumLineSpacing(section); }
    double flowMinimumInteritemSpacing(long section) const override { return minimumInteritemSpacing(section); }
    pf::Size flowReferenceSizeForHeader(long section, pf::Size bounds) const override {
        return referenceSizeForHeader(section, bounds);
    }
    pf::Size flowReferenceSizeForFooter(long section, pf::Size bounds) const override {
        return referenceSizeForFooter(section, bounds);
    }

    // The bound view's scrolling: tracked, then passed to the scroll delegate.
    void scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(pf::ui::ScrollView& scrollView) override;

    // Scroll tracking.
    pf::ui::ScrollView* scrollView() const;
    std::int64_t scrollViewTrackState() const { return scrollViewTrackState_; }
    void setScrollViewTrackState(std::int64_t state);
    using StateChangedBlock = std::function<void(ZCListAdapter& adapter, pf::ui::ScrollView* scrollView,
                                                 std::int8_t previous, std::int8_t state, bool changed, long edge)>;
    void setStateChangedBlock(StateChangedBlock block) { stateChangedBlock_ = std::move(block); }
    void track_scrollViewWillBeginDragging() { setScrollViewTrackState(1); }
    void track_scrollViewDidScroll() { setScrollViewTrackState(2); }
    void track_scrollViewDidEndDraggingWillDecelerate(bool decelerate) { setScrollViewTrackState(decelerate ? 3 : 5); }
    void track_scrollViewDidEndDecelerating() { setScrollViewTrackState(4); }

private:
    void _loadView();
    ZCListSectionPtr sectionAt(long section) const;
    ZCListItemPtr itemAt(pf::ui::IndexPath indexPath) const;
    double bandHeight(const ZCListHeaderFooterPtr& record) const;
    pf::Size bandSize(const ZCListHeaderFooterPtr& record, pf::Size bounds) const;
    void registerCollectionViews(pf::ui::CollectionView& collection);
    std::map<std::string, SupplementaryViewFactory> supplementary_;
    std::weak_ptr<pf::ui::TableView> tableView_;
    std::weak_ptr<pf::ui::CollectionView> collectionView_;
    ZCListDataPtr data_;
    bool viewReady_ = false;
    std::int64_t scrollViewTrackState_ = -1;
    StateChangedBlock stateChangedBlock_;
    std::set<std::string> registeredCells_;
};
using ZCListAdapterPtr = std::shared_ptr<ZCListAdapter>;

}  // namespace lunvex::ui
