#include "app/ui/framework/controllers/QXBarButtonItems.h"

#include <memory>

#include "app/ui/framework/theme/ThemeIcons.h"

namespace lunvex::ui {

namespace bar_button_items_detail {

pf::ui::BarButtonItem::Action action(QXBarItemBlock block) {
    return [block = std::move(block)](pf::ui::BarButtonItem& item) {
        if (block) block(item);
    };
}

pf::ui::BarButtonItemPtr scriptItem(const char* asset, long tag, QXBarItemBlock block) {
    return VTImage(asset, tag, std::move(block));
}

}  // namespace bar_button_items_detail

pf::ui::BarButtonItemPtr VTFixed(double width) {
    auto item = std::make_shared<pf::ui::BarButtonItem>(pf::ui::BarButtonSystemItem::FixedSpace);
    item->width = width;
    return item;
}

pf::ui::BarButtonItemPtr VTFlexible() {
    return std::make_shared<pf::ui::BarButtonItem>(pf::ui::BarButtonSystemItem::FlexibleSpace);
}

pf::ui::BarButtonItemPtr VTTitle(const std::string& title, std::optional<long> tag, QXBarItemBlock block) {
    auto item = std::make_shared<pf::ui::BarButtonItem>(title, bar_button_items_detail::action(std::move(block)));
    if (tag) item->tag = *tag;
    return item;
}

pf::ui::BarButtonItemPtr VTImage(const std::string& image, std::optional<long> tag, QXBarItemBlock block) {
    auto item = std::make_shared<pf::ui::BarButtonItem>(std::string(), bar_button_items_detail::action(std::move(block)));
    if (!image.empty()) item->setImageName(ThemeIcons::iconName(image));
    if (tag) item->tag = *tag;
    return item;
}

pf::ui::BarButtonItemPtr SetAddItem(QXBarItemBlock b) {
    return bar_button_items_detail::scriptItem("rbarbutton_add_btn", kQXScriptTagAdd, std::move(b));
}
pf::ui::BarButtonItemPtr SetDelItem(QXBarItemBlock b) {
    return bar_button_items_detail::scriptItem("menu-deleted", kQXScriptTagDelete, std::move(b));
}
pf::ui::BarButtonItemPtr SetImportItem(QXBarItemBlock b) {
    return bar_button_items_detail::scriptItem("menu_import", kQXScriptTagImport, std::move(b));
}
pf::ui::BarButtonItemPtr SetInfoItem(QXBarItemBlock b) {
    return bar_button_items_detail::scriptItem("rbarbutton_info", kQXScriptTagInfo, std::move(b));
}
pf::ui::BarButtonItemPtr SetTestItem(QXBarItemBlock b) {
    return bar_button_items_detail::scriptItem("nav_tool_test", kQXScriptTagTest, std::move(b));
}
pf::ui::BarButtonItemPtr SetHelpItem(QXBarItemBlock b) {
    return bar_button_items_detail::scriptItem("rbarbutton_help", kQXScriptTagHelp, std::move(b));
}
pf::ui::BarButtonItemPtr SetMoreItem(QXBarItemBlock b) {
    return bar_button_items_detail::scriptItem("rbarbutton_more", kQXScriptTagMore, std::move(b));
}

QXBarItems ScriptToolbarItem(QXBarItemBlock add, QXBarItemBlock del, QXBarItemBlock import, QXBarItemBlock info,
                             QXBarItemBlock more) {
    return {VTFixed(20),         SetAddItem(std::move(add)),   VTFlexible(), SetDelItem(std::move(del)),
            VTFlexible(),        SetImportItem(std::move(import)), VTFlexible(), SetInfoItem(std::move(info)),
            VTFlexible(),        SetMoreItem(std::move(more)), VTFixed(20)};
}

QXBarItems ScriptToolbarItem(QXBarItemBlock add, QXBarItemBlock del, QXBarItemBlock import) {
    return {VTFixed(20), SetAddItem(std::move(add)),       VTFlexible(), SetDelItem(std::move(del)),
            VTFlexible(), SetImportItem(std::move(import)), VTFixed(20)};
}

QXBarItems ScriptToolbarAddItem(QXBarItemBlock add, QXBarItemBlock test, QXBarItemBlock del) {
    return {VTFixed(20), SetAddItem(std::move(add)),  VTFlexible(), SetTestItem(std::move(test)),
            VTFlexible(), SetDelItem(std::move(del)), VTFixed(20)};
}

QXBarItems ScriptToolbarAddItem(QXBarItemBlock add, QXBarItemBlock del) {
    return {VTFixed(20), SetAddItem(std::move(add)), VTFlexible(), SetDelItem(std::move(del)), VTFixed(20)};
}

QXBarItems ScriptToolbarHelp(QXBarItemBlock help, QXBarItemBlock add) {
    return {VTFixed(20), SetHelpItem(std::move(help)), VTFlexible(), SetAddItem(std::move(add)), VTFixed(20)};
}

QXBarItems ScriptToolbarAddItem(QXBarItemBlock add) { return {VTFlexible(), SetAddItem(std::move(add)), VTFixed(20)}; }

QXBarItems ScriptToolbarDelItem(QXBarItemBlock del) { return {VTFlexible(), SetDelItem(std::move(del)), VTFixed(20)}; }

pf::ui::BarButtonItemPtr barButtonItemForTag(const QXBarItems& items, long tag) {
    for (const auto& item : items)
        if (item && item->tag == tag) return item;
    return nullptr;
}

pf::ui::BarButtonItemPtr barButtonItemAtIndex(const QXBarItems& items, long index) {
    if (index < 0 || index >= long(items.size())) return nullptr;
    const auto& item = items[std::size_t(index)];
    if (!item || (item->imageName().empty() && item->title().empty())) return nullptr;
    return item;
}

}  // namespace lunvex::ui
