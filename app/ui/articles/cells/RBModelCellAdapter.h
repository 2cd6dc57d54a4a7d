#pragma once
// RBModelCellAdapter: the context menu of an article row. It lists the
// article's items (copy, screenshot, share, open, view the description, and
// unless disableCM: mark read or unread, favourite, delete), performs the
// ones that concern the article alone (copy, screenshot) and answers false
// for the rest, which the list screen's handler (customMenuItemsHandlerBlock)
// then performs. The cell makes it with its blocks, which hold the cell
// weakly; the list sets disableCM and its handler. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/tables/RBCellMenuAdapter.h"
#include "foundation/value/Dictionary.h"
#include "ui/ViewController.h"

namespace lunvex {
class QXEModelProtocol;
}

namespace lunvex::ui {

class RBModelCellAdapter : public RBCellMenuAdapter {
public:
    static std::shared_ptr<RBModelCellAdapter> make() { return std::make_shared<RBModelCellAdapter>(); }

    std::function<pf::ui::ViewPtr(RBModelCellAdapter&)> getCell;
    std::function<pf::ui::ViewPtr(RBModelCellAdapter&)> getPreView;
    std::function<std::shared_ptr<QXEModelProtocol>(RBModelCellAdapter&)> getCellData;
    std::function<void(RBModelCellAdapter&, long flag)> didDismiss;
    std::function<void(RBModelCellAdapter&, long flag)> willPop;
    std::weak_ptr<pf::ui::ViewController> presenttingVc;

    bool disableCM = false;
    std::optional<pf::Dictionary> hitViewInformation;

    std::optional<RBCellMenuInfo> providerMenuInfo() override { return std::nullopt; }
    std::optional<std::vector<RBCellMenuItem>> providerMenuChildren() override;
    void customMenuAction(pf::ui::MenuAction& action, const RBCellMenuItem& item) override { (void)action, (void)item; }

    // True when handled here; "mark", "favor", "del", "open" and any other
    // identifier answer false for the list screen.
    bool _menuHandleIdentifier(const std::string& identifier);
    // The point information at pointValue (from the table's coordinates into the cell's).
    std::optional<pf::Dictionary> resetHitToPhoto();

    // Renders the cell for the screenshot and share items (null image when none).
    static std::function<pf::graphics::Image(pf::ui::View&)>& cellRenderer();
    // Opens the share sheet (title, address, text, pictures); by default the
    // shell's sheet while the GTK application runs.
    using ShareOpener = std::function<void(const std::optional<std::string>& title, const std::optional<std::string>& url,
                                           const std::optional<std::string>& content,
                                           const std::vector<pf::graphics::Image>& images)>;
    static ShareOpener& shareOpener();
    // Opens the full description of an article (set by the router's owner).
    static std::function<void(const std::shared_ptr<QXEModelProtocol>&)>& descriptionOpener();
};

}  // namespace lunvex::ui
