#include "app/ui/tables/ZCListData.h"

#include <algorithm>

#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

namespace {
double zcSizeOr0(const std::optional<float>& value) { return value ? double(*value) : 0.0; }
}  // namespace

ZCListRegister ZCListRegister::initStyle(long style, std::string xib, std::string xclass, std::string reuseId) {
    if (xib.empty() && xclass.empty()) pf::log::write("注册的style[" + std::to_string(style) + "]必须提供一个xib或class！");
    return {style, std::move(xib), std::move(xclass), std::move(reuseId)};
}

double ZCListSection::totalHeight() const {
    long n = itemCount();
    double h = 0;
    if (layout) h += layout->insets.top + layout->insets.bottom;
    if (header) h += zcSizeOr0(header->height);
    if (footer) h += zcSizeOr0(footer->height);
    if (layout && n > 0) h += layout->minimumLineSpacing * double(n - 1);
    if (items) {
        for (const auto& item : *items) h += zcSizeOr0(item->height);
    }
    return h;
}

double ZCListSection::totalWidthOfItems(const std::vector<ZCListItemPtr>& items,
                                        const std::optional<ZCListSectionLayout>& layout) {
    if (items.empty()) return 0;
    double spacing = layout ? layout->minimumInteritemSpacing : 0;
    double w = spacing * double(items.size() - 1);
    for (const auto& item : items) w += zcSizeOr0(item->width);
    return w;
}

double ZCListSection::itemsWidth() const {
    if (!layout || !items || items->empty()) return 0;
    return totalWidthOfItems(*items, layout);
}

std::vector<std::vector<ZCListItemPtr>> ZCListSection::groupedItemsWithCollectionViewWidth(double width) const {
    std::vector<std::vector<ZCListItemPtr>> rows;
    if (!items) return rows;
    double available = width - (layout ? layout->insets.left + layout->insets.right : 0);
    double spacing = layout ? layout->minimumInteritemSpacing : 0;
    std::vector<ZCListItemPtr> current;
    double currentWidth = 0;  // items only
    const long n = long(items->size());
    for (long i = 0; i < n; ++i) {
        const auto& item = (*items)[std::size_t(i)];
        current.push_back(item);
        currentWidth += zcSizeOr0(item->width);
        double rowWidth = currentWidth + spacing * double(current.size() - 1);
        if (rowWidth > available && current.size() > 1) {
            current.pop_back();
            rows.push_back(std::move(current));
            current = {item};
            currentWidth = zcSizeOr0(item->width);
        } else if (rowWidth == available) {
            rows.push_back(std::move(current));
            current.clear();
            currentWidth = 0;
        }
        if (i == n - 1 && !current.empty()) rows.push_back(std::move(current));
    }
    return rows;
}

double ZCListData::totalHeight() const {
    double h = 0;
    for (const auto& section : sections) h += section->totalHeight();
    return h;
}

long ZCListData::totalItemsCount() const {
    long n = 0;
    for (const auto& section : sections) n += section->itemCount();
    return n;
}

bool ZCListData::hasData() const {
    return std::any_of(sections.begin(), sections.end(), [](const auto& section) { return section->itemCount() > 0; });
}

double ZCListData::calculatedHeightWithCollectionViewWidth(double width) const {
    double h = 0;
    for (const auto& section : sections) {
        if (section->layout) h += section->layout->insets.top + section->layout->insets.bottom;
        if (section->header) h += zcSizeOr0(section->header->height);
        // The grouping takes the horizontal insets off itself.
        auto rows = section->groupedItemsWithCollectionViewWidth(width);
        for (const auto& row : rows) {
            double tallest = 0;
            for (const auto& item : row) tallest = std::max(tallest, zcSizeOr0(item->height));
            h += tallest;
        }
        double lineSpacing = section->layout ? section->layout->minimumLineSpacing : 0;
        if (!rows.empty() && lineSpacing > 0) h += lineSpacing * double(rows.size() - 1);
        if (section->footer) h += zcSizeOr0(section->footer->height);
    }
    return h;
}

std::optional<pf::Size> ZCListItemCalculatedSize(const std::string& provider, double width, double height,
                                                 const void* record, const pf::Value& useInfo) {
    if (provider.empty()) return std::nullopt;
    auto found = ViewClassRegistry::shared().sizeProvider(provider);
    if (!found || !*found) return pf::Size{0, 0};
    return (*found)(width, height, record, useInfo);
}

}  // namespace lunvex::ui
