// Reading order, burn-after-reading and size-to-fit of the aggregate list.
#include <set>

#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"

namespace lunvex::ui {

std::optional<std::pair<QXEModelPtr, RBIndexPath>> RBSAggregateListController::neighbour(const QXEModelPtr& shown,
                                                                                         const RBRssPtr& feed,
                                                                                         bool previous) {
    std::optional<std::pair<QXEModelPtr, RBIndexPath>> out;
    const bool flat = globalFilterModel();
    locker().lock([&] {
        const std::vector<QXEModelPtr>* rows = nullptr;
        long section = 0, offset = 0;
        if (flat) {
            rows = &flat_;
        } else {
            for (std::size_t s = 0; s < sections_.size(); ++s)
                if (sections_[s]->source() == feed) {
                    rows = &sections_[s]->sections();
                    section = static_cast<long>(s);
                    offset = 1;  // row 0 is the block's header
                    break;
                }
        }
        if (!rows) return;
        long index = 0;
        if (shown) {
            auto it = std::find(rows->begin(), rows->end(), shown);
            if (it == rows->end()) return;
            index = static_cast<long>(it - rows->begin()) + (previous ? -1 : 1);
        }
        // Never past the block: the header and more rows are no articles.
        if (index < 0 || index >= static_cast<long>(rows->size())) return;
        out = std::make_pair((*rows)[static_cast<std::size_t>(index)], RBIndexPath::make(index + offset, section));
    });
    return out;
}

bool RBSAggregateListController::burnAfterReadingEnabled() const {
    if (!Settings::set()->enableBurnAfterReading()) return false;
    auto aggregate = getRssSourceAggregate();
    auto record = aggregate ? aggregate->item() : nullptr;
    auto styles = record ? record->configStyles() : nullptr;
    return styles && styles->enableBurnAfterReading;
}

void RBSAggregateListController::setPending(Pending p) {
    std::lock_guard lock(pendingMutex_);
    pending_ = std::move(p);
}

RBSAggregateListController::Pending RBSAggregateListController::pending() const {
    std::lock_guard lock(pendingMutex_);
    return pending_;
}

std::optional<RBIndexPath> RBSAggregateListController::shouldCheckBurnAfterReadingIndexPath() const {
    return pending().path;
}

void RBSAggregateListController::_updateAndcheckBurnAfterReadingIndexPath(std::optional<RBIndexPath> path) {
    const Pending old = pending();
    QXEModelPtr article = path ? articleAt(*path) : nullptr;
    if (!old.path || (path && *path == *old.path && article == old.article)) {
        setPending({path, article});
        return;
    }
    std::optional<RBIndexPath> removed = priavate_checkBurnAfterReadingRow(*old.path, old.article);
    std::optional<RBIndexPath> next = path;
    if (removed) {
        // The new row is found again by its article; a row without one moves with the rows.
        std::optional<RBIndexPath> found;
        if (article) locker().lock([&] { found = findArticle(article); });
        next = found ? found : RBFollowRemovedRow(path, *removed);
    }
    setPending({next, article});
}

std::optional<RBIndexPath> RBSAggregateListController::priavate_checkBurnAfterReadingRow(RBIndexPath path,
                                                                                         const QXEModelPtr& article) {
    if (!burnAfterReadingEnabled()) {
        setPending({});
        return std::nullopt;
    }
    const bool flat = globalFilterModel();
    if (!flat && path.row == 0) {
        checkSelectSectionRowsBurnAfterReading();
        return std::nullopt;
    }
    std::optional<RBIndexPath> at;
    RBListModelPtr block;
    locker().lock([&] {
        at = findArticle(article);
        if (!at || !article->browsed() || article->favored()) {
            at.reset();
            return;
        }
        if (flat) {
            flat_.erase(flat_.begin() + at->row);
            return;
        }
        block = sections_[static_cast<std::size_t>(at->section)];
        block->removeDataAtIndex(at->row);
    });
    if (!at) return std::nullopt;
    setPending({});
    if (auto* t = table()) t->applyChanges(RBBlockRowsChanges(at->section, at->row, 1, false));
    if (block && block->deleteModels) {
        block->deleteModels({article});
    } else {
        auto feed = block ? block->source() : nullptr;
        auto aggregate = getRssSourceAggregate();
        auto mg = feed ? feed->sourceManager() : (aggregate ? aggregate->sourceManager() : nullptr);
        if (mg) mg->trySaveModelsDelete({article}, true, [](bool) {}, nullptr);
    }
    return at;
}

void RBSAggregateListController::checkSelectSectionRowsBurnAfterReading() {
    if (!burnAfterReadingEnabled()) {
        setPending({});
        return;
    }
    const Pending p = pending();
    if (!p.path) return;
    if (globalFilterModel()) {
        if (p.article) priavate_checkBurnAfterReadingRow(*p.path, p.article);
        return;
    }
    long section = p.path->section;
    if (p.article) {
        std::optional<RBIndexPath> found;
        locker().lock([&] { found = findArticle(p.article); });
        if (found) section = found->section;
    }
    auto block = _sectionDataAtIndexPath(section);
    if (!block) return;
    auto* t = table();
    if (t) t->setUserInteractionEnabled(false);
    std::vector<RBIndexPath> paths;
    locker().lock([&] { paths = block->needRemoveRowsForSection(section); });
    if (t && !paths.empty()) {
        RBListChanges c;
        c.deletedRows = paths;
        t->applyChanges(c);
    }
    if (t) t->setUserInteractionEnabled(true);
    setPending({});
}

bool RBSAggregateListController::_autoSizeToFitTableView() const {
    return !globalFilterModel() && Settings::set()->autoSizeToFitTableList();
}

std::vector<RBIndexPath> RBSAggregateListController::notFitIndexPathsForVisibleRows() {
    auto* t = table();
    return RBAggregateKeepRows(t ? t->visibleRows() : std::vector<RBIndexPath>{});
}

void RBSAggregateListController::sizeToFiltAtSection(long section) {
    auto keepList = notFitIndexPathsForVisibleRows();
    const std::set<RBIndexPath> keep(keepList.begin(), keepList.end());
    RBRowRange range;
    locker().lock([&] {
        if (section < 0 || section >= static_cast<long>(sections_.size())) return;
        auto& block = sections_[static_cast<std::size_t>(section)];
        range = RBAggregateTrimRange(block->dataCount(), section, keep);
        if (range.length > 0) block->removeDataRange(range.location, range.length);
    });
    if (range.length > 0)
        if (auto* t = table()) t->applyChanges(RBBlockRowsChanges(section, range.location + 1, range.length, false));
}

}  // namespace lunvex::ui
