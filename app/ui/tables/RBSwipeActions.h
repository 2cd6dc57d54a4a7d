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
#include "ui/Controls.h"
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

    // The alert and sheet forms wrapped in a configuration; with a last title
    // the first action is not performed by a full swipe. The alert form's
    // delete handler takes no index.
    static std::shared_ptr<class RBSwipeActionsConfiguration> AlertSwipeActionsConfigurationLastTitle(
        std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
        std::optional<std::string> deleteAlertTitle, LastHandler deleteHandler,
        const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
        pf::ui::IndexPath indexPath);
    static std::shared_ptr<class RBSwipeActionsConfiguration> SheetSwipeActionsConfigurationLastTitle(
        std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
        std::optional<std::string> sheetTitle, std::optional<std::string> sheetDestructiveTitle,
        const std::vector<std::string>& sheetTitles, RBDeleteHandler deleteHandler,
        const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
        pf::ui::IndexPath indexPath);
};

// A row's trailing actions, first (delete) to last. There is no swipe on the
// desktop: the actions become the row's context-menu items, buttons shown
// while the pointer is over the row (in swipe order, the first at the row's
// end), and keys on the selected row. Delete is a press on the first action
// (so a mask needs a second press); Shift+Delete is the full swipe and runs
// the first action only when a full swipe may.
class RBSwipeActionsConfiguration {
public:
    explicit RBSwipeActionsConfiguration(std::vector<std::shared_ptr<RBContextualAction>> actions)
        : actions(std::move(actions)) {}
    std::vector<std::shared_ptr<RBContextualAction>> actions;
    bool performsFirstActionWithFullSwipe = true;

    // source is the row's cell (the mask lies over it); the completion hears each action's outcome.
    std::vector<std::shared_ptr<pf::ui::MenuAction>> menuActions(const pf::ui::ViewPtr& source,
                                                                 RBDeleteCompletion completion = {}) const;
    // Laid out right to left from the row's trailing edge, the row's height each.
    std::vector<std::shared_ptr<pf::ui::Button>> hoverButtons(const pf::ui::ViewPtr& source,
                                                              RBDeleteCompletion completion = {}) const;
    static constexpr double kHoverButtonWidth = 74;
    // input as key names ("Delete"); true when a key ran an action.
    bool handleKey(const std::string& input, unsigned modifierFlags, const pf::ui::ViewPtr& source,
                   RBDeleteCompletion completion = {}) const;
};

}  // namespace lunvex::ui
