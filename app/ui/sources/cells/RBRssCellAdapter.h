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
#include "app/ui/tables/RBCellMenuAdapter.h"
#include "foundation/value/Data.h"
#include "foundation/value/Dictionary.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

// What a menu needs of the screen that shows it. The defaults use the
// application's own services; screens and tests replace what they show.
class RBSourceMenuHost {
public:
    virtual ~RBSourceMenuHost() = default;
    virtual void showSuccess(const std::string& text);
    virtual void showTextSuccess();
    virtual void showTextFail();
    // The row drawn into a PNG; none when it cannot be drawn (no display).
    virtual std::optional<pf::Data> imageWithCell(pf::ui::TableViewCell& cell);
    // Keeps the picture in the application's album (a folder of the user's
    // documents); the block hears whether it was written.
    virtual void saveImageToAlbum(const pf::Data& png, std::function<void(bool)> completion);
    virtual void shareSheet(const std::string& title, const std::optional<std::string>& url, const std::string& content,
                            const std::vector<pf::Data>& images);
    virtual void openSourceSettings(const RBRssPtr& source);
    // A manual download whose outcome is reported to the user.
    virtual void refreshSource(const RBRssPtr& source);
    virtual void activateAccountFeed(const RBRssPtr& source);
};

class RBRssCellAdapter : public RBCellMenuAdapter {
public:
    std::function<std::shared_ptr<pf::ui::TableViewCell>()> getCell;
    std::function<std::shared_ptr<RBRssBaseProtocol>()> getCellData;
    std::function<void(RBRssCellAdapter&)> didDismiss;
    std::function<void(RBRssCellAdapter&)> willPop;
    // The screen showing the menu (held weakly); the defaults when none.
    std::weak_ptr<RBSourceMenuHost> presenttingVc;
    // Filled by the screen before the menu opens ("enableTopAction" = 1 on the home list).
    pf::Dictionary userInfo;

    std::optional<std::vector<RBCellMenuItem>> providerMenuChildren() override;
    // True when the command was carried out here (or there is nothing to
    // do); false when the hosting screen must carry it out.
    bool _menuHandleIdentifier(const std::string& identifier);
    // The identifiers of the listed items, in order (what the menu shows).
    std::vector<std::string> menuIdentifiers();
    // Runs the item of that identifier as the menu would; false when not listed.
    bool chooseItem(const std::string& identifier);
    void dismissed() {
        if (didDismiss) didDismiss(*this);
    }

private:
    // The presenting screen, or the application's defaults when it is gone.
    std::shared_ptr<RBSourceMenuHost> host();
};

}  // namespace lunvex::ui
