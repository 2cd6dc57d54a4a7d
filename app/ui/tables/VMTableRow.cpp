#include "app/ui/tables/VMTableRow.h"

#include "app/ui/tables/VMTableData.h"
#include "app/ui/tables/VTableViewBaseCell.h"
#include "app/ui/tables/ViewClassRegistry.h"

namespace lunvex::ui {

namespace {
const std::string kChangedSelectorKey = "changedSelectorStr";
}

void VMTableRow::setChangedSelectorStr(std::string value) {
    willChangeValueForKey(kChangedSelectorKey);
    changedSelectorStr_.set(std::move(value));
    didChangeValueForKey(kChangedSelectorKey);
}

pf::Value VMTableRow::valueForKey(const std::string& key) const {
    if (key == kChangedSelectorKey) return pf::Value(changedSelectorStr());
    return pf::Object::valueForKey(key);
}

std::optional<pf::ui::IndexPath> VMTableRow::indexPath() const {
    auto section = parent();
    if (!section) return std::nullopt;
    long row = section->rowIndex(std::static_pointer_cast<VMTableRow>(std::const_pointer_cast<pf::Object>(shared_from_this())));
    long sectionIndex = section->tableSection();
    if (row < 0 || sectionIndex < 0) return std::nullopt;
    return pf::ui::IndexPath{sectionIndex, row};
}

double VMTableRow::heightForRow(pf::ui::TableView& table) const {
    auto name = bindCellClass();
    if (name.empty()) return kTableAutomaticDimension;
    auto cellClass = ViewClassRegistry::shared().cell(name);
    if (!cellClass || !cellClass->cellHeight) return kTableAutomaticDimension;
    return cellClass->cellHeight(*this, table.frame().size.width, pf::Value());
}

pf::ui::TableViewCellPtr VMTableRow::cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto identifier = bindCellIdentify();
    if (identifier.empty()) identifier = bindCellClass();
    if (identifier.empty()) return nullptr;
    auto cell = table.dequeueReusableCell(identifier, indexPath);
    if (auto bound = std::dynamic_pointer_cast<VTableViewBaseCell>(cell)) {
        bound->setAdapter(std::static_pointer_cast<VMTableRow>(shared_from_this()), indexPath);
    }
    return cell;
}

void VMTableRow::tableRowAction(const VMTActionItemPtr& action) {
    if (!action) return;
    auto section = parent();
    auto self = std::static_pointer_cast<VMTableRow>(shared_from_this());
    if (!action->cellIndex && section) {
        if (auto cell = action->cell.lock()) {
            action->cellIndex = section->indexPathForCell(cell);
        } else {
            action->cellIndex = section->indexPathRow(self);
        }
    }
    // A row that cannot be located runs no handler and no completion.
    if (!action->cellIndex) return;
    if (auto handler = rowActionHandleBlock(); handler && handler(*this, *action)) return;
    if (section) section->_tableRow(*this, action);
}

}  // namespace lunvex::ui
