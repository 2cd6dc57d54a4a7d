#include "app/ui/tables/RBCellMenuAdapter.h"

namespace lunvex::ui {

std::shared_ptr<pf::ui::Menu> RBCellMenuAdapter::contextMenuForRow(const std::shared_ptr<pf::ui::TableView>& table,
                                                                   pf::ui::IndexPath row, pf::Point point) {
    tableView = table;
    indexPath = row;
    pointValue = point;
    return buildMenu();
}

std::shared_ptr<pf::ui::Menu> RBCellMenuAdapter::buildMenu() {
    std::optional<RBCellMenuInfo> info;
    if (customMenuInfo) info = customMenuInfo(*this);
    if (!info) info = providerMenuInfo();
    std::optional<std::vector<RBCellMenuItem>> items;
    if (customMenuItems) items = customMenuItems(*this);
    if (!items) items = providerMenuChildren();

    std::vector<pf::ui::MenuElement> children;
    if (items) {
        std::weak_ptr<RBCellMenuAdapter> weak = weak_from_this();
        for (const auto& item : *items) {
            if (item.action) {
                children.push_back(*item.action);
                continue;
            }
            // The item's identifier travels in the property list: pf::ui runs
            // identified actions as application actions, and these run their chain.
            auto action = std::make_shared<pf::ui::MenuAction>(
                item.title, [weak, item](pf::ui::MenuAction& chosen) {
                    auto adapter = weak.lock();
                    if (item.handler && item.handler(adapter.get(), item, chosen)) return;
                    if (!adapter) return;
                    if (adapter->customMenuItemsHandlerBlock &&
                        adapter->customMenuItemsHandlerBlock(adapter.get(), item, chosen)) {
                        return;
                    }
                    adapter->customMenuAction(chosen, item);
                });
            action->imageName = item.image;
            action->propertyList = pf::Value(item.identifier);
            if (item.attributes) action->attributes = *item.attributes;
            if (item.state) action->checked = *item.state == 1;
            children.push_back(action);
        }
    }

    if (info && (info->title || info->image)) {
        // A title alone gives no menu.
        if (!info->image && !info->options) return nullptr;
        unsigned options = pf::ui::kMenuOptionsDisplayInline;
        if (info->options && *info->options != 1) options = pf::ui::kMenuOptionsDestructive;
        auto menu = pf::ui::Menu::make(info->title.value_or(""), info->identifier.value_or(kDefaultMenuIdentifier),
                                       options, std::move(children));
        menu->displayInline = options == pf::ui::kMenuOptionsDisplayInline;
        return menu;
    }
    if (children.empty()) return nullptr;
    return pf::ui::Menu::make("", kDefaultMenuIdentifier, 0, std::move(children));
}

}  // namespace lunvex::ui
