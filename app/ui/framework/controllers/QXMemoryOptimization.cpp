#include "app/ui/framework/controllers/QXMemoryOptimization.h"

namespace lunvex::ui {

namespace memory_optimization_detail {

std::vector<QXMemoryOptimizationProtocol*> adopting(const pf::ui::TableView& table) {
    std::vector<QXMemoryOptimizationProtocol*> cells;
    for (const auto& cell : table.visibleCells())
        if (auto* c = dynamic_cast<QXMemoryOptimizationProtocol*>(cell.get())) cells.push_back(c);
    return cells;
}

std::vector<QXMemoryOptimizationProtocol*> adopting(const pf::ui::CollectionView& view) {
    std::vector<QXMemoryOptimizationProtocol*> cells;
    for (const auto& path : view.indexPathsForVisibleItems())
        if (auto* c = dynamic_cast<QXMemoryOptimizationProtocol*>(view.cellForItem(path).get())) cells.push_back(c);
    return cells;
}

template <class List>
void relieve(const List& views, bool memoryWarning) {
    for (const auto& v : views) {
        if (!v) continue;
        for (auto* cell : adopting(*v)) {
            cell->mo_big();
            if (!memoryWarning) cell->mo_reset();
        }
    }
}

template <class List>
void reload(const List& views) {
    for (const auto& v : views)
        if (v)
            for (auto* cell : adopting(*v)) cell->mo_reload();
}

}  // namespace memory_optimization_detail

void handleMemoryOptimizationTables(const std::vector<std::shared_ptr<pf::ui::TableView>>& tables, bool memoryWarning) {
    memory_optimization_detail::relieve(tables, memoryWarning);
}

void handleMemoryOptimizationResetTables(const std::vector<std::shared_ptr<pf::ui::TableView>>& tables) {
    memory_optimization_detail::reload(tables);
}

void handleMemoryOptimizationCollectionViews(const std::vector<std::shared_ptr<pf::ui::CollectionView>>& views,
                                             bool memoryWarning) {
    memory_optimization_detail::relieve(views, memoryWarning);
}

void handleMemoryOptimizationResetCollectionViews(const std::vector<std::shared_ptr<pf::ui::CollectionView>>& views) {
    memory_optimization_detail::reload(views);
}

}  // namespace lunvex::ui
