#include "app/ui/articles/flags/RBFlagTableViewController.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/articles/flags/RBFlagPaging.h"
#include "app/ui/articles/list/RBArticleReadModels.h"
#include "app/ui/articles/list/RBSCListReaderNavigation.h"
#include "foundation/notification/NotificationCenter.h"
#include "app/ui/articles/model/RBLMSection.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace {

bool sameArticle(const QXEModelPtr& a, const QXEModelPtr& b) {
    if (!a || !b) return false;
    if (a == b) return true;
    auto na = articleNid(*a), nb = articleNid(*b);
    return na && nb && *na == *nb;
}

}  // namespace

std::shared_ptr<RBFlagTableViewController> RBFlagTableViewController::make(std::int64_t flagType,
                                                                           std::shared_ptr<RBSourceManager> manager) {
    return std::shared_ptr<RBFlagTableViewController>(new RBFlagTableViewController(flagType, std::move(manager)));
}

RBFlagTableViewController::RBFlagTableViewController(std::int64_t flagType, std::shared_ptr<RBSourceManager> manager)
    : flagType_(flagType), manager_(std::move(manager)) {}

std::shared_ptr<RBSourceManager> RBFlagTableViewController::manager() {
    // The shared manager is looked up when first needed, not when the screen is made.
    std::lock_guard lock(managerMutex_);
    if (!manager_) manager_ = RBSourceManager::mg();
    return manager_;
}

std::string RBFlagTableViewController::title() const {
    switch (flagType_) {
        case 0: return yw::localized("我的收藏");
        case 1: return yw::localized("已删除");
        case 2: return yw::localized("浏览记录");
        default: return {};
    }
}

std::string RBFlagTableViewController::clearButtonTitle() const {
    switch (flagType_) {
        case 0: return yw::localized("取消所有收藏");
        case 1: return yw::localized("永久删除");
        case 2: return yw::localized("清空所有记录");
        default: return {};
    }
}

// ---- paging

RBFlagTableViewController::~RBFlagTableViewController() {
    if (destroyToken_) pf::NotificationCenter::defaultCenter().removeObserver(destroyToken_);
}

void RBFlagTableViewController::viewDidLoad() {
    RBBaseRefreshTVController::viewDidLoad();
    if (!destroyToken_) {
        auto weak = weakSelf<RBFlagTableViewController>();
        destroyToken_ = pf::NotificationCenter::defaultCenter().addObserver(
            kRBSourceItemArticleDestoryNotification, nullptr, pf::DispatchQueue::main(),
            [weak](const pf::Notification&) {
                if (auto self = weak.lock()) self->shouldCheckDataSourceDestroyModels();
            });
    }
    _loadSetAction();
}

void RBFlagTableViewController::_loadSetAction() { asynLoadMode(nullptr, 1, nullptr); }

void RBFlagTableViewController::_loadPreMoreAction() {
    auto weak = weakSelf<RBFlagTableViewController>();
    asynLoadMode(rowAt(0), 2, [weak](bool loaded) {
        if (auto self = weak.lock(); self && !loaded) self->_endPreMoreRefresh();
    });
}

void RBFlagTableViewController::_loadNextMoreAction() {
    auto weak = weakSelf<RBFlagTableViewController>();
    asynLoadMode(rowAt(rowCount() - 1), 3, [weak](bool loaded) {
        if (auto self = weak.lock(); self && !loaded) self->_endNextMoreRefresh();
    });
}

std::int64_t RBFlagTableViewController::loadingOption() const {
    std::lock_guard lock(loadingMutex_);
    return loadingOption_;
}

void RBFlagTableViewController::setLoadingOption(std::int64_t option) {
    std::lock_guard lock(loadingMutex_);
    loadingOption_ = option;
}

std::optional<double> RBFlagTableViewController::flagTime(const QXEModelPtr& model) const {
    if (!model || !model->cacheDBObject()) return std::nullopt;
    const auto& r = *model->cacheDBObject();
    std::optional<pf::Date> d = flagType_ == 0 ? r.dbLikedTime() : flagType_ == 1 ? r.dbDelTime() : r.dbLastread();
    if (!d) return std::nullopt;
    return d->secondsSince1970;
}

void RBFlagTableViewController::asynLoadMode(const QXEModelPtr& anchor, std::int64_t option,
                                             LoadCompletion completion) {
    {
        // The test and the claim are one step: the reader asks from its own queue.
        std::lock_guard lock(loadingMutex_);
        if (option < 1 || option > 3 || loadingOption_ != 0) {
            if (completion) completion(false);
            return;
        }
        loadingOption_ = option;
    }
    const std::optional<double> offset = anchor ? flagTime(anchor) : std::nullopt;
    const OptInt notNid = anchor ? articleNid(*anchor) : OptInt{};
    const auto pageSize = static_cast<std::uint64_t>(loadSizeOf(option));
    const bool newer = option != 3;
    auto weak = weakSelf<RBFlagTableViewController>();
    auto manager = this->manager();
    const auto mark = static_cast<std::uint64_t>(flagType_);
    corvik::QXDispatch::ASYN_UIBg([weak, manager, mark, offset, notNid, pageSize, newer, completion] {
        std::vector<QXEModelPtr> page;
        std::int64_t before = 0, after = 0;
        bool answered = false;
        if (manager)
            manager->queryDBModelsFroMark(mark, offset, notNid, pageSize, newer,
                                          [&](std::uint64_t, const OptReal&, std::uint64_t, bool,
                                              std::vector<QXEModelPtr>& models, std::int64_t b, std::int64_t a) {
                                              page = models;
                                              before = b;
                                              after = a;
                                              answered = true;
                                          });
        (void)answered;
        corvik::QXDispatch::ASYN_MainForce([weak, page, before, after, newer, hadOffset = offset.has_value(),
                                            completion] {
            auto self = weak.lock();
            if (!self) return;
            self->mergePage(page, newer, hadOffset, before, after, completion);
        });
    });
}

void RBFlagTableViewController::finishLoad(bool loaded, const LoadCompletion& completion) {
    setLoadingOption(0);
    if (completion) completion(loaded);
}

void RBFlagTableViewController::mergePage(const std::vector<QXEModelPtr>& page, bool newer, bool hadOffset,
                                          std::int64_t before, std::int64_t after, LoadCompletion completion) {
    const long m = rowCount();
    if (newer) {
        setPreMoreCount(before);
        if ((m == 0 || !hadOffset) && nextMoreCount() == 0) setNextMoreCount(after);
    } else {
        setNextMoreCount(after);
    }
    if (page.empty()) {
        enablePreMoreRefresh();
        enableNextMoreRefresh(false);
        finishLoad(false, completion);
        return;
    }
    if (m == 0) {
        enablePreMoreRefresh();
        enableNextMoreRefresh(false);
        locker().lock([&] { dataSource_ = page; });
        if (table()) table()->reloadRows();
        finishLoad(true, completion);
        return;
    }
    RBFlagPageMerge merge;
    locker().lock([&] {
        merge = flagPageMerge(dataSource_, page, newer);
        dataSource_ = merge.rows;
    });
    auto* t = table();
    if (t) {
        interaction(false);
        std::optional<RBIndexPath> firstVisible;
        if (newer) {
            auto visible = t->visibleRows();
            if (!visible.empty()) firstVisible = visible.front();
        }
        if (!merge.changes.empty()) t->applyChanges(merge.changes);
        // The rows that were on screen stay in place above the new ones.
        if (newer && firstVisible && merge.added > 0)
            t->scrollRowToTop(RBIndexPath::make(firstVisible->row + merge.added, 0));
        interaction(true);
    }
    enablePreMoreRefresh();
    enableNextMoreRefresh(true);
    finishLoad(true, completion);
}

// ---- rows

std::vector<QXEModelPtr> RBFlagTableViewController::rows() {
    std::vector<QXEModelPtr> out;
    locker().lock([&] { out = dataSource_; });
    return out;
}

long RBFlagTableViewController::rowCount() {
    long n = 0;
    locker().lock([&] { n = static_cast<long>(dataSource_.size()); });
    return n;
}

QXEModelPtr RBFlagTableViewController::rowAt(long row) {
    QXEModelPtr m;
    locker().lock([&] {
        if (row >= 0 && row < static_cast<long>(dataSource_.size())) m = dataSource_[static_cast<std::size_t>(row)];
    });
    return m;
}

long RBFlagTableViewController::findRow(const QXEModelPtr& model) {
    long found = -1;
    locker().lock([&] {
        for (std::size_t i = 0; i < dataSource_.size(); ++i)
            if (sameArticle(dataSource_[i], model)) {
                found = static_cast<long>(i);
                break;
            }
    });
    return found;
}

std::optional<long> RBFlagTableViewController::rowOfModel(const QXEModelPtr& model) {
    long r = findRow(model);
    if (r < 0) return std::nullopt;
    return r;
}

int RBFlagTableViewController::cornerTypeFor(long row, long count) {
    int type = 0;
    if (row == 0) type |= 1;
    if (row == count - 1) type |= 2;
    return type;
}

void RBFlagTableViewController::_deleteTableViewRow(long row) {
    long c = 0;
    bool removed = false;
    locker().lock([&] {
        c = static_cast<long>(dataSource_.size());
        if (row < 0 || row >= c) return;
        dataSource_.erase(dataSource_.begin() + row);
        removed = true;
    });
    if (!removed) return;
    RBListChanges changes;
    changes.deletedRows.push_back(RBIndexPath::make(row, 0));
    // The neighbour that takes the removed row's place at an end gets its corners.
    if (row == 0 && c > 1)
        changes.corners.push_back({RBIndexPath::make(0, 0), c == 2 ? 3 : 1});
    else if (row == c - 1 && row > 0)
        changes.corners.push_back({RBIndexPath::make(row - 1, 0), row == 1 ? 3 : 2});
    if (table()) table()->applyChanges(changes);
}

void RBFlagTableViewController::shouldCheckDataSourceDestroyModels() {
    bool removed = false;
    locker().lock([&] {
        auto end = std::remove_if(dataSource_.begin(), dataSource_.end(),
                                  [](const QXEModelPtr& m) { return !m || !m->isOnDB(); });
        removed = end != dataSource_.end();
        dataSource_.erase(end, dataSource_.end());
    });
    if (removed && table()) table()->reloadRows();
}

void RBFlagTableViewController::removeRowOf(const QXEModelPtr& model) {
    // Found again when the answer comes: a row that is gone already is skipped.
    long r = findRow(model);
    if (r >= 0) _deleteTableViewRow(r);
}

void RBFlagTableViewController::refreshRowOf(const QXEModelPtr& model) {
    long r = findRow(model);
    if (r >= 0 && onRowChanged) onRowChanged(r);
}

void RBFlagTableViewController::interaction(bool on) {
    busy_ += on ? -1 : 1;
    if (busy_ < 0) busy_ = 0;
    const bool enabled = busy_ == 0;
    if (table()) table()->setUserInteractionEnabled(enabled);
    if (onInteraction) onInteraction(enabled);
}

// ---- swipe actions

std::string RBFlagTableViewController::leadingSwipeTitle(const QXEModelPtr& model) const {
    if (!model || isDelteTypeMode()) return {};
    return yw::localized(model->favored() ? "取消收藏" : "Favorites");
}

std::vector<std::string> RBFlagTableViewController::trailingSwipeTitles(const QXEModelPtr& model) const {
    if (!model) return {};
    if (isDelteTypeMode()) return {yw::localized("删除"), yw::localized("取消删除")};
    return {yw::localized("删除"), yw::localized(model->readed() ? "标记未读" : "标记已读")};
}

void RBFlagTableViewController::_cellSwipFavorTableViewIndexPath(long row, RowCompletion completion) {
    auto model = rowAt(row);
    if (!model || !manager()) {
        if (completion) completion(model, row, false);
        return;
    }
    const bool favor = !model->favored();
    interaction(false);
    auto weak = weakSelf<RBFlagTableViewController>();
    manager()->trySaveModelFavor(model, favor, [weak, row, favor, completion](const QXEModelPtr& m, bool ok) {
        if (completion) completion(m, row, ok);
        auto self = weak.lock();
        if (!self) return;
        if (ok && self->isFavorTypeMode() && !favor) self->removeRowOf(m);
        else if (ok) self->refreshRowOf(m);
        self->interaction(true);
    });
}

void RBFlagTableViewController::_cellSwipMarkTableViewIndexPath(long row, RowCompletion completion) {
    auto model = rowAt(row);
    if (!model || !manager()) {
        if (completion) completion(model, row, false);
        return;
    }
    const bool readed = !model->readed();
    interaction(false);
    auto weak = weakSelf<RBFlagTableViewController>();
    manager()->trySaveModelMarkReaded(model, readed, [weak, row, readed, completion](const QXEModelPtr& m, bool ok) {
        if (completion) completion(m, row, ok);
        auto self = weak.lock();
        if (!self) return;
        if (ok && self->isHistoryTypeMode() && !readed) self->removeRowOf(m);
        else if (ok) self->refreshRowOf(m);
        self->interaction(true);
    });
}

void RBFlagTableViewController::_cellSwipDeleteTableViewIndexPath(long row, RowCompletion completion) {
    auto model = rowAt(row);
    if (!model || !manager()) {
        if (completion) completion(model, row, false);
        return;
    }
    interaction(false);
    auto weak = weakSelf<RBFlagTableViewController>();
    if (isDelteTypeMode()) {
        manager()->tryDeleteModelFromDB(model, [weak, row, completion](const QXEModelPtr& m, bool ok) {
            if (completion) completion(m, row, ok);
            auto self = weak.lock();
            if (!self) return;
            if (ok) self->removeRowOf(m);
            self->interaction(true);
        });
        return;
    }
    manager()->trySaveModelDelete(
        model, true,
        [model, row, completion](bool ok) {
            if (completion) completion(model, row, ok);
        },
        [weak](const QXEModelPtr& m, bool ok) {
            auto self = weak.lock();
            if (!self) return;
            if (ok) self->removeRowOf(m);
            self->interaction(true);
        });
}

void RBFlagTableViewController::_cellSwipCancelDeleteTableViewIndexPath(long row, RowCompletion completion) {
    auto model = rowAt(row);
    if (!model || !manager()) {
        if (completion) completion(model, row, false);
        return;
    }
    interaction(false);
    auto weak = weakSelf<RBFlagTableViewController>();
    manager()->trySaveModelDelete(
        model, false,
        [model, row, completion](bool ok) {
            if (completion) completion(model, row, ok);
        },
        [weak](const QXEModelPtr& m, bool ok) {
            auto self = weak.lock();
            if (!self) return;
            if (ok) self->removeRowOf(m);
            self->interaction(true);
        });
}

// ---- clearing

void RBFlagTableViewController::rightNavButtonAction(Confirm confirm, std::function<void(bool)> done) {
    if (rowCount() == 0 || !manager() || flagType_ < 0 || flagType_ > 2) return;
    auto weak = weakSelf<RBFlagTableViewController>();
    auto go = [weak, done](bool confirmed) {
        auto self = weak.lock();
        if (!self || !confirmed) return;
        // The deleted list deletes its rows; the others reset the flag.
        const bool resetFlag = !self->isDelteTypeMode();
        self->manager()->batchModelsMark(static_cast<std::uint64_t>(self->flagType_), resetFlag,
                                        [weak, done](std::uint64_t, bool, std::int64_t, bool ok) {
                                            auto s = weak.lock();
                                            if (s && ok) {
                                                s->locker().lock([&] { s->dataSource_.clear(); });
                                                if (s->table()) s->table()->reloadRows();
                                            }
                                            if (done) done(ok);
                                        });
    };
    if (confirm) confirm(go);
}

// ---- reading

void RBFlagTableViewController::setReadModelFactory(ReadModelFactory factory) {
    setArticleReadModelFactory(std::move(factory));
}

shell::RBReadModelPtr RBFlagTableViewController::buildReadMode(const QXEModelPtr& model) const {
    if (!model) return nullptr;
    if (!model->contentInDB() && !model->showDesc() && model->isSimulateWebURL()) return nullptr;
    return articleReadModel(model);
}

std::optional<long> RBFlagTableViewController::indexPathForModel(const shell::RBReadModelPtr& model) {
    if (!model) return std::nullopt;
    auto nid = model->qxemode();
    if (!nid) return std::nullopt;
    std::optional<long> found;
    locker().lock([&] {
        for (std::size_t i = 0; i < dataSource_.size(); ++i) {
            auto n = dataSource_[i] ? articleNid(*dataSource_[i]) : OptInt{};
            if (n && *n == *nid) {
                found = static_cast<long>(i);
                break;
            }
        }
    });
    return found;
}

shell::RBReadModelPtr RBFlagTableViewController::getReadMode(const shell::RBReadModelPtr& model, bool previous,
                                                             bool scrollToRow) {
    QXEModelPtr neighbour;
    long neighbourRow = -1;
    const auto nid = model ? model->qxemode() : std::nullopt;
    if (!nid) return nullptr;
    locker().lock([&] {
        for (std::size_t i = 0; i < dataSource_.size(); ++i) {
            auto n = dataSource_[i] ? articleNid(*dataSource_[i]) : OptInt{};
            if (!n || *n != *nid) continue;
            const long r = static_cast<long>(i) + (previous ? -1 : 1);
            if (r >= 0 && r < static_cast<long>(dataSource_.size())) {
                neighbour = dataSource_[static_cast<std::size_t>(r)];
                neighbourRow = r;
            }
            break;
        }
    });
    if (!neighbour) return nullptr;
    auto read = buildReadMode(neighbour);
    if (read && scrollToRow) {
        auto weak = weakSelf<RBFlagTableViewController>();
        corvik::QXDispatch::ASYN_MainForce([weak, neighbour] {
            auto self = weak.lock();
            if (!self) return;
            const long r = self->findRow(neighbour);
            if (r < 0) return;
            if (self->onScrollToRow) self->onScrollToRow(r);
            if (auto* t = self->table()) {
                auto visible = t->visibleRows();
                const bool shown = std::any_of(visible.begin(), visible.end(),
                                               [r](const RBIndexPath& p) { return p.row == r; });
                if (!shown) t->scrollRowToTop(RBIndexPath::make(r, 0));
            }
        });
    }
    (void)neighbourRow;
    return read;
}

RBReaderNavigationBlock RBFlagTableViewController::readerNavigation() {
    auto weak = weakSelf<RBFlagTableViewController>();
    return [weak](const shell::RBReadModelPtr& current, RBReaderNavigationAction action,
                  RBReaderNavigationCompletion completion) {
        auto answer = [completion](const shell::RBReadModelPtr& m, std::int64_t state) {
            if (completion) completion(RBReaderNavigationReply{m, state});
        };
        auto self = weak.lock();
        if (!self) {
            answer(nullptr, kRBReaderNavigationCannot);
            return;
        }
        switch (action) {
            case RBReaderNavigationAction::Previous:
            case RBReaderNavigationAction::Next: {
                const bool prev = action == RBReaderNavigationAction::Previous;
                if (!self->indexPathForModel(current)) {
                    answer(nullptr, kRBReaderNavigationCannot);
                    return;
                }
                if (auto m = self->getReadMode(current, prev, true)) {
                    answer(m, kRBReaderNavigationFound);
                    return;
                }
                auto anchor = prev ? self->rowAt(0) : self->rowAt(self->rowCount() - 1);
                if (!anchor) {
                    answer(nullptr, kRBReaderNavigationNone);
                    return;
                }
                self->asynLoadMode(anchor, prev ? 2 : 3, [weak, current, prev, answer](bool loaded) {
                    auto s = weak.lock();
                    if (!s) {
                        answer(nullptr, kRBReaderNavigationCannot);
                        return;
                    }
                    auto m = loaded ? s->getReadMode(current, prev, true) : nullptr;
                    // A page of articles the list held already brings no neighbour.
                    answer(m, m ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                });
                return;
            }
            case RBReaderNavigationAction::DeleteAndMove: {
                auto row = self->indexPathForModel(current);
                if (!row) {
                    // Answered all the same: the reader waits for one answer.
                    answer(nullptr, kRBReaderNavigationNotInList);
                    return;
                }
                auto article = self->rowAt(*row);
                auto neighbour = self->getReadMode(current, true, false);
                if (!neighbour) neighbour = self->getReadMode(current, false, false);
                corvik::QXDispatch::ASYN_MainForce([weak, article, neighbour, answer] {
                    auto s = weak.lock();
                    if (!s) {
                        answer(nullptr, kRBReaderNavigationCannot);
                        return;
                    }
                    const long r = s->findRow(article);
                    if (r < 0) {
                        answer(nullptr, kRBReaderNavigationNotInList);
                        return;
                    }
                    s->_cellSwipDeleteTableViewIndexPath(r, [neighbour, answer](const QXEModelPtr&, long, bool ok) {
                        if (!ok) answer(nullptr, kRBReaderNavigationFailed);
                        else answer(neighbour, neighbour ? kRBReaderNavigationFound : kRBReaderNavigationNone);
                    });
                });
                return;
            }
            default:
                answer(nullptr, kRBReaderNavigationCannot);
        }
    };
}

bool RBFlagTableViewController::_gotoShowMode(const QXEModelPtr& model) {
    auto read = buildReadMode(model);
    if (!read) {
        if (onFailMessage) onFailMessage(yw::localized("没有详细内容"));
        return false;
    }
    shell::RBRouter::RouterToShow(read, RBSCListReaderNavigation::moreModels(readerNavigation()));
    return true;
}

}  // namespace lunvex::ui
