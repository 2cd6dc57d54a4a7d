#pragma once
// Memory relief for the visible cells of a screen's lists: cells that adopt
// QXMemoryOptimizationProtocol stop costly work (and drop cached images when
// the screen is not on top), and load them again when relief ends. Cells
// that do not adopt it are left alone. Main thread only.
#include <memory>
#include <vector>

#include "ui/CollectionView.h"
#include "ui/TableView.h"

namespace lunvex::ui {

class QXMemoryOptimizationProtocol {
public:
    virtual ~QXMemoryOptimizationProtocol() = default;
    // Stop costly activity (animations).
    virtual void mo_big() = 0;
    // Drop cached images.
    virtual void mo_reset() = 0;
    // Load the images again.
    virtual void mo_reload() = 0;
};

// memoryWarning: the screen is the top visible one, so its cells keep their images.
void handleMemoryOptimizationTables(const std::vector<std::shared_ptr<pf::ui::TableView>>& tables, bool memoryWarning);
void handleMemoryOptimizationResetTables(const std::vector<std::shared_ptr<pf::ui::TableView>>& tables);
void handleMemoryOptimizationCollectionViews(const std::vector<std::shared_ptr<pf::ui::CollectionView>>& views,
                                             bool memoryWarning);
void handleMemoryOptimizationResetCollectionViews(const std::vector<std::shared_ptr<pf::ui::CollectionView>>& views);

}  // namespace lunvex::ui
