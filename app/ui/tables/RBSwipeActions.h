#pragma once
// RBSwipeActions: the row delete action with its confirmations. On the desktop
// the action sits in the row's context menu (menuAction). With
// a confirmation mask the first press lays a label (tag 2440) over the row
// showing the delete title and the second press deletes; an alert or a sheet
// may confirm instead. The delete handler gets the confirmation's result
// (−1 when none is configured) and must call the completion. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "ui/IndexPath.h"
#include "ui/Menu.h"
#include "ui/TableView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class RBContextualAction;
using RBDeleteCompletion = std::function<void(bool done)>;
using RBDeleteHandler =
    std::function<void(RBContextualAction& action, const pf::ui::ViewPtr& source, long index, RBDeleteCompletion completion)>;
// result > 0 confirms (1 the alert's button, the sheet's option index), 0 cancels, −1 none configured.
using RBDeleteConfirmation =
    std::function<void(RBContextualAction& action, const pf::ui::ViewPtr& source, std::function<void(long result)> result)>;

class RBContextualAction : public std::enable_shared_from_this<RBContextualAction> {
public:
    std::string title;
    bool destructive = false;
    std::function<void(RBContextualAction& action, const pf::ui::ViewPtr& source, RBDeleteCompletion completion)> handler;
    void perform(const pf::ui::ViewPtr& source, RBDeleteCompletion completion) {
        if (handler) handler(*this, source, std::move(completion));
    }

    static constexpr long kMaskTag = 2440;
    // The delete action; the mask lies over the row's cell (or the table).
    static std::shared_ptr<RBContextualAction> contextualActionDeleteTitle(
        const std::string& deleteTitle, bool maskConfirm, RBDeleteConfirmation confirmation, RBDeleteHandler deleteHandler,
        const std::shared_ptr<pf::ui::TableView>& table, pf::ui::IndexPath indexPath);
    // The delete action and, with a last title, a last action beside it
    // (the delete action then uses the mask): while the mask shows, the last
    // action confirms the delete (index 0 without a confirmation); otherwise
    // it runs the last handler. Alert form: a non-empty message is confirmed
    // by an alert on screen (1 confirm, 0 cancel).
    using LastHandler =
        std::function<void(RBContextualAction& action, const pf::ui::ViewPtr& source, RBDeleteCompletion completion)>;
    static std::vector<std::shared_ptr<RBContextualAction>> contextualActionLastTitle(
        std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
        std::optional<std::string> deleteAlertTitle, RBDeleteHandler deleteHandler,
        const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
        pf::ui::IndexPath indexPath);
    // Sheet form: with a destructive title or other options, a sheet on
    // screen confirms and reports the chosen option's index (−1 for none).
    static std::vector<std::shared_ptr<RBContextualAction>> contextualActionSheetLastTitle(
        std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
        std::optional<std::string> deleteSheetTitle, std::optional<std::string> deleteDestructiveTitle,
        const std::vector<std::string>& deleteSheets, RBDeleteHandler deleteHandler,
        const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
        pf::ui::IndexPath indexPath);
    // The last action's colour (unset: the platform's).
    std::optional<pf::graphics::Color> backgroundColor;

    // The same action as a context-menu item of the row shown by source.
    std::shared_ptr<pf::ui::MenuAction> menuAction(const pf::ui::ViewPtr& source, RBDeleteCompletion completion = {});
    // The mask showing on a row's cell or the table, if any.
    static pf::ui::ViewPtr maskLabel(const pf::ui::ViewPtr& target);
};

}  // namespace lunvex::ui
