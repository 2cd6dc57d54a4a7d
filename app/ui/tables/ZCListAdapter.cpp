#include "app/ui/tables/ZCListAdapter.h"

#include <cmath>

#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

namespace {
constexpr double kZCBandFallbackHeight = 0.00001;
}

std::shared_ptr<ZCListAdapter> ZCListAdapter::initWithTableView(const std::shared_ptr<pf::ui::TableView>& table,
                                                                const std::shared_ptr<pf::ui::CollectionView>& collection,
                                                                const std::shared_ptr<ZCListScrollDelegate>& scrollDelegate) {
    auto adapter = std::make_shared<ZCListAdapter>();
    adapter->scrollDelegate = scrollDelegate;
    if (!table && !collection) {
        pf::log::write("必须提供一个UITableView或UICollectionView！");
        return adapter;
    }
    if (table && collection) {
        pf::log::write("只能绑定一个UITableView或UICollectionView！");
        return adapter;
    }
    if (table) {
        table->setDataSource(std::weak_ptr<pf::ui::TableViewDataSource>(adapter));
        table->setDelegate(std::weak_ptr<pf::ui::TableViewDelegate>(adapter));
    }
    adapter->tableView_ = table;
    if (collection) adapter->bindCollectionView(collection);
    return adapter;
}

void ZCListAdapter::bindCollectionView(const std::shared_ptr<pf::ui::CollectionView>& collection) {
    collectionView_ = collection;
    if (!collection) return;
    auto self = std::static_pointer_cast<ZCListAdapter>(shared_from_this());
    collection->setDataSource(std::weak_ptr<pf::ui::CollectionViewDataSource>(self));
    collection->setDelegate(std::weak_ptr<pf::ui::CollectionViewDelegate>(self));
    static_cast<pf::ui::ScrollView&>(*collection).setDelegate(std::weak_ptr<pf::ui::ScrollViewDelegate>(self));
    if (auto* flow = dynamic_cast<ZCListFlowLayout*>(&collection->layout())) {
        flow->delegate = std::weak_ptr<ZCListFlowLayoutDelegate>(self);
    }
}

void ZCListAdapter::setData(ZCListDataPtr data) {
    if (data == data_) return;
    data_ = std::move(data);
    _loadView();
}

void ZCListAdapter::_loadView() {
    if (!data_ || viewReady_) return;
    auto owner = controller.lock();
    if (!owner || !owner->isViewLoaded()) return;
    if (auto table = tableView(); table && !data_->registers.empty()) {
        table->registerClass<pf::ui::TableViewCell>("UITableViewCell");
        registeredCells_.insert("UITableViewCell");
        for (const auto& record : data_->registers) {
            if (record.style != 0) continue;
            const std::string& name = record.xib.empty() ? record.xclass : record.xib;
            auto cellClass = ViewClassRegistry::shared().cell(name);
            if (!cellClass || !cellClass->make) continue;
            table->registerCell(record.reuseId, [make = cellClass->make, id = record.reuseId] { return make(id); });
            registeredCells_.insert(record.reuseId);
        }
    }
    if (auto collection = collectionView(); collection && !data_->registers.empty()) registerCollectionViews(*collection);
    viewReady_ = true;
    reloadData();
}

void ZCListAdapter::registerCollectionViews(pf::ui::CollectionView& collection) {
    for (const auto& record : data_->registers) {
        const std::string& name = record.xib.empty() ? record.xclass : record.xib;
        if (record.style == 0) {
            auto make = ViewClassRegistry::shared().collectionCell(name);
            if (!make || !*make) continue;
            collection.registerCell(record.reuseId, [make = *make, id = record.reuseId] { return make(id); });
        } else if (record.style == 1 || record.style == 2) {
            auto make = ViewClassRegistry::shared().supplementaryView(name);
            if (!make || !*make) continue;
            const std::string kind = record.style == 1 ? pf::ui::kElementKindSectionHeader : kZCElementKindSectionFooter;
            supplementary_[kind + "\n" + record.reuseId] = [make = *make, id = record.reuseId] { return make(id); };
        }
    }
}

void ZCListAdapter::reloadData() {
    if (auto table = tableView()) table->reloadData();
    if (auto collection = collectionView()) collection->reloadData();
}

ZCListSectionPtr ZCListAdapter::sectionAt(long section) const {
    if (!data_ || section < 0 || section >= long(data_->sections.size())) return nullptr;
    return data_->sections[std::size_t(section)];
}

ZCListItemPtr ZCListAdapter::itemAt(pf::ui::IndexPath indexPath) const {
    auto section = sectionAt(indexPath.section);
    if (!section || !section->items || indexPath.row < 0 || indexPath.row >= long(section->items->size())) return nullptr;
    return (*section->items)[std::size_t(indexPath.row)];
}

long ZCListAdapter::numberOfSections() const {
    long n = data_ ? long(data_->sections.size()) : 0;
    if (tableView()) return std::max(1L, n);
    return n;
}

long ZCListAdapter::numberOfRows(long section) const {
    auto found = sectionAt(section);
    return found ? found->itemCount() : 0;
}

double ZCListAdapter::heightForRow(pf::ui::IndexPath indexPath) const {
    auto item = itemAt(indexPath);
    double h = kTableAutomaticDimension;
    if (item && item->height) {
        h = double(*item->height);
    } else if (item && !item->sizeClass.empty()) {
        auto table = tableView();
        auto frame = table ? table->frame().size : pf::Size{};
        if (auto size = ZCListItemCalculatedSize(item->sizeClass, frame.width, frame.height, item.get(), item->sizeUseInfo)) {
            h = size->height;
        }
    }
    if (h < 0) return h;
    return double(std::ceil(float(h)));
}

double ZCListAdapter::bandHeight(const ZCListHeaderFooterPtr& record) const {
    if (!record) return kZCBandFallbackHeight;
    if (record->height) return double(*record->height);
    if (!record->sizeClass.empty()) {
        auto table = tableView();
        auto frame = table ? table->frame().size : pf::Size{};
        if (auto size = ZCListItemCalculatedSize(record->sizeClass, frame.width, frame.height, record.get(),
                                                 record->sizeUseInfo)) {
            return size->height;
        }
    }
    return kZCBandFallbackHeight;
}

double ZCListAdapter::heightForHeader(long section) const {
    auto found = sectionAt(section);
    return bandHeight(found ? found->header : nullptr);
}

double ZCListAdapter::heightForFooter(long section) const {
    auto found = sectionAt(section);
    return bandHeight(found ? found->footer : nullptr);
}

bool ZCListAdapter::didSelect(pf::ui::IndexPath indexPath) {
    auto item = itemAt(indexPath);
    if (!item || !item->action || !item->action->didSelectItem) return false;
    ZCListItemActionData actionData;
    actionData.data = item->data;
    actionData.indexPath = indexPath;
    actionData.tableView = tableView_;
    if (auto table = tableView()) actionData.tableCell = table->cellForRow(indexPath);
    actionData.collectionView = collectionView_;
    return item->action->didSelectItem(actionData);
}

pf::Size ZCListAdapter::sizeForItem(pf::ui::IndexPath indexPath, pf::Size bounds) const {
    auto section = sectionAt(indexPath.section);
    auto insets = section && section->layout ? section->layout->insets : pf::EdgeInsets{};
    double availableWidth = bounds.width - insets.left - insets.right;
    double availableHeight = bounds.height - insets.top - insets.bottom;
    auto item = itemAt(indexPath);
    pf::Size size{availableWidth, 0};
    if (item && (item->width || item->height)) {
        size = {item->width ? double(*item->width) : 0, item->height ? double(*item->height) : 0};
    } else if (item && !item->sizeClass.empty()) {
        size = ZCListItemCalculatedSize(item->sizeClass, availableWidth, availableHeight, item.get(), item->sizeUseInfo)
                   .value_or(pf::Size{0, 0});
    }
    if (size.width < 1) size.width = availableWidth;
    if (size.height <= double(0.01f)) pf::log::write("height不能为0!!!");
    return size;
}

pf::ui::TableViewCellPtr ZCListAdapter::cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto item = itemAt(indexPath);
    pf::ui::TableViewCellPtr cell;
    if (item && !item->reuseId.empty()) {
        if (registeredCells_.count(item->reuseId)) {
            cell = table.dequeueReusableCell(item->reuseId, indexPath);
        } else {
            pf::log::write("ZCListAdapter: " + item->reuseId + " is not registered; the row shows a plain cell");
        }
    }
    if (cell) {
        if (auto view = std::dynamic_pointer_cast<ZCListItemView>(cell)) {
            view->zcListItemViewConfigure(item->data, indexPath, table, controller.lock().get());
        }
        return cell;
    }
    cell = table.dequeueReusableCell("UITableViewCell", indexPath);
    return cell ? cell : std::make_shared<pf::ui::TableViewCell>(pf::ui::TableViewCellStyle::Default, "UITableViewCell");
}

void ZCListAdapter::willDisplayCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) {
    if (auto* view = dynamic_cast<ZCListItemView*>(&cell)) {
        view->zcListItemViewWillDisplayIndexPath(indexPath, table, controller.lock().get());
    }
}

void ZCListAdapter::didSelectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    if (didSelect(indexPath)) return;
    table.deselectRow(indexPath, true);
}

pf::ui::CollectionViewCellPtr ZCListAdapter::cellForItem(pf::ui::CollectionView& collection, pf::ui::IndexPath indexPath) {
    auto item = itemAt(indexPath);
    pf::ui::CollectionViewCellPtr cell;
    if (item && !item->reuseId.empty()) cell = collection.dequeueReusableCell(item->reuseId, indexPath);
    if (!cell) {
        if (item) pf::log::write("ZCListAdapter: no cell for " + item->reuseId + "; the item shows a plain cell");
        return std::make_shared<pf::ui::CollectionViewCell>();
    }
    if (auto view = std::dynamic_pointer_cast<ZCListItemView>(cell)) {
        view->zcListItemViewConfigure(item->data, indexPath, collection, controller.lock().get());
    }
    return cell;
}

pf::ui::ViewPtr ZCListAdapter::viewForSupplementaryElement(pf::ui::CollectionView& collection, const std::string& kind,
                                                           pf::ui::IndexPath indexPath) {
    auto section = sectionAt(indexPath.section);
    if (!section) return nullptr;
    const bool header = kind == pf::ui::kElementKindSectionHeader;
    const auto& record = header ? section->header : section->footer;
    if (!record || record->reuseId.empty()) return nullptr;
    auto found = supplementary_.find(kind + "\n" + record->reuseId);
    if (found == supplementary_.end()) return nullptr;
    auto view = found->second();
    if (auto item = std::dynamic_pointer_cast<ZCListItemView>(view)) {
        item->zcListItemViewConfigure(record->data, indexPath, collection, controller.lock().get());
    }
    return view;
}

void ZCListAdapter::willDisplayItemView(pf::ui::CollectionView& collection, pf::ui::View& view, pf::ui::IndexPath indexPath) {
    if (auto* item = dynamic_cast<ZCListItemView*>(&view)) {
        item->zcListItemViewWillDisplayIndexPath(indexPath, collection, controller.lock().get());
    }
}

void ZCListAdapter::didSelectItem(pf::ui::CollectionView& collection, pf::ui::IndexPath indexPath) {
    if (didSelect(indexPath)) return;
    if (auto cell = collection.cellForItem(indexPath)) cell->setSelected(false);
}

pf::Size ZCListAdapter::bandSize(const ZCListHeaderFooterPtr& record, pf::Size bounds) const {
    if (!record) return {0, 0};
    if (record->width || record->height) {
        return {record->width ? double(*record->width) : 0, record->height ? double(*record->height) : 0};
    }
    if (!record->sizeClass.empty()) {
        return ZCListItemCalculatedSize(record->sizeClass, bounds.width, bounds.height, record.get(), record->sizeUseInfo)
            .value_or(pf::Size{0, 0});
    }
    return {0, 0};
}

pf::Size ZCListAdapter::referenceSizeForHeader(long section, pf::Size bounds) const {
    auto found = sectionAt(section);
    return bandSize(found ? found->header : nullptr, bounds);
}

pf::Size ZCListAdapter::referenceSizeForFooter(long section, pf::Size bounds) const {
    auto found = sectionAt(section);
    return bandSize(found ? found->footer : nullptr, bounds);
}

pf::EdgeInsets ZCListAdapter::insetForSection(long section) const {
    auto found = sectionAt(section);
    return found && found->layout ? found->layout->insets : pf::EdgeInsets{};
}

double ZCListAdapter::minimumLineSpacing(long section) const {
    auto found = sectionAt(section);
    return found && found->layout ? found->layout->minimumLineSpacing : 0;
}

double ZCListAdapter::minimumInteritemSpacing(long section) const {
    auto found = sectionAt(section);
    return found && found->layout ? found->layout->minimumInteritemSpacing : 0;
}

void ZCListAdapter::scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) {
    track_scrollViewWillBeginDragging();
    if (auto d = scrollDelegate.lock()) d->zcListScrollViewWillBeginDragging(*this, scrollView);
}

void ZCListAdapter::scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) {
    track_scrollViewDidEndDraggingWillDecelerate(decelerate);
    auto d = scrollDelegate.lock();
    if (d) d->zcListScrollViewDidEndDragging(*this, scrollView, decelerate);
    if (d && decelerate) d->zcListScrollViewWillBeginDecelerating(*this, scrollView);
}

void ZCListAdapter::scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) {
    track_scrollViewDidEndDecelerating();
    if (auto d = scrollDelegate.lock()) d->zcListScrollViewDidEndDecelerating(*this, scrollView);
}

void ZCListAdapter::scrollViewDidScroll(pf::ui::ScrollView& scrollView) {
    track_scrollViewDidScroll();
    if (auto d = scrollDelegate.lock()) d->zcListScrollViewDidScroll(*this, scrollView);
}

pf::ui::ScrollView* ZCListAdapter::scrollView() const {
    if (auto collection = collectionView()) return collection.get();
    if (auto table = tableView()) return table.get();
    return nullptr;
}

void ZCListAdapter::setScrollViewTrackState(std::int64_t state) {
    std::int64_t old = scrollViewTrackState_;
    if (state != old) scrollViewTrackState_ = state;
    auto* view = scrollView();
    long edge = -1;
    // A drag released without any motion in between: is it against an edge?
    if (state == 5 && old == 1 && view) {
        auto offset = float(view->contentOffset().y);
        auto inset = view->contentInset();
        // The top is the offset at its minimum, minus the top inset.
        if (std::floor(offset) == std::floor(float(-inset.top))) {
            edge = 0;
        } else {
            auto limit = float(view->contentSize().height - view->bounds().size.height + inset.bottom);
            if (std::floor(limit) == std::floor(offset)) edge = 1;
        }
    }
    if (stateChangedBlock_) {
        stateChangedBlock_(*this, view, std::int8_t(old), std::int8_t(state), state != old, edge);
    }
}

}  // namespace lunvex::ui
