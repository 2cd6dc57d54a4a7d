#include "app/ui/articles/rows/RBArticleRows.h"

#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"

namespace lunvex::ui {

std::shared_ptr<RBModelCellAdapter> RBArticleRowMenuAdapter(const std::weak_ptr<RBArticleRows>& rows,
                                                            pf::ui::TableView& table, RBIndexPath indexPath,
                                                            bool searchTable) {
    auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(table.cellForRow(indexPath));
    if (!cell) return nullptr;
    auto adapter = cell->itemAdapter();
    std::weak_ptr<RBListSectionMiddle> weakCell = cell;
    adapter->customMenuItemsHandlerBlock = [rows, weakCell, searchTable, indexPath](RBCellMenuAdapter*,
                                                                                   const RBCellMenuItem& item,
                                                                                   pf::ui::MenuAction&) {
        auto self = rows.lock();
        if (!self || !self->menuChosen) return false;
        // The row the cell shows when the item is chosen.
        auto row = weakCell.lock();
        const RBIndexPath at = row && row->indexPath() ? *row->indexPath() : indexPath;
        return self->menuChosen(item.identifier, at, searchTable);
    };
    return adapter;
}

void RBApplyListChanges(pf::ui::TableView& table, const RBListChanges& c) {
    table.beginUpdates();
    if (!c.deletedRows.empty()) table.deleteRows(c.deletedRows, pf::ui::TableViewRowAnimation::Fade);
    if (!c.deletedSections.empty()) table.deleteSections(c.deletedSections, pf::ui::TableViewRowAnimation::Fade);
    if (!c.insertedSections.empty()) table.insertSections(c.insertedSections, pf::ui::TableViewRowAnimation::Fade);
    if (!c.insertedRows.empty()) table.insertRows(c.insertedRows, pf::ui::TableViewRowAnimation::Fade);
    table.endUpdates();
}

}  // namespace lunvex::ui
