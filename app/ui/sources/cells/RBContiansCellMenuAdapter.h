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

#include "app/ui/sources/cells/RBSourceCellMenuAdapter.h"

namespace lunvex::ui {

class ANodeAdpter;

class RBContiansCellMenuAdapter : public RBSourceCellMenuAdapter<RBContiansCellMenuAdapter, ANodeAdpter> {
public:
    std::optional<std::vector<RBCellMenuItem>> providerMenuChildren() override;
    // True when the command was carried out here (or there is nothing to do).
    bool _menuHandleIdentifier(const std::string& identifier);
};

}  // namespace lunvex::ui
