#pragma once
// RBContiansCellMenuAdapter: the context menu of an account tree row. It
// offers "copy" (the node's copy text to the pasteboard, then a success
// toast) and "share" (the row's picture with the node's share title and
// text). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/sources/cells/RBRssCellAdapter.h"
#include "app/ui/tables/RBCellMenuAdapter.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class ANodeAdpter;

class RBContiansCellMenuAdapter : public RBCellMenuAdapter {
public:
    std::function<std::shared_ptr<pf::ui::TableViewCell>()> getCell;
    std::function<std::shared_ptr<ANodeAdpter>()> getCellData;
    std::function<void(RBContiansCellMenuAdapter&)> didDismiss;
    std::function<void(RBContiansCellMenuAdapter&)> willPop;
    // The screen showing the menu (held weakly); the defaults when none.
    std::weak_ptr<RBSourceMenuHost> presenttingVc;

    std::optional<std::vector<RBCellMenuItem>> providerMenuChildren() override;
    // True when the command was carried out here (or there is nothing to do).
    bool _menuHandleIdentifier(const std::string& identifier);
    std::vector<std::string> menuIdentifiers();
    // Runs the item of that identifier as the menu would; false when not listed.
    bool chooseItem(const std::string& identifier);
    void dismissed() {
        if (didDismiss) didDismiss(*this);
    }

private:
    std::shared_ptr<RBSourceMenuHost> host();
};

}  // namespace lunvex::ui
