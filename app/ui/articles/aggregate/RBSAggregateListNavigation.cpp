// What the aggregate list answers the reader opened from it: the article
// before or after the shown one (loading the block's or the list's next page
// when it is not loaded yet), or, after the reader deleted the shown article,
// its row removed and the neighbour to show; and the same over the search
// results. The reader calls from its own queue; rows are read under the
// list's locks, the table is touched on the main queue, answers after a
// removal go out on the utility queue. The list is held weakly: a list that
// is gone answers "cannot".
#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"
#include "app/ui/articles/list/RBReaderNavigationAnswer.h"
#include "app/ui/articles/list/RBSCListReaderNavigation.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

std::optional<RBIndexPath> RBSAggregateListController::indexPathForReadModel(const shell::RBReadModelPtr& model,
                                                                             QXEModelPtr* article,
                                                                             RBSourceItemPtr* feed) {
    auto nid = model ? model->qxemode() : std::nullopt;
    if (!nid) return std::nullopt;
    std::optional<RBIndexPath> at;
    locker().lock([&] {
        for (std::size_t i = 0; i < flat_.size() && !at; ++i)
            if (reader_navigation::hasNid(flat_[i], *nid)) {
                at = RBIndexPath::make(static_cast<long>(i), 0);
                if (article) *article = flat_[i];
            }
        for (std::size_t s = 0; s < sections_.size() && !at; ++s) {
            const auto& rows = sections_[s]->sections();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (reader_navigation::hasNid(rows[i], *nid)) {
                    at = RBIndexPath::make(static_cast<long>(i) + 1, static_cast<long>(s));
                    if (article) *article = rows[i];
                    if (feed) *feed = sections_[s]->source();
                    break;
                }
        }
    });
    return at;
}

RBSAggregateListController::ReaderNeighbour RBSAggregateListController::_getDataFromObject(
    const QXEModelPtr& shown, const RBSourceItemPtr& feed, bool previous, bool updateBurn, bool scrollToRow) {
    ReaderNeighbour out;
    QXEModelPtr from = shown;
    // A long run of articles with nothing to show ends the walk.
    for (int step = 0; step < 64; ++step) {
        auto next = neighbour(from, feed, previous);
        if (!next) return {};
        auto read = articleReadModel(readRequestFor(next->first, feed));
        if (read) {
            out = {read, next->first, next->second};
            break;
        }
        from = next->first;
        if (!from) return {};
    }
    if (!out.model || (!updateBurn && !scrollToRow)) return out;
    auto weak = weakSelf<RBSAggregateListController>();
    const QXEModelPtr article = out.article;
    corvik::QXDispatch::ASYN_MainForce([weak, article, updateBurn, scrollToRow] {
        auto self = weak.lock();
        if (!self) return;
        std::optional<RBIndexPath> row;
        self->locker().lock([&] { row = self->findArticle(article); });
        if (!row) return;  // gone meanwhile
        if (updateBurn) self->_updateAndcheckBurnAfterReadingIndexPath(row);
        if (scrollToRow)
            if (auto* t = self->table()) {
                auto visible = t->visibleRows();
                if (std::find(visible.begin(), visible.end(), *row) == visible.end()) t->scrollRowToTop(*row);
            }
    });
    return out;
}

void RBSAggregateListController::_removeTableView(RBIndexPath indexPath, bool checkBurn,
                                                  std::function<void(RBIndexPath, bool)> completion) {
    auto article = articleAt(indexPath);
    auto block = globalFilterModel() ? nullptr : _sectionDataAtIndexPath(indexPath.section);
    auto feed = block ? block->source() : nullptr;
    auto aggregate = getRssSourceAggregate();
    auto mg = feed ? feed->sourceManager() : (aggregate ? aggregate->sourceManager() : nullptr);
    if (!article || !mg || (checkBurn && (!article->browsed() || article->favored()))) {
        if (completion) completion(indexPath, false);
        return;
    }
    auto weak = weakSelf<RBSAggregateListController>();
    mg->trySaveModelsDelete({article}, true, [](bool) {},
                            [weak, article, indexPath, completion](const std::vector<QXEModelPtr>&, bool ok) {
                                corvik::QXDispatch::ASYN_Main([weak, article, indexPath, completion, ok] {
                                    auto self = weak.lock();
                                    if (!self || !ok) {
                                        if (completion) completion(indexPath, false);
                                        return;
                                    }
                                    // The row is found again: pages may have moved it since.
                                    std::optional<RBIndexPath> row;
                                    self->locker().lock([&] { row = self->findArticle(article); });
                                    if (row && self->_removeDataAtIndexPath(*row))
                                        if (auto* t = self->table())
                                            t->applyChanges(RBBlockRowsChanges(row->section, row->row, 1, false));
                                    if (completion) completion(row ? *row : indexPath, true);
                                });
                            });
}

RBReaderNavigationBlock RBSAggregateListController::readerNavigation() { return listNavigation(globalFilterModel()); }

RBReaderNavigationBlock RBSAggregateListController::listNavigation(bool globalFilter) {
    using namespace reader_navigation;
    std::weak_ptr<RBSAggregateListController> weak = weakSelf<RBSAggregateListController>();
    return [weak, globalFilter](const shell::RBReadModelPtr& current, RBReaderNavigationAction action,
                                RBReaderNavigationCompletion completion) {
        const Answer answer = answerOf(std::move(completion));
        auto self = weak.lock();
        if (!self) return answer(nullptr, kRBReaderNavigationCannot);
        QXEModelPtr shown;
        RBSourceItemPtr feed;
        auto at = self->indexPathForReadModel(current, &shown, &feed);

        // The next page of the shown article's block (of the list): answers
        // whether articles came, on the main queue.
        auto loadNext = [weak, globalFilter](const RBSourceItemPtr& of, std::function<void(bool)> done) {
            corvik::QXDispatch::ASYN_MainForce([weak, globalFilter, of, done] {
                auto me = weak.lock();
                if (!me) return done(false);
                if (globalFilter) {
                    me->loadGlobalFiltersModes(2, [done](long count, bool) { done(count > 0); });
                    return;
                }
                auto block = me->_sectionListModelFromSource(of);
                if (!block) return done(false);
                block->asynLoadSectionMoreDataSource(
                    [done](RBListModel&, bool, bool, RBRowRange range, bool) { done(range.length > 0); });
            });
        };

        if (action == RBReaderNavigationAction::Previous || action == RBReaderNavigationAction::Next) {
            const bool previous = action == RBReaderNavigationAction::Previous;
            if (!globalFilter && !feed) return answer(nullptr, kRBReaderNavigationCannot);
            if (!shown) return answer(nullptr, kRBReaderNavigationNone);
            auto found = self->_getDataFromObject(shown, feed, previous, true, true);
            if (found.model) return answer(found.model, kRBReaderNavigationFound);
            if (previous) return answer(nullptr, kRBReaderNavigationNone);
            loadNext(feed, [weak, shown, feed, answer](bool appended) {
                auto me = weak.lock();
                if (!me || !appended) return answer(nullptr, kRBReaderNavigationNone);
                auto again = me->_getDataFromObject(shown, feed, false, true, true);
                answer(again.model, again.model ? kRBReaderNavigationFound : kRBReaderNavigationNone);
            });
            return;
        }
        if (action != RBReaderNavigationAction::DeleteAndMove) return answer(nullptr, kRBReaderNavigationCannot);

        if (!at) return answer(nullptr, kRBReaderNavigationNotInList);
        auto neighbour = self->_getDataFromObject(shown, feed, true, false, false);
        if (!neighbour.model) neighbour = self->_getDataFromObject(shown, feed, false, false, false);
        const RBIndexPath removedAt = *at;
        corvik::QXDispatch::ASYN_Main([weak, removedAt, neighbour, feed, answer, loadNext] {
            auto me = weak.lock();
            if (!me) return answer(nullptr, kRBReaderNavigationCannot);
            me->_removeTableView(removedAt, false, [weak, neighbour, feed, answer, loadNext](RBIndexPath r, bool ok) {
                auto self2 = weak.lock();
                if (!self2 || !ok) return answerLater(answer, nullptr, kRBReaderNavigationFailed);
                self2->setPending({});
                if (neighbour.model && neighbour.indexPath) {
                    // An article row goes, never its block: a neighbour below takes its row.
                    RBIndexPath p = *neighbour.indexPath;
                    if (p.section == r.section && p.row > r.row) p = r;
                    self2->_updateAndcheckBurnAfterReadingIndexPath(p);
                    return answerLater(answer, neighbour.model, kRBReaderNavigationFound);
                }
                // Nothing left beside it: the next page, and its first article.
                loadNext(feed, [weak, feed, answer](bool appended) {
                    auto me2 = weak.lock();
                    // Nothing came: nothing after the deletion.
                    if (!me2 || !appended) return answerLater(answer, nullptr, kRBReaderNavigationNone);
                    auto first = me2->_getDataFromObject(nullptr, feed, false, true, true);
                    answerLater(answer, first.model, first.model ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                });
            });
        });
    };
}

RBReaderNavigationBlock RBSAggregateListController::searchReaderNavigation() {
    using namespace reader_navigation;
    std::weak_ptr<RBSAggregateListController> weak = weakSelf<RBSAggregateListController>();
    return [weak](const shell::RBReadModelPtr& current, RBReaderNavigationAction action,
                  RBReaderNavigationCompletion completion) {
        const Answer answer = answerOf(std::move(completion));
        auto self = weak.lock();
        auto nid = current ? current->qxemode() : std::nullopt;
        if (!self) return answer(nullptr, kRBReaderNavigationCannot);
        if (!nid) return answer(nullptr, kRBReaderNavigationNone);
        auto modelOf = [weak](const QXEModelPtr& article) -> shell::RBReadModelPtr {
            auto me = weak.lock();
            return me && article ? articleReadModel(me->readRequestFor(article, me->source())) : nullptr;
        };
        // The shown article's place in the results and the entries around it.
        long t = -1;
        QXEModelPtr before, after, shown;
        self->searchLocker().lock([&] {
            for (std::size_t i = 0; i < self->searchResults_.size(); ++i) {
                auto m = std::dynamic_pointer_cast<QXEModel>(self->searchResults_[i]);
                if (!reader_navigation::hasNid(m, *nid)) continue;
                t = static_cast<long>(i);
                shown = m;
                if (i > 0) before = std::dynamic_pointer_cast<QXEModel>(self->searchResults_[i - 1]);
                if (i + 1 < self->searchResults_.size())
                    after = std::dynamic_pointer_cast<QXEModel>(self->searchResults_[i + 1]);
                break;
            }
        });
        auto loadFirstOfNextPage = [weak, modelOf](std::function<void(shell::RBReadModelPtr)> done) {
            auto me = weak.lock();
            if (!me) return done(nullptr);
            me->asyn_loadSearchPreOrNext(false, [modelOf, done](bool, long, bool, const QXEModelPtr& first) {
                done(first ? modelOf(first) : nullptr);
            });
        };
        if (action == RBReaderNavigationAction::Previous || action == RBReaderNavigationAction::Next) {
            const bool previous = action == RBReaderNavigationAction::Previous;
            if (auto m = modelOf(previous ? before : after)) return answer(m, kRBReaderNavigationFound);
            if (previous || t < 0) return answer(nullptr, kRBReaderNavigationNone);
            loadFirstOfNextPage([answer](shell::RBReadModelPtr m) {
                answer(m, m ? kRBReaderNavigationFound : kRBReaderNavigationNone);
            });
            return;
        }
        if (action != RBReaderNavigationAction::DeleteAndMove) return answer(nullptr, kRBReaderNavigationCannot);
        if (t < 0) return answer(nullptr, kRBReaderNavigationNotInList);
        const bool above = !after;
        auto neighbourModel = modelOf(after ? after : before);
        corvik::QXDispatch::ASYN_Main([weak, shown, above, neighbourModel, answer, loadFirstOfNextPage] {
            auto me = weak.lock();
            if (!me) return answer(nullptr, kRBReaderNavigationCannot);
            me->searchLocker().lock([&] {
                auto& r = me->searchResults_;
                r.erase(std::remove(r.begin(), r.end(), std::static_pointer_cast<pf::Object>(shown)), r.end());
            });
            if (auto* table = me->table()) table->refreshControlsChanged();
            // The stored article goes too, as from the list itself.
            auto aggregate = me->getRssSourceAggregate();
            if (auto mg = aggregate ? aggregate->sourceManager() : nullptr)
                mg->trySaveModelsDelete({shown}, true, [](bool) {}, nullptr);
            if (above && me->searchNextMoreCount() > 0) {
                loadFirstOfNextPage([answer, neighbourModel](shell::RBReadModelPtr m) {
                    auto shownNext = m ? m : neighbourModel;
                    answerLater(answer, shownNext, shownNext ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                });
                return;
            }
            answerLater(answer, neighbourModel, neighbourModel ? kRBReaderNavigationFound : kRBReaderNavigationNone);
        });
    };
}

bool RBSAggregateListController::openInReader(const QXEModelPtr& article, const RBSourceItemPtr& feed,
                                              bool fromSearch) {
    auto navigation = fromSearch ? searchReaderNavigation() : readerNavigation();
    return _gotoShowModel(article, feed ? RBRssPtr(feed) : source(),
                          RBSCListReaderNavigation::moreModels(std::move(navigation)));
}

}  // namespace lunvex::ui
