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
    for (const auto& corner : c.corners)
        if (auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(table.cellForRow(corner.row)))
            cell->setCornerType(corner.cornerType);
}

std::shared_ptr<pf::ui::TableViewHeaderFooterView> RBPlainBand(const std::string& identifier, double width,
                                                               double height) {
    auto band = std::make_shared<pf::ui::TableViewHeaderFooterView>(identifier);
    band->setFrame(pf::makeRect(0, 0, width, height));
    return band;
}

std::vector<RBIndexPath> RBRowsInViewport(pf::ui::TableView& table) {
    std::vector<RBIndexPath> out;
    // The bound rows include the ones a list keeps ready above and below
    // the viewport: only those that meet it count.
    const double top = table.contentOffset().y, height = table.frame().size.height;
    for (const auto& p : table.indexPathsForVisibleRows()) {
        const pf::Rect r = table.rectForRow(p);
        if (height <= 0 || (r.origin.y + r.size.height > top && r.origin.y < top + height)) out.push_back(p);
    }
    return out;
}

}  // namespace lunvex::ui
