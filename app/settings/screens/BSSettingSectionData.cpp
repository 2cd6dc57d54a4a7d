#include "app/settings/screens/BSSettingSectionData.h"

#include <algorithm>

namespace lunvex::settings {

BSSettingDataPtr BSSettingSectionData::objectAtRow(long row) const { return expand ? itemAt(row) : nullptr; }

BSSettingDataPtr BSSettingSectionData::itemAt(long row) const {
    if (row < 0 || std::size_t(row) >= items.size()) return nullptr;
    return items[std::size_t(row)];
}

BSSettingDataPtr BSSettingSectionData::getDataFromTag(unsigned long tag) const {
    for (const auto& row : items)
        if (row && row->tag == tag) return row;
    return nullptr;
}

BSSettingDataPtr BSSettingSectionData::selectedSettingData() const {
    if (selectedList.empty()) return nullptr;
    return objectAtRow(selectedList.front().row);
}

bool BSSettingSectionData::removeItem(const BSSettingData* row) {
    auto it = std::find_if(items.begin(), items.end(), [row](const BSSettingDataPtr& r) { return r.get() == row; });
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

bool BSSettingSectionData::isSelected(pf::ui::IndexPath path) const {
    return std::find(selectedList.begin(), selectedList.end(), path) != selectedList.end();
}

void BSSettingSectionData::addSelected(pf::ui::IndexPath path) {
    if (!isSelected(path)) selectedList.push_back(path);
}

void BSSettingSectionData::removeSelected(pf::ui::IndexPath path) {
    selectedList.erase(std::remove(selectedList.begin(), selectedList.end(), path), selectedList.end());
}

}  // namespace lunvex::settings
