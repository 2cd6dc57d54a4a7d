#pragma once
// ZCListData and its records: a whole list as one value — registrations and
// sections, each with an optional layout, header, footer and items. Sizes
// come from fixed numbers, then a named size provider (resolved when asked),
// then the adapter's fallbacks. Absent sizes count 0 in sums. Built and read
// on the main thread; the records carry no locks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "foundation/value/Value.h"
#include "ui/IndexPath.h"

namespace lunvex::ui {

struct ZCListRegister {
    long style = 0;  // 0 item cell, 1 header, 2 footer
    std::string xib;
    std::string xclass;
    std::string reuseId;
    // Logs when neither a nib nor a class is named; the record still exists.
    static ZCListRegister initStyle(long style, std::string xib, std::string xclass, std::string reuseId);
};

struct ZCListItemActionData;
struct ZCListItemAction {
    std::function<bool(ZCListItemActionData& data)> didSelectItem;
};

struct ZCListItem {
    pf::Value data;
    std::string reuseId;
    std::string sizeClass;
    pf::Value sizeUseInfo;
    std::optional<float> width;
    std::optional<float> height;
    std::shared_ptr<ZCListItemAction> action;
};
using ZCListItemPtr = std::shared_ptr<ZCListItem>;

struct ZCListHeaderFooter {
    pf::Value data;
    std::string reuseId;
    std::string sizeClass;
    pf::Value sizeUseInfo;
    std::optional<float> width;
    std::optional<float> height;
};
using ZCListHeaderFooterPtr = std::shared_ptr<ZCListHeaderFooter>;

struct ZCListSectionLayout {
    pf::EdgeInsets insets;
    double minimumInteritemSpacing = 0;
    double minimumLineSpacing = 0;
};

class ZCListSection {
public:
    ZCListSection(std::optional<ZCListSectionLayout> layout, ZCListHeaderFooterPtr header, ZCListHeaderFooterPtr footer,
                  std::optional<std::vector<ZCListItemPtr>> items)
        : layout(layout), header(std::move(header)), footer(std::move(footer)), items(std::move(items)) {}
    std::optional<ZCListSectionLayout> layout;
    ZCListHeaderFooterPtr header;
    ZCListHeaderFooterPtr footer;
    std::optional<std::vector<ZCListItemPtr>> items;

    long itemCount() const { return items ? long(items->size()) : 0; }
    // Stacked as one column.
    double totalHeight() const;
    double itemsWidth() const;
    static double totalWidthOfItems(const std::vector<ZCListItemPtr>& items, const std::optional<ZCListSectionLayout>& layout);
    // A greedy line break in item order; an item wider than the row stays alone, no row is empty.
    std::vector<std::vector<ZCListItemPtr>> groupedItemsWithCollectionViewWidth(double width) const;
};
using ZCListSectionPtr = std::shared_ptr<ZCListSection>;

class ZCListData {
public:
    ZCListData(std::vector<ZCListRegister> registers, std::vector<ZCListSectionPtr> sections)
        : registers(std::move(registers)), sections(std::move(sections)) {}
    std::vector<ZCListRegister> registers;
    std::vector<ZCListSectionPtr> sections;

    double totalHeight() const;
    long totalItemsCount() const;
    bool hasData() const;
    // Heights of the rows the items group into at this width; the horizontal
    // insets come off once, as in the adapter's item sizing.
    double calculatedHeightWithCollectionViewWidth(double width) const;
};
using ZCListDataPtr = std::shared_ptr<ZCListData>;

// ZCListItemCalculatedSize: nothing without a name, a zero size for a name no
// provider answers.
std::optional<pf::Size> ZCListItemCalculatedSize(const std::string& provider, double width, double height,
                                                 const void* record, const pf::Value& useInfo);

}  // namespace lunvex::ui

namespace pf::ui {
class TableView;
class TableViewCell;
class CollectionView;
}  // namespace pf::ui

namespace lunvex::ui {

// What an item's selection callback receives: the pair of the bound view kind only.
struct ZCListItemActionData {
    pf::Value data;
    pf::ui::IndexPath indexPath;
    std::weak_ptr<pf::ui::TableView> tableView;
    std::weak_ptr<pf::ui::TableViewCell> tableCell;
    std::weak_ptr<pf::ui::CollectionView> collectionView;
};

}  // namespace lunvex::ui
