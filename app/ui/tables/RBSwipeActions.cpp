#include "app/ui/tables/RBSwipeActions.h"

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
        auto confirmed = [&self, source, deleteHandler, completion](long result) {
            if (result > 0 && deleteHandler) {
                deleteHandler(self, source, result, completion);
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

}  // namespace lunvex::ui
