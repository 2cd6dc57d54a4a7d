#pragma once
// RBSourceCellMenuAdapter: what the row menus of the source lists share —
// the row and its data as the screen supplies them, the presenting screen,
// the items it lists, and choosing an item as the menu would. Self is the menu class (the blocks
// hear it), Data what a row shows. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/sources/cells/RBSourceMenuHost.h"
#include "app/ui/tables/RBCellMenuAdapter.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

template <class Self, class Data>
class RBSourceCellMenuAdapter : public RBCellMenuAdapter {
public:
    std::function<std::shared_ptr<pf::ui::TableViewCell>()> getCell;
    std::function<std::shared_ptr<Data>()> getCellData;
    std::function<void(Self&)> didDismiss;
    std::function<void(Self&)> willPop;
    // The screen showing the menu (held weakly); the defaults when none.
    std::weak_ptr<RBSourceMenuHost> presenttingVc;

    // The identifiers of the listed items, in order (what the menu shows).
    std::vector<std::string> menuIdentifiers() {
        std::vector<std::string> ids;
        if (auto items = providerMenuChildren())
            for (const auto& item : *items) ids.push_back(item.identifier);
        return ids;
    }
    // Runs the item of that identifier as the menu would; false when not listed.
    bool chooseItem(const std::string& identifier) {
        auto items = providerMenuChildren();
        if (!items) return false;
        for (const auto& item : *items) {
            if (item.identifier != identifier) continue;
            pf::ui::MenuAction action(item.title);
            if (item.handler && item.handler(this, item, action)) return true;
            if (customMenuItemsHandlerBlock && customMenuItemsHandlerBlock(this, item, action)) return true;
            customMenuAction(action, item);
            return true;
        }
        return false;
    }
    void dismissed() {
        if (didDismiss) didDismiss(static_cast<Self&>(*this));
    }

protected:
    // A listed item (its title localized) that the menu's own command
    // handler carries out; held weakly, a menu that is gone does nothing.
    RBCellMenuItem menuItem(const char* identifier, const char* title, const char* image) {
        std::weak_ptr<RBCellMenuAdapter> weak = weak_from_this();
        RBCellMenuItem item;
        item.identifier = identifier;
        item.title = yw::localized(title);
        item.image = image;
        item.handler = [weak](RBCellMenuAdapter*, const RBCellMenuItem& chosen, pf::ui::MenuAction&) {
            auto self = std::static_pointer_cast<Self>(weak.lock());
            return self ? self->_menuHandleIdentifier(chosen.identifier) : false;
        };
        return item;
    }
    // The presenting screen, or the application's defaults when it is gone.
    std::shared_ptr<RBSourceMenuHost> host() {
        if (auto shown = presenttingVc.lock()) return shown;
        static const auto fallback = std::make_shared<RBSourceMenuHost>();
        return fallback;
    }
};

}  // namespace lunvex::ui
