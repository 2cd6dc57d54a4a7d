#include "app/ui/articles/list/RBSCListReaderNavigation.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/articles/list/RBArticleReadModels.h"
#include "app/ui/articles/list/RBReaderNavigationAnswer.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace {

using namespace reader_navigation;

void followNeighbour(const std::weak_ptr<RBSCListController>& weak, const QXEModelPtr& article, bool updateBurn,
                     bool scrollToRow) {
    if (!article || (!updateBurn && !scrollToRow)) return;
    corvik::QXDispatch::ASYN_MainForce([weak, article, updateBurn, scrollToRow] {
        auto list = weak.lock();
        if (!list) return;
        std::optional<RBIndexPath> row;
        list->_synDataSource([&](RBSections& ds) { row = RBFindArticle(ds, article.get()); });
        if (!row) return;  // gone meanwhile
        if (updateBurn) list->_updateAndcheckBurnAfterReadingIndexPath(row);
        if (scrollToRow)
            if (auto* t = list->table()) {
                auto visible = t->visibleRows();
                if (std::find(visible.begin(), visible.end(), *row) == visible.end()) t->scrollRowToTop(*row);
            }
    });
}

}  // namespace

std::optional<RBIndexPath> RBSCListReaderNavigation::indexPathForModel(RBSCListController& list,
                                                                       const shell::RBReadModelPtr& model) {
    auto nid = model ? model->qxemode() : std::nullopt;
    if (!nid) return std::nullopt;
    std::optional<RBIndexPath> found;
    list._synDataSource([&](RBSections& ds) {
        for (long s = 0; s < static_cast<long>(ds.size()) && !found; ++s) {
            const auto& modes = ds[static_cast<std::size_t>(s)]->modes;
            for (long r = 0; r < static_cast<long>(modes.size()); ++r)
                if (hasNid(modes[static_cast<std::size_t>(r)], *nid)) {
                    found = RBIndexPath::make(r, s);
                    break;
                }
        }
    });
    return found;
}

std::optional<RBIndexPath> RBSCListReaderNavigation::indexPathForSearchModel(RBSCListController& list,
                                                                             const shell::RBReadModelPtr& model) {
    auto nid = model ? model->qxemode() : std::nullopt;
    if (!nid) return std::nullopt;
    const auto results = list.searchResults();
    for (long r = 0; r < static_cast<long>(results.size()); ++r)
        if (hasNid(results[static_cast<std::size_t>(r)], *nid)) return RBIndexPath::make(r, 0);
    return std::nullopt;
}

RBSCListReaderNavigation::Neighbour RBSCListReaderNavigation::_getDataFromObject(
    const std::shared_ptr<RBSCListController>& list, const shell::RBReadModelPtr& model, bool previous,
    bool updateBurn, bool scrollToRow) {
    Neighbour out;
    if (!list) return out;
    auto at = indexPathForModel(*list, model);
    if (!at) return out;
    // The rows in list order around the shown one, across sections.
    std::vector<std::pair<RBIndexPath, QXEModelPtr>> walk;
    list->_synDataSource([&](RBSections& ds) {
        auto rowsOf = [&](long sec) -> const std::vector<QXEModelPtr>& { return ds[static_cast<std::size_t>(sec)]->modes; };
        long sec = at->section, row = at->row;
        const long sections = static_cast<long>(ds.size());
        while (true) {
            row += previous ? -1 : 1;
            while (sec >= 0 && sec < sections && (row < 0 || row >= static_cast<long>(rowsOf(sec).size()))) {
                sec += previous ? -1 : 1;
                if (sec < 0 || sec >= sections) break;
                row = previous ? static_cast<long>(rowsOf(sec).size()) - 1 : 0;
            }
            if (sec < 0 || sec >= sections) break;
            walk.emplace_back(RBIndexPath::make(row, sec), rowsOf(sec)[static_cast<std::size_t>(row)]);
            if (walk.size() >= 64) break;  // a long run of articles with nothing to show ends the walk
        }
    });
    for (const auto& [path, article] : walk) {
        // An article with nothing to show is stepped over.
        if (auto read = articleReadModel(article)) {
            out = {read, article, path};
            break;
        }
    }
    if (out.model) followNeighbour(list, out.article, updateBurn, scrollToRow);
    return out;
}

RBSCListReaderNavigation::Neighbour RBSCListReaderNavigation::_getSearchDataFromObject(
    const std::shared_ptr<RBSCListController>& list, const shell::RBReadModelPtr& model, bool previous,
    bool updateBurn, bool scrollToRow) {
    Neighbour out;
    if (!list) return out;
    auto at = indexPathForSearchModel(*list, model);
    if (!at) return out;
    const auto results = list->searchResults();
    for (long r = at->row + (previous ? -1 : 1); r >= 0 && r < static_cast<long>(results.size());
         r += previous ? -1 : 1) {
        const auto& article = results[static_cast<std::size_t>(r)];
        if (auto read = articleReadModel(article)) {
            out = {read, article, RBIndexPath::make(r, 0)};
            break;
        }
    }
    // The search table's rows are not the list's: only the list table follows.
    (void)updateBurn;
    (void)scrollToRow;
    return out;
}

RBIndexPath RBSCListReaderNavigation::correctedIndexPath(RBIndexPath p, RBIndexPath r, bool sectionRemoved,
                                                         bool below) {
    const bool after = below || p.section > r.section || (p.section == r.section && p.row > r.row);
    if (!after) return p;
    if (sectionRemoved) return p.section > 0 ? RBIndexPath::make(p.row, p.section - 1) : p;
    if (p.section == r.section && p.row > r.row) return r;
    return p;
}

RBReaderNavigationBlock RBSCListReaderNavigation::feedList(std::weak_ptr<RBSCListController> weak,
                                                           RemoveRow removeRow) {
    return [weak, removeRow](const shell::RBReadModelPtr& current, RBReaderNavigationAction action,
                             RBReaderNavigationCompletion completion) {
        const Answer answer = answerOf(std::move(completion));
        auto list = weak.lock();
        if (!list || action == RBReaderNavigationAction::None) {
            answer(nullptr, kRBReaderNavigationCannot);
            if (list)
                corvik::QXDispatch::ASYN_MainForce([weak] {
                    auto l = weak.lock();
                    if (l && l->table() && l->table()->isVisible()) l->table()->showInfo(yw::localized("没有详细内容"));
                });
            return;
        }
        if (action == RBReaderNavigationAction::Previous || action == RBReaderNavigationAction::Next) {
            const bool prev = action == RBReaderNavigationAction::Previous;
            if (auto n = _getDataFromObject(list, current, prev, true, true); n.model) {
                answer(n.model, kRBReaderNavigationFound);
                return;
            }
            corvik::QXDispatch::ASYN_MainForce([weak, current, prev, answer] {
                auto l = weak.lock();
                if (!l) {
                    answer(nullptr, kRBReaderNavigationCannot);
                    return;
                }
                l->asyn_loadPreOrNext(prev, [weak, current, prev, answer](bool, long, bool) {
                    auto again = _getDataFromObject(weak.lock(), current, prev, true, true);
                    answer(again.model, again.model ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                });
            });
            return;
        }
        // Delete the shown article and move on.
        auto position = indexPathForModel(*list, current);
        if (!position) {
            answer(nullptr, kRBReaderNavigationNotInList);
            return;
        }
        auto article = list->_rowDataAtIndexPath(*position);
        bool below = false;
        auto neighbour = _getDataFromObject(list, current, true, false, false);
        if (!neighbour.model) {
            neighbour = _getDataFromObject(list, current, false, false, false);
            below = neighbour.model != nullptr;
        }
        corvik::QXDispatch::ASYN_MainForce([weak, removeRow, article, neighbour, below, answer] {
            auto l = weak.lock();
            if (!l || !removeRow) {
                answerLater(answer, nullptr, kRBReaderNavigationCannot);
                return;
            }
            // Found again by its article: another path may have taken the row meanwhile.
            std::optional<RBIndexPath> row;
            l->_synDataSource([&](RBSections& ds) { row = RBFindArticle(ds, article.get()); });
            if (!row) {
                answerLater(answer, nullptr, kRBReaderNavigationNotInList);
                return;
            }
            removeRow(false, *row, [weak, neighbour, below, answer](const QXEModelPtr&, RBIndexPath removed,
                                                                   bool sectionRemoved, bool ok) {
                auto s = weak.lock();
                if (!ok || !s) {
                    answerLater(answer, nullptr, kRBReaderNavigationFailed);
                    return;
                }
                s->setShouldCheckBurnAfterReadingIndexPath(std::nullopt);
                if (neighbour.model && neighbour.indexPath) {
                    auto p = correctedIndexPath(*neighbour.indexPath, removed, sectionRemoved, below);
                    s->_updateAndcheckBurnAfterReadingIndexPath(p);
                    answerLater(answer, neighbour.model, kRBReaderNavigationFound);
                    return;
                }
                // Nothing loaded around it: the following page, whose first
                // article now sits where the deleted one was.
                s->asyn_loadPreOrNext(false, [weak, removed, answer](bool, long, bool changed) {
                    auto l2 = weak.lock();
                    QXEModelPtr next = l2 && changed ? l2->_rowDataAtIndexPath(removed) : nullptr;
                    auto read = articleReadModel(next);
                    if (read && l2) l2->_updateAndcheckBurnAfterReadingIndexPath(removed);
                    answerLater(answer, read, read ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                });
            });
        });
    };
}

RBReaderNavigationBlock RBSCListReaderNavigation::feedSearch(std::weak_ptr<RBSCListController> weak,
                                                             RemoveRow removeRow) {
    return [weak, removeRow](const shell::RBReadModelPtr& current, RBReaderNavigationAction action,
                             RBReaderNavigationCompletion completion) {
        const Answer answer = answerOf(std::move(completion));
        auto list = weak.lock();
        if (!list || action == RBReaderNavigationAction::None) {
            answer(nullptr, kRBReaderNavigationCannot);
            if (list)
                corvik::QXDispatch::ASYN_MainForce([weak] {
                    auto l = weak.lock();
                    if (l && l->table() && l->table()->isVisible()) l->table()->showInfo(yw::localized("没有详细内容"));
                });
            return;
        }
        if (action == RBReaderNavigationAction::Previous || action == RBReaderNavigationAction::Next) {
            const bool prev = action == RBReaderNavigationAction::Previous;
            if (auto n = _getSearchDataFromObject(list, current, prev, false, true); n.model) {
                answer(n.model, kRBReaderNavigationFound);
                return;
            }
            // Search pages load only at the end of the results.
            if (prev) {
                answer(nullptr, kRBReaderNavigationNone);
                return;
            }
            corvik::QXDispatch::ASYN_MainForce([weak, current, answer] {
                auto l = weak.lock();
                if (!l) {
                    answer(nullptr, kRBReaderNavigationCannot);
                    return;
                }
                l->asyn_loadSearchPreOrNext(false, [weak, current, answer](bool, long, bool, const QXEModelPtr&) {
                    auto again = _getSearchDataFromObject(weak.lock(), current, false, false, true);
                    answer(again.model, again.model ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                });
            });
            return;
        }
        auto position = indexPathForSearchModel(*list, current);
        if (!position) {
            answer(nullptr, kRBReaderNavigationNotInList);
            return;
        }
        const auto results = list->searchResults();
        auto article = results[static_cast<std::size_t>(position->row)];
        auto neighbour = _getSearchDataFromObject(list, current, true, false, false);
        if (!neighbour.model) neighbour = _getSearchDataFromObject(list, current, false, false, false);
        corvik::QXDispatch::ASYN_MainForce([weak, removeRow, article, neighbour, answer] {
            auto l = weak.lock();
            if (!l || !removeRow) {
                answerLater(answer, nullptr, kRBReaderNavigationCannot);
                return;
            }
            const auto now = l->searchResults();
            auto it = std::find(now.begin(), now.end(), article);
            if (it == now.end()) {
                answerLater(answer, nullptr, kRBReaderNavigationNotInList);
                return;
            }
            removeRow(true, RBIndexPath::make(it - now.begin(), 0),
                      [weak, neighbour, answer](const QXEModelPtr&, RBIndexPath, bool, bool ok) {
                          auto s = weak.lock();
                          if (!ok || !s) {
                              answerLater(answer, nullptr, kRBReaderNavigationFailed);
                              return;
                          }
                          if (neighbour.model) {
                              answerLater(answer, neighbour.model, kRBReaderNavigationFound);
                              return;
                          }
                          s->asyn_loadSearchPreOrNext(false, [answer](bool, long, bool appended,
                                                                      const QXEModelPtr& first) {
                              auto read = appended ? articleReadModel(first) : nullptr;
                              answerLater(answer, read, read ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                          });
                      });
        });
    };
}

shell::RBRouter::MoreModelsBlock RBSCListReaderNavigation::moreModels(RBReaderNavigationBlock navigation) {
    return [navigation](const pf::ObjectPtr& shown, std::int64_t option, shell::RBReaderAnswer reply) {
        auto current = std::dynamic_pointer_cast<shell::RBReadModel>(shown);
        const RBReaderNavigationAction action = option == 0   ? RBReaderNavigationAction::Previous
                                                : option == 1 ? RBReaderNavigationAction::Next
                                                : option == 2 ? RBReaderNavigationAction::DeleteAndMove
                                                              : RBReaderNavigationAction::None;
        if (!navigation) {
            if (reply) reply(nullptr, kRBReaderNavigationCannot);
            return;
        }
        navigation(current, action, [reply](const RBReaderNavigationReply& r) {
            if (reply) reply(r.model, r.state);
        });
    };
}

bool RBSCListReaderNavigation::openInReader(const std::shared_ptr<RBSCListController>& list,
                                            const QXEModelPtr& article, bool fromSearch, RemoveRow removeRow) {
    if (!list) return false;
    auto navigation = fromSearch ? feedSearch(list, std::move(removeRow)) : feedList(list, std::move(removeRow));
    return list->_gotoShowModel(article, list->source(), moreModels(std::move(navigation)));
}

}  // namespace lunvex::ui
