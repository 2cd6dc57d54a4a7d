#include "app/ui/articles/rows/RBSCListRowActions.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModel.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/cells/RBArticleRowActions.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "app/ui/articles/rows/RBArticleRowGeometry.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

RBSCListRowActionsPtr RBSCListRowActions::make(std::shared_ptr<RBArticleRows> rows,
                                               std::shared_ptr<RBSourceManager> manager) {
    RBSCListRowActionsPtr actions(new RBSCListRowActions(std::move(rows), std::move(manager)));
    actions->rows_->menuChosen = actions->menuHandler();
    return actions;
}

std::shared_ptr<RBSourceManager> RBSCListRowActions::manager() const {
    return manager_ ? manager_ : RBSourceManager::mg();
}

std::optional<RBIndexPath> RBSCListRowActions::indexPathOf(bool searchTable, const QXEModelPtr& article) const {
    return rows_->indexPathOf(searchTable, article);
}

void RBSCListRowActions::later(double seconds, bool searchTable, const QXEModelPtr& article,
                               std::function<void(RBSCListRowActions&, RBIndexPath)> step) {
    std::weak_ptr<RBSCListRowActions> weak = weak_from_this();
    pf::DispatchQueue::main()->after(seconds, [weak, searchTable, article, step = std::move(step)] {
        auto self = weak.lock();
        if (!self) return;
        // The rows may have moved meanwhile; a row that went is left alone.
        if (auto path = self->indexPathOf(searchTable, article)) step(*self, *path);
    });
}

// ---- marks

void RBSCListRowActions::redraw(bool searchTable, const QXEModelPtr& article) {
    auto path = indexPathOf(searchTable, article);
    auto* table = rows_->tableFor(searchTable);
    if (!path || !table) return;
    if (auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(table->cellForRow(*path))) {
        if (cell->item() != article) return;
        cell->willDisplayCell(*path);
        cell->refreshFlags();
    }
}

void RBSCListRowActions::mark(bool favor, bool searchTable, RBIndexPath indexPath, MarkCompletion completion) {
    auto article = rows_->entryAt(searchTable, indexPath);
    auto mg = manager();
    if (!article || !mg) {
        if (completion) completion(article, indexPath, false);
        return;
    }
    rows_->setUserInteractionEnabled(false);
    std::weak_ptr<RBSCListRowActions> weak = weak_from_this();
    auto done = [weak, searchTable, indexPath, completion](const std::shared_ptr<QXEModel>& model, bool ok) {
        auto self = weak.lock();
        if (completion) completion(model, indexPath, ok);
        if (!self) return;
        if (ok) self->redraw(searchTable, model);
        self->rows_->setUserInteractionEnabled(true);
    };
    if (favor) mg->trySaveModelFavor(article, !article->favored(), done);
    else mg->trySaveModelMarkReaded(article, !article->readed(), done);
}

void RBSCListRowActions::_marksFavorTableView(bool searchTable, RBIndexPath indexPath, MarkCompletion completion) {
    mark(true, searchTable, indexPath, std::move(completion));
}

void RBSCListRowActions::_marksReadmarkTableView(bool searchTable, RBIndexPath indexPath, MarkCompletion completion) {
    mark(false, searchTable, indexPath, std::move(completion));
}

// ---- removal

void RBSCListRowActions::_removeTableView(bool searchTable, RBIndexPath indexPath, bool checkBurn,
                                          RemoveDBBlock removeDB, RemoveCompletion completion) {
    auto article = rows_->entryAt(searchTable, indexPath);
    auto mg = manager();
    // Burn-after-reading takes only opened articles that are not starred.
    if (!article || !mg || (checkBurn && (!article->browsed() || article->favored()))) {
        if (completion) completion(article, indexPath, false, false);
        return;
    }
    rows_->setUserInteractionEnabled(false);
    std::weak_ptr<RBSCListRowActions> weak = weak_from_this();
    auto deletedBlock = [article, indexPath, removeDB](bool ok) {
        if (removeDB) removeDB(article, indexPath, false, ok);
    };
    auto handled = [weak, searchTable, indexPath, completion](const std::shared_ptr<QXEModel>& model, bool ok) {
        auto self = weak.lock();
        if (!self) return;
        bool sectionRemoved = false;
        if (ok) {
            // The row is found again: merges may have moved it since.
            auto path = self->indexPathOf(searchTable, model);
            if (path && !searchTable) sectionRemoved = self->_deleteTableViewRow(*path) == 2;
        }
        if (completion) completion(model, indexPath, sectionRemoved, ok);
        self->rows_->setUserInteractionEnabled(true);
    };
    // An article already in the deleted list is restored.
    mg->trySaveModelDelete(article, !article->deleted(), deletedBlock, handled);
}

int RBSCListRowActions::_deleteTableViewRow(RBIndexPath indexPath) { return rows_->deleteArticleRow(indexPath); }

// ---- row actions

std::vector<RBSCListRowActions::RowAction> RBSCListRowActions::leadingActions(bool searchTable,
                                                                               RBIndexPath indexPath) const {
    auto article = rows_->entryAt(searchTable, indexPath);
    if (!article) return {};
    return {{"favor", yw::localized(article->favored() ? "取消收藏" : "Favorites"), false, "$contextualActionBg3"}};
}

std::vector<RBSCListRowActions::RowAction> RBSCListRowActions::trailingActions(bool searchTable,
                                                                                RBIndexPath indexPath) const {
    auto article = rows_->entryAt(searchTable, indexPath);
    if (!article) return searchTable ? std::vector<RowAction>{} : rows_->otherRowActions(indexPath);
    return {{"del", yw::localized(article->deleted() ? "取消删除" : "删除"), true, ""},
            {"mark", yw::localized(article->readed() ? "标记未读" : "标记已读"), false, "$contextualActionBg1"}};
}

bool RBSCListRowActions::performRowAction(const std::string& identifier, bool searchTable, RBIndexPath indexPath,
                                          std::function<void(bool)> done) {
    auto markDone = [done](const QXEModelPtr&, RBIndexPath, bool ok) {
        if (done) done(ok);
    };
    if (!searchTable && !rows_->entryAt(false, indexPath))
        return rows_->performOtherRowAction(identifier, indexPath, std::move(done));
    if (identifier == "favor") {
        _marksFavorTableView(searchTable, indexPath, markDone);
        return true;
    }
    if (identifier == "mark") {
        _marksReadmarkTableView(searchTable, indexPath, markDone);
        return true;
    }
    if (identifier == "del") {
        _removeTableView(searchTable, indexPath, false, nullptr, [done](const QXEModelPtr&, RBIndexPath, bool, bool ok) {
            if (done) done(ok);
        });
        return true;
    }
    return false;
}

// ---- context menu

bool RBSCListRowActions::contextMenu(const std::string& identifier, RBIndexPath indexPath, bool searchTable) {
    if (!searchTable && !rows_->entryAt(false, indexPath)) {
        // A row of another kind acts at once, its own way.
        if (identifier == "open") rows_->openRow(false, indexPath);
        else rows_->performOtherRowAction(identifier, indexPath, nullptr);
    } else if (identifier == "mark") {
        _marksReadmarkTableView(searchTable, indexPath, nullptr);
    } else if (identifier == "favor") {
        _marksFavorTableView(searchTable, indexPath, nullptr);
    } else if (identifier == "del") {
        later(menuDeleteDelay_, searchTable, rows_->entryAt(searchTable, indexPath),
              [searchTable](RBSCListRowActions& self, RBIndexPath path) {
                  self._removeTableView(searchTable, path, false, nullptr, nullptr);
              });
    } else if (identifier == "open") {
        later(kMenuOpenDelay, searchTable, rows_->entryAt(searchTable, indexPath),
              [searchTable](RBSCListRowActions& self, RBIndexPath path) { self.rows_->openRow(searchTable, path); });
    }
    return true;
}

std::function<bool(const std::string&, RBIndexPath, bool)> RBSCListRowActions::menuHandler() {
    std::weak_ptr<RBSCListRowActions> weak = weak_from_this();
    return [weak](const std::string& identifier, RBIndexPath indexPath, bool searchTable) {
        auto self = weak.lock();
        return self ? self->contextMenu(identifier, indexPath, searchTable) : true;
    };
}

// ---- keys

bool RBSCListRowActions::keyPressed(const std::string& key, bool searchTable) {
    auto* table = rows_->tableFor(searchTable);
    if (!table) return false;
    auto selected = table->indexPathForSelectedRow();
    if (key == "j" || key == "k") {
        std::optional<RBIndexPath> next;
        if (!selected) {
            if (table->numberOfSections() > 0 && table->numberOfRows(0) > 0) next = RBIndexPath::make(0, 0);
        } else {
            // The next or previous row on screen, across groups (empty groups skipped).
            long section = selected->section, row = selected->row + (key == "j" ? 1 : -1);
            while (section >= 0 && section < table->numberOfSections()) {
                const long n = table->numberOfRows(section);
                if (row >= 0 && row < n) {
                    next = RBIndexPath::make(row, section);
                    break;
                }
                section += key == "j" ? 1 : -1;
                row = key == "j" ? 0 : (section >= 0 && section < table->numberOfSections() ? table->numberOfRows(section) - 1 : -1);
            }
        }
        if (!next) return false;
        table->selectRow(next, false, pf::ui::TableViewScrollPosition::Middle);
        return true;
    }
    auto identifier = RBArticleRowKeyIdentifier(key);
    if (!identifier || !selected) return false;
    if (*identifier == "open") {
        rows_->openRow(searchTable, *selected);
        return true;
    }
    return performRowAction(*identifier, searchTable, *selected);
}

}  // namespace lunvex::ui
