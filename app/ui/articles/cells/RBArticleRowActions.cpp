#include "app/ui/articles/cells/RBArticleRowActions.h"

#include "app/feeds/model/QXEModel.h"
#include "app/shell/ListMenu.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"

namespace lunvex::ui {

std::optional<std::string> RBArticleRowKeyIdentifier(const std::string& key) {
    for (const auto& command : shell::articleRowKeyTable())
        if (command.accelerator == key) return command.identifier;
    return std::nullopt;
}

std::shared_ptr<RBArticleRowActions> RBArticleRowActions::make(std::shared_ptr<RBSourceManager> manager) {
    return std::make_shared<RBArticleRowActions>(std::move(manager));
}

std::shared_ptr<RBSourceManager> RBArticleRowActions::manager() const {
    return manager_ ? manager_ : RBSourceManager::mg();
}

bool RBArticleRowActions::perform(const std::string& identifier, const std::shared_ptr<RBListSectionMiddle>& cell) {
    if (!cell) return false;
    return perform(identifier, std::dynamic_pointer_cast<QXEModel>(cell->item()), cell);
}

bool RBArticleRowActions::perform(const std::string& identifier, const std::shared_ptr<QXEModel>& model,
                                  std::weak_ptr<RBListSectionMiddle> cell) {
    if (!model) return false;
    std::weak_ptr<RBArticleRowActions> weak = weak_from_this();
    // The row may show another article by the time the store answers.
    auto redraw = [weak, cell](const std::shared_ptr<QXEModel>& changed, bool ok) {
        auto row = cell.lock();
        if (ok && row && row->item() == changed) row->refreshFlags();
        if (auto self = weak.lock(); self && self->flagChanged) self->flagChanged(changed, ok);
    };
    if (identifier == "open") {
        if (!open) return false;
        open(model);
        return true;
    }
    auto mg = manager();
    if (!mg) return false;
    if (identifier == "favor") {
        mg->trySaveModelFavor(model, !model->favored(), redraw);
        return true;
    }
    if (identifier == "mark") {
        mg->trySaveModelMarkReaded(model, !model->readed(), redraw);
        return true;
    }
    if (identifier == "del") {
        mg->trySaveModelDelete(model, true, nullptr, [weak](const std::shared_ptr<QXEModel>& gone, bool ok) {
            if (auto self = weak.lock(); self && self->deleted) self->deleted(gone, ok);
        });
        return true;
    }
    return false;
}

RBCellMenuItem::Handler RBArticleRowActions::menuHandler(std::weak_ptr<RBListSectionMiddle> cell) {
    std::weak_ptr<RBArticleRowActions> weak = weak_from_this();
    return [weak, cell](RBCellMenuAdapter*, const RBCellMenuItem& item, pf::ui::MenuAction&) {
        auto self = weak.lock();
        return self && self->perform(item.identifier, cell.lock());
    };
}

}  // namespace lunvex::ui
