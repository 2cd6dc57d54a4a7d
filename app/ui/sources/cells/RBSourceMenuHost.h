#pragma once
// RBSourceMenuHost: what a row menu needs of the screen that shows it. The
// defaults use the application's own services; screens and tests replace
// what they show. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/value/Data.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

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

}  // namespace lunvex::ui
