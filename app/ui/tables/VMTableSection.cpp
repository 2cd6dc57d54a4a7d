#include "app/ui/tables/VMTableSection.h"

#include "app/ui/tables/VMTableData.h"
#include "app/ui/tables/VTableViewHeaderFooterView.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

namespace {
const std::string kSectionChangedSelectorKey = "changedSelectorStr";
}

void VMTableSection::setChangedSelectorStr(std::string value) {
    willChangeValueForKey(kSectionChangedSelectorKey);
    changedSelectorStr_.set(std::move(value));
    didChangeValueForKey(kSectionChangedSelectorKey);
}

pf::Value VMTableSection::valueForKey(const std::string& key) const {
    if (key == kSectionChangedSelectorKey) return pf::Value(changedSelectorStr());
    return pf::Object::valueForKey(key);
}

double VMTableSection::height(pf::ui::TableView& table) const {
    auto name = bindCellClass();
    if (name.empty()) return kTableAutomaticDimension;
    auto viewClass = ViewClassRegistry::shared().sectionView(name);
    if (!viewClass || !viewClass->runHeight) return kTableAutomaticDimension;
    return viewClass->runHeight(this, table.frame().size.width);
}

pf::ui::ViewPtr VMTableSection::view(pf::ui::TableView& table, long section) {
    (void)table;
    auto identifier = bindCellIdentify();
    if (identifier.empty()) identifier = bindCellClass();
    if (identifier.empty()) return nullptr;
    auto sectionData = parent();
    auto data = sectionData ? sectionData->parent() : nullptr;
    if (!data) return nullptr;
    auto view = data->dequeueHeaderFooterView(identifier, section, className() == "VMTableSectionFooter");
    if (auto bound = std::dynamic_pointer_cast<VTableViewHeaderFooterView>(view)) {
        bound->setAdapter(std::static_pointer_cast<VMTableSection>(shared_from_this()), section);
    }
    return view;
}

}  // namespace lunvex::ui
