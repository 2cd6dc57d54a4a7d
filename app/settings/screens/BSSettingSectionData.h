#pragma once
// BSSettingSectionData: one section of a settings-style table: header title
// or icon, footer, fixed heights, the rows, and the selection state of its
// check-mark rows (selectedList). A collapsed section (expand NO) reports no
// rows while keeping them. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/screens/BSSettingData.h"
#include "ui/IndexPath.h"

namespace lunvex::settings {

class BSSettingSectionData;
using BSSettingSectionDataPtr = std::shared_ptr<BSSettingSectionData>;

class BSSettingSectionData : public pf::Object {
public:
    static BSSettingSectionDataPtr make(std::string title = {}) {
        auto section = std::make_shared<BSSettingSectionData>();
        section->section = std::move(title);
        return section;
    }
    std::string className() const override { return "BSSettingSectionData"; }

    std::string section;
    pf::Value sectionIcon;
    pf::Value footer;
    std::optional<double> headerHeight;
    std::optional<double> footerHeight;
    std::vector<BSSettingDataPtr> items;
    pf::Value cacheObj;
    bool multipleSelection = false;
    std::vector<pf::ui::IndexPath> selectedList;
    bool allowNoSelected = false;
    bool expand = true;

    long rows() const { return expand ? long(items.size()) : 0; }
    BSSettingDataPtr objectAtRow(long row) const;
    // The row at index, whatever expand says; null past the end.
    BSSettingDataPtr itemAt(long row) const;
    BSSettingDataPtr getDataFromTag(unsigned long tag) const;
    BSSettingDataPtr selectedSettingData() const;
    bool removeItem(const BSSettingData* row);

    bool isSelected(pf::ui::IndexPath path) const;
    void addSelected(pf::ui::IndexPath path);
    void removeSelected(pf::ui::IndexPath path);
};

}  // namespace lunvex::settings
