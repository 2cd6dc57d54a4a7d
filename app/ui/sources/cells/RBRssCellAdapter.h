#pragma once
// RBRssCellAdapter: the context menu of a source row. It lists the commands
// that fit the row's source (feed, folder or filter set, account feed, other)
// and carries out those that need nothing from the screen: copy, screenshot,
// share, configuration, refresh and activate. Pin, unpin, add to a folder,
// mark read or unread and delete are listed but answered false, so that the
// hosting screen's item handler carries them out (or nothing happens). Only
// "Screen Shot" keeps a picture in the album; "Share" only passes it on.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/sources/cells/RBSourceCellMenuAdapter.h"
#include "app/ui/sources/cells/RBSourceMenuHost.h"
#include "foundation/value/Data.h"
#include "foundation/value/Dictionary.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class RBRssCellAdapter : public RBSourceCellMenuAdapter<RBRssCellAdapter, RBRssBaseProtocol> {
public:
    // Filled by the screen before the menu opens ("enableTopAction" = 1 on the home list).
    pf::Dictionary userInfo;

    std::optional<std::vector<RBCellMenuItem>> providerMenuChildren() override;
    // True when the command was carried out here (or there is nothing to
    // do); false when the hosting screen must carry it out.
    bool _menuHandleIdentifier(const std::string& identifier);
};

}  // namespace lunvex::ui
