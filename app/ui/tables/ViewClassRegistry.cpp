#include "app/ui/tables/ViewClassRegistry.h"

#include "app/ui/tables/ActionCollectionViewCell.h"
#include "app/ui/tables/RBHeaderFooterView.h"
#include "app/ui/tables/RBListSectionBottom.h"
#include "app/ui/tables/VTableViewBaseCell.h"
#include "app/ui/tables/VTableViewHeaderFooterView.h"

namespace lunvex::ui {

ViewClassRegistry& ViewClassRegistry::shared() {
    // Never destroyed: cells and sizes may be asked for while the process exits.
    static auto* registry = new ViewClassRegistry();
    return *registry;
}

ViewClassRegistry::ViewClassRegistry() {
    // The framework's own classes are always there.
    registerBuiltInTableViews(*this);
    registerHeaderFooterViews(*this);
    registerListSectionBottom(*this);
    registerActionCollectionViewCell(*this);
}

void ViewClassRegistry::registerCell(const std::string& name, CellClass cellClass) {
    std::lock_guard lock(mutex_);
    cells_[name] = std::move(cellClass);
}

void ViewClassRegistry::registerSectionView(const std::string& name, SectionViewClass viewClass) {
    std::lock_guard lock(mutex_);
    sectionViews_[name] = std::move(viewClass);
}

void ViewClassRegistry::registerSizeProvider(const std::string& name, SizeProvider provider) {
    std::lock_guard lock(mutex_);
    sizeProviders_[name] = std::move(provider);
}

void ViewClassRegistry::registerCollectionCell(const std::string& name, CollectionCellClass cellClass) {
    std::lock_guard lock(mutex_);
    collectionCells_[name] = std::move(cellClass);
}

void ViewClassRegistry::registerSupplementaryView(const std::string& name, SupplementaryViewClass viewClass) {
    std::lock_guard lock(mutex_);
    supplementaryViews_[name] = std::move(viewClass);
}

std::optional<CollectionCellClass> ViewClassRegistry::collectionCell(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = collectionCells_.find(name);
    if (it == collectionCells_.end()) return std::nullopt;
    return it->second;
}

std::optional<SupplementaryViewClass> ViewClassRegistry::supplementaryView(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = supplementaryViews_.find(name);
    if (it == supplementaryViews_.end()) return std::nullopt;
    return it->second;
}

std::optional<CellClass> ViewClassRegistry::cell(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = cells_.find(name);
    if (it == cells_.end()) return std::nullopt;
    return it->second;
}

std::optional<SectionViewClass> ViewClassRegistry::sectionView(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = sectionViews_.find(name);
    if (it == sectionViews_.end()) return std::nullopt;
    return it->second;
}

std::optional<SizeProvider> ViewClassRegistry::sizeProvider(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = sizeProviders_.find(name);
    if (it == sizeProviders_.end()) return std::nullopt;
    return it->second;
}

}  // namespace lunvex::ui
