#pragma once
// RBCellMenuAdapter: a table cell's context menu described by plain records.
// The menu record gives the title, image, options and identifier; each item
// record an action (or a ready element placed unchanged). A chosen item asks
// its own handler, then the adapter's handler block, then
// customMenuAction — the first that answers true ends it. The menu shows
// through pf::ui::ContextMenuInteraction (a GtkPopoverMenu). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "ui/IndexPath.h"
#include "ui/Menu.h"
#include "ui/TableView.h"

namespace lunvex::ui {

class RBCellMenuAdapter;

struct RBCellMenuInfo {
    std::optional<std::string> title;
    std::optional<std::string> image;
    std::optional<long> options;  // 1 inline, any other number destructive
    std::optional<std::string> identifier;
};

struct RBCellMenuItem {
    using Handler = std::function<bool(RBCellMenuAdapter* adapter, const RBCellMenuItem& item, pf::ui::MenuAction& action)>;
    std::optional<pf::ui::MenuElement> action;  // a ready element, placed unchanged
    std::string title;
    std::string image;
    std::string identifier;  // what the screens dispatch on ("markRead")
    Handler handler;
    std::optional<std::string> discoverabilityTitle;
    std::optional<unsigned> attributes;  // disabled 1, destructive 2, hidden 4
    std::optional<long> state;           // off 0, on 1, mixed 2
};

class RBCellMenuAdapter : public std::enable_shared_from_this<RBCellMenuAdapter> {
public:
    virtual ~RBCellMenuAdapter() = default;

    std::weak_ptr<pf::ui::TableView> tableView;
    std::optional<pf::Point> pointValue;
    std::optional<pf::ui::IndexPath> indexPath;

    std::function<std::optional<RBCellMenuInfo>(RBCellMenuAdapter&)> customMenuInfo;
    std::function<std::optional<std::vector<RBCellMenuItem>>(RBCellMenuAdapter&)> customMenuItems;
    RBCellMenuItem::Handler customMenuItemsHandlerBlock;

    // What a subclass supplies when no block answers.
    virtual std::optional<RBCellMenuInfo> providerMenuInfo() { return std::nullopt; }
    virtual std::optional<std::vector<RBCellMenuItem>> providerMenuChildren() { return std::nullopt; }
    // The last handler of a chosen item.
    virtual void customMenuAction(pf::ui::MenuAction& action, const RBCellMenuItem& item) { (void)action, (void)item; }

    // The row's menu (stores the table, row and point); nullptr for no menu.
    std::shared_ptr<pf::ui::Menu> contextMenuForRow(const std::shared_ptr<pf::ui::TableView>& table,
                                                    pf::ui::IndexPath indexPath, pf::Point point);
    // The menu from the records alone.
    std::shared_ptr<pf::ui::Menu> buildMenu();
    static constexpr const char* kDefaultMenuIdentifier = "__menu";
};

}  // namespace lunvex::ui
