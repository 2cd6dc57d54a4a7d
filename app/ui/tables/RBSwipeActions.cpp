#include "app/ui/tables/RBSwipeActions.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/common/theme/CKUtils.h"
#include "app/ui/framework/feedback/Alerts.h"

#include "ui/Label.h"

namespace lunvex::ui {

namespace {
// The key of the mask label stored on the row's cell (or the table).
const char kEditDelCellCustomMaskLabel[] = "_edit_del_cell_custom_mask_label";

pf::ui::ViewPtr rbSwipeTarget(const std::shared_ptr<pf::ui::TableView>& table, pf::ui::IndexPath indexPath) {
    if (!table) return nullptr;
    if (auto cell = table->cellForRow(indexPath)) return cell;
    return table;
}
}  // namespace

pf::ui::ViewPtr RBContextualAction::maskLabel(const pf::ui::ViewPtr& target) {
    if (!target) return nullptr;
    auto label = target->attachedValue(kEditDelCellCustomMaskLabel).asObjectOf<pf::ui::View>();
    return label && label->superview() ? label : nullptr;
}

std::shared_ptr<pf::ui::MenuAction> RBContextualAction::menuAction(const pf::ui::ViewPtr& source,
                                                                 RBDeleteCompletion completion) {
    std::weak_ptr<RBContextualAction> weak = weak_from_this();
    std::weak_ptr<pf::ui::View> weakSource = source;
    auto item = std::make_shared<pf::ui::MenuAction>(title, [weak, weakSource, completion](pf::ui::MenuAction&) {
        if (auto action = weak.lock()) action->perform(weakSource.lock(), completion);
    });
    if (destructive) item->attributes = pf::ui::kMenuDestructive;
    return item;
}

std::shared_ptr<RBContextualAction> RBContextualAction::contextualActionDeleteTitle(
    const std::string& deleteTitle, bool maskConfirm, RBDeleteConfirmation confirmation, RBDeleteHandler deleteHandler,
    const std::shared_ptr<pf::ui::TableView>& table, pf::ui::IndexPath indexPath) {
    // A stale mask of an earlier press goes.
    if (auto target = rbSwipeTarget(table, indexPath)) {
        if (auto old = target->attachedValue(kEditDelCellCustomMaskLabel).asObjectOf<pf::ui::View>()) old->removeFromSuperview();
        target->setAttachedValue(kEditDelCellCustomMaskLabel, pf::Value());
    }
    auto action = std::make_shared<RBContextualAction>();
    action->title = deleteTitle;
    action->destructive = true;
    std::weak_ptr<pf::ui::TableView> weakTable = table;
    action->handler = [maskConfirm, confirmation, deleteHandler, weakTable, indexPath, deleteTitle](
                          RBContextualAction& self, const pf::ui::ViewPtr& source, RBDeleteCompletion completion) {
        // An alert may answer after the caller let the action go: it stays alive for it.
        auto confirmed = [keep = self.shared_from_this(), source, deleteHandler, completion](long result) {
            if (result > 0 && deleteHandler) {
                deleteHandler(*keep, source, result, completion);
            } else if (completion) {
                completion(false);
            }
        };
        auto holder = source ? source : rbSwipeTarget(weakTable.lock(), indexPath);
        if (maskConfirm && holder && !holder->viewWithTag(kMaskTag)) {
            auto label = std::make_shared<pf::ui::Label>();
            label->setText("    " + deleteTitle);
            label->setTag(kMaskTag);
            label->setFrame(holder->bounds());
            label->addStyleClass("destructive-mask");
            holder->addSubview(label);
            if (auto target = rbSwipeTarget(weakTable.lock(), indexPath)) {
                target->setAttachedValue(kEditDelCellCustomMaskLabel, pf::Value(std::static_pointer_cast<pf::Object>(label)));
            }
            // Without a confirmation the row stays open under the mask.
            if (confirmation) confirmation(self, source, confirmed);
            return;
        }
        if (confirmation) {
            confirmation(self, source, confirmed);
        } else if (deleteHandler) {
            deleteHandler(self, source, -1, completion);
        } else if (completion) {
            completion(false);
        }
    };
    return action;
}

namespace rb_swipe_detail {

std::vector<std::shared_ptr<RBContextualAction>> lastForm(std::optional<std::string> lastTitle,
                                                          RBContextualAction::LastHandler lastHandler,
                                                          const std::string& deleteTitle,
                                                          RBDeleteConfirmation confirmation, RBDeleteHandler deleteHandler,
                                                          const std::shared_ptr<pf::ui::TableView>& table,
                                                          pf::ui::IndexPath indexPath) {
    const bool hasLast = lastTitle.has_value();
    std::vector<std::shared_ptr<RBContextualAction>> actions{RBContextualAction::contextualActionDeleteTitle(
        deleteTitle, hasLast, confirmation, deleteHandler, table, indexPath)};
    if (!hasLast) return actions;
    auto last = std::make_shared<RBContextualAction>();
    last->title = *lastTitle;
    if (auto c = CKUtils::AA_UIContextualActionBgColor1())
        last->backgroundColor = pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha);
    std::weak_ptr<pf::ui::TableView> weakTable = table;
    last->handler = [lastHandler, confirmation, deleteHandler, weakTable, indexPath](
                        RBContextualAction& self, const pf::ui::ViewPtr& source, RBDeleteCompletion completion) {
        if (!RBContextualAction::maskLabel(rbSwipeTarget(weakTable.lock(), indexPath))) {
            if (lastHandler) lastHandler(self, source, completion);
            return;
        }
        // The mask shows: this tap confirms the delete.
        if (!confirmation) {
            if (deleteHandler) {
                deleteHandler(self, source, 0, completion);
            } else if (completion) {
                completion(false);
            }
            return;
        }
        // The answer may come later, from an alert: the action stays alive for it.
        confirmation(self, source, [keep = self.shared_from_this(), source, deleteHandler, completion](long result) {
            if (result >= 1 && deleteHandler) {
                deleteHandler(*keep, source, result, completion);
            } else if (completion) {
                completion(false);
            }
        });
    };
    actions.push_back(last);
    return actions;
}

}  // namespace rb_swipe_detail

std::vector<std::shared_ptr<RBContextualAction>> RBContextualAction::contextualActionLastTitle(
    std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
    std::optional<std::string> deleteAlertTitle, RBDeleteHandler deleteHandler,
    const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
    pf::ui::IndexPath indexPath) {
    RBDeleteConfirmation confirmation;
    if (deleteAlertTitle && !deleteAlertTitle->empty()) {
        std::weak_ptr<pf::ui::ViewController> weakScreen = screen;
        confirmation = [weakScreen, message = *deleteAlertTitle](RBContextualAction&, const pf::ui::ViewPtr&,
                                                                  std::function<void(long)> result) {
            auto screen = weakScreen.lock();
            if (!screen) return result(0);
            ACMessageConfirm(*screen, message, [result](const std::string&, bool yes) { result(yes ? 1 : 0); });
        };
    }
    return rb_swipe_detail::lastForm(std::move(lastTitle), std::move(lastHandler), deleteTitle, std::move(confirmation),
                                     std::move(deleteHandler), table, indexPath);
}

std::vector<std::shared_ptr<RBContextualAction>> RBContextualAction::contextualActionSheetLastTitle(
    std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
    std::optional<std::string> deleteSheetTitle, std::optional<std::string> deleteDestructiveTitle,
    const std::vector<std::string>& deleteSheets, RBDeleteHandler deleteHandler,
    const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
    pf::ui::IndexPath indexPath) {
    RBDeleteConfirmation confirmation;
    if (deleteDestructiveTitle || !deleteSheets.empty()) {
        std::weak_ptr<pf::ui::ViewController> weakScreen = screen;
        confirmation = [weakScreen, title = std::move(deleteSheetTitle), destructive = std::move(deleteDestructiveTitle),
                        others = deleteSheets](RBContextualAction&, const pf::ui::ViewPtr&,
                                               std::function<void(long)> result) {
            auto screen = weakScreen.lock();
            if (!screen) return result(0);
            qx_presentAlert(*screen, pf::ui::AlertStyle::ActionSheet, title, std::nullopt, yw::localized("Cancel"),
                            destructive, others,
                            [result](pf::ui::AlertAction&, long index) { result(index < 0 ? -1 : index); });
        };
    }
    return rb_swipe_detail::lastForm(std::move(lastTitle), std::move(lastHandler), deleteTitle, std::move(confirmation),
                                     std::move(deleteHandler), table, indexPath);
}

std::shared_ptr<RBSwipeActionsConfiguration> RBContextualAction::AlertSwipeActionsConfigurationLastTitle(
    std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
    std::optional<std::string> deleteAlertTitle, LastHandler deleteHandler,
    const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
    pf::ui::IndexPath indexPath) {
    const bool hasLast = lastTitle.has_value();
    RBDeleteHandler adapted;
    if (deleteHandler) {
        adapted = [deleteHandler](RBContextualAction& action, const pf::ui::ViewPtr& source, long,
                                  RBDeleteCompletion completion) { deleteHandler(action, source, std::move(completion)); };
    }
    auto configuration = std::make_shared<RBSwipeActionsConfiguration>(
        contextualActionLastTitle(std::move(lastTitle), std::move(lastHandler), deleteTitle, std::move(deleteAlertTitle),
                                  std::move(adapted), screen, table, indexPath));
    if (hasLast) configuration->performsFirstActionWithFullSwipe = false;
    return configuration;
}

std::shared_ptr<RBSwipeActionsConfiguration> RBContextualAction::SheetSwipeActionsConfigurationLastTitle(
    std::optional<std::string> lastTitle, LastHandler lastHandler, const std::string& deleteTitle,
    std::optional<std::string> sheetTitle, std::optional<std::string> sheetDestructiveTitle,
    const std::vector<std::string>& sheetTitles, RBDeleteHandler deleteHandler,
    const std::shared_ptr<pf::ui::ViewController>& screen, const std::shared_ptr<pf::ui::TableView>& table,
    pf::ui::IndexPath indexPath) {
    const bool hasLast = lastTitle.has_value();
    auto configuration = std::make_shared<RBSwipeActionsConfiguration>(contextualActionSheetLastTitle(
        std::move(lastTitle), std::move(lastHandler), deleteTitle, std::move(sheetTitle),
        std::move(sheetDestructiveTitle), sheetTitles, std::move(deleteHandler), screen, table, indexPath));
    if (hasLast) configuration->performsFirstActionWithFullSwipe = false;
    return configuration;
}

std::vector<std::shared_ptr<pf::ui::MenuAction>> RBSwipeActionsConfiguration::menuActions(
    const pf::ui::ViewPtr& source, RBDeleteCompletion completion) const {
    std::vector<std::shared_ptr<pf::ui::MenuAction>> items;
    for (const auto& action : actions) items.push_back(action->menuAction(source, completion));
    return items;
}

std::vector<std::shared_ptr<pf::ui::Button>> RBSwipeActionsConfiguration::hoverButtons(const pf::ui::ViewPtr& source,
                                                                                      RBDeleteCompletion completion) const {
    std::vector<std::shared_ptr<pf::ui::Button>> buttons;
    const auto row = source ? source->bounds() : pf::Rect{};
    double right = row.size.width;
    std::weak_ptr<pf::ui::View> weakSource = source;
    for (const auto& action : actions) {
        right -= kHoverButtonWidth;
        auto button = std::make_shared<pf::ui::Button>(pf::makeRect(right, 0, kHoverButtonWidth, row.size.height));
        button->setTitle(action->title);
        if (action->destructive) button->addStyleClass("destructive-action");
        if (action->backgroundColor) button->setBackgroundColor(*action->backgroundColor);
        // The buttons belong to the row's view: they hold the action weakly.
        std::weak_ptr<RBContextualAction> weak = action;
        button->addAction(pf::ui::kControlEventTouchUpInside, [weak, weakSource, completion](pf::ui::Control&) {
            if (auto a = weak.lock()) a->perform(weakSource.lock(), completion);
        });
        buttons.push_back(button);
    }
    return buttons;
}

bool RBSwipeActionsConfiguration::handleKey(const std::string& input, unsigned modifierFlags,
                                            const pf::ui::ViewPtr& source, RBDeleteCompletion completion) const {
    if (actions.empty() || input != "Delete") return false;
    if (modifierFlags == pf::ui::kKeyShift) {
        if (!performsFirstActionWithFullSwipe) return false;
    } else if (modifierFlags != 0) {
        return false;
    }
    actions.front()->perform(source, std::move(completion));
    return true;
}

}  // namespace lunvex::ui
