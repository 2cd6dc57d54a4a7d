// Search, burn-after-reading and size-to-fit of the feed's article list.
#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/list/RBSCListController.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace sc_list_features_detail {

std::string trimmed(const std::string& text) {
    const char* blank = " \t\r\n";
    auto first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

}  // namespace sc_list_features_detail

// ---- search

std::optional<std::string> RBSCListController::keyword() const {
    std::lock_guard lock(keywordMutex_);
    return keyword_;
}

void RBSCListController::setKeyword(std::optional<std::string> word) {
    std::lock_guard lock(keywordMutex_);
    keyword_ = std::move(word);
}

bool RBSCListController::isCurrentKeyword(const std::string& word) const {
    std::lock_guard lock(keywordMutex_);
    return keyword_ && *keyword_ == word;
}

void RBSCListController::updateSearchText(const std::string& text) {
    const std::string t = sc_list_features_detail::trimmed(text);
    auto feed = getRssSource();
    if (feed && !feed->dbIdString().empty() && !t.empty()) {
        if (isCurrentKeyword(t)) return;
        setKeyword(t);
        auto weak = weakSelf<RBSCListController>();
        searchSiteKeyword(
            t,
            [weak](const std::string& running) {
                auto self = weak.lock();
                if (!self || !self->keyword()) return true;
                return !self->isCurrentKeyword(running);
            },
            [weak](const std::string& word, const std::vector<QXEModelPtr>& articles, std::int64_t further) {
                auto self = weak.lock();
                if (!self || !self->isCurrentKeyword(word)) return;
                self->searchLocker().lock([&] { self->searchResults_ = articles; });
                if (auto* table = self->table()) table->refreshControlsChanged();
                self->setSearchNextMoreCount(further);
            });
        return;
    }
    setKeyword(std::nullopt);
    searchLocker().lock([&] { searchResults_.clear(); });
    if (auto* t2 = table()) t2->refreshControlsChanged();
    setSearchNextMoreCount(0);
}

std::vector<QXEModelPtr> RBSCListController::searchResults() {
    std::vector<QXEModelPtr> out;
    searchLocker().lock([&] { out = searchResults_; });
    return out;
}

void RBSCListController::searchSiteKeyword(const std::string& word, std::function<bool(const std::string&)> cancel,
                                           SearchCompletion completion) {
    auto weak = weakSelf<RBSCListController>();
    const bool reverse = modelListDBReverseOrder();
    corvik::QXDispatch::ASYN_UIBg([weak, word, cancel, completion, reverse] {
        auto self = weak.lock();
        if (!self) return;
        auto feed = self->getRssSource();
        auto mg = feed ? feed->sourceManager() : nullptr;
        if (!mg) return;
        mg->queryDBModelsKeyword(
            word, feed, std::nullopt, 30, 0, reverse, Settings::set()->getSearchModelsFilters(), std::nullopt, cancel,
            [&](const std::string& asked, const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                std::vector<QXEModelPtr>& page, std::int64_t, std::int64_t after, bool) {
                if (asked != word) return;
                const std::int64_t further = std::max<std::int64_t>(after, 0);
                corvik::QXDispatch::ASYN_MainForce([weak, word, page, further, completion] {
                    auto me = weak.lock();
                    if (!me || !me->isCurrentKeyword(word)) return;
                    if (completion) completion(word, page, further);
                    const std::int64_t total = further + static_cast<std::int64_t>(page.size());
                    if (me->searchModelsTotal) {
                        me->searchModelsTotal(total);
                    } else if (auto* t = me->table()) {
                        std::string text = yw::localized("找到[%@]");
                        if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(total));
                        t->showInfo(text);
                    }
                });
            });
    });
}

void RBSCListController::setSearchNextMoreCount(std::int64_t n) {
    if (n == searchNextMoreCount_) return;
    searchNextMoreCount_ = n;
    if (n <= 0) {
        if (searchFooter_.installed) searchFooter_.state = RBRefreshControl::State::NoMoreData;
    } else if (!searchFooter_.installed) {
        searchFooter_.installed = true;
        auto weak = weakSelf<RBSCListController>();
        searchFooter_.action = [weak] {
            if (auto self = weak.lock())
                self->asyn_loadSearchPreOrNext(false, [weak](bool, long, bool, const QXEModelPtr&) {
                    if (auto me = weak.lock(); me && me->searchFooter_.refreshing())
                        me->searchFooter_.state = RBRefreshControl::State::Idle;
                });
        };
    } else if (searchFooter_.state == RBRefreshControl::State::NoMoreData) {
        searchFooter_.state = RBRefreshControl::State::Idle;
    }
    if (auto* t = table()) t->refreshControlsChanged();
}

void RBSCListController::asyn_loadSearchPreOrNext(bool pre, SearchPageCompletion completion) {
    OptInt lastNid;
    searchLocker().lock([&] {
        if (!searchResults_.empty() && searchResults_.back()) lastNid = articleNid(*searchResults_.back());
    });
    auto feed = getRssSource();
    auto mg = feed ? feed->sourceManager() : nullptr;
    const auto current = keyword();
    if (pre || searchNextMoreCount_ <= 0 || !current || current->empty() || !lastNid || *lastNid <= 0 || !mg) {
        if (completion) completion(false, 0, false, nullptr);
        return;
    }
    auto weak = weakSelf<RBSCListController>();
    const std::string word = *current;
    const bool reverse = modelListDBReverseOrder();
    corvik::QXDispatch::ASYN_UIBg([weak, word, lastNid, reverse, feed, mg, completion] {
        std::vector<QXEModelPtr> found;
        std::int64_t further = 0;
        bool same = false;
        mg->queryDBModelsKeyword(
            word, feed, lastNid, 10, 2, reverse, Settings::set()->getSearchModelsFilters(), std::nullopt,
            [weak](const std::string&) { return weak.expired(); },
            [&](const std::string& asked, const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                std::vector<QXEModelPtr>& page, std::int64_t, std::int64_t after, bool) {
                same = asked == word;
                found = page;
                further = std::max<std::int64_t>(after, 0);
            });
        corvik::QXDispatch::ASYN_MainForce([weak, word, same, found, further, completion] {
            auto self = weak.lock();
            if (!self) return;
            if (!same || !self->isCurrentKeyword(word) || found.empty()) {
                if (completion) completion(false, 0, false, nullptr);
                return;
            }
            self->searchLocker().lock(
                [&] { self->searchResults_.insert(self->searchResults_.end(), found.begin(), found.end()); });
            if (auto* t = self->table()) t->refreshControlsChanged();
            self->setSearchNextMoreCount(further);
            if (completion) completion(false, static_cast<long>(found.size()), true, found.front());
        });
    });
}

void RBSCListController::shouldCheckDataSourceDestroyModels() {
    bool removed = false;
    searchLocker().lock([&] {
        auto gone = [](const QXEModelPtr& m) { return m && !m->isOnDB(); };
        auto at = std::remove_if(searchResults_.begin(), searchResults_.end(), gone);
        removed = at != searchResults_.end();
        searchResults_.erase(at, searchResults_.end());
    });
    if (removed)
        if (auto* t = table()) t->refreshControlsChanged();
}

void RBSCListController::searchEndClean() {
    setKeyword(std::nullopt);
    searchLocker().lock([&] { searchResults_.clear(); });
    setSearchNextMoreCount(0);
}

// ---- burn-after-reading

bool RBSCListController::burnEnabledForSource() const {
    auto feed = getRssSource();
    auto record = feed ? feed->item() : nullptr;
    auto styles = record ? record->configStyles() : nullptr;
    return styles && styles->enableBurnAfterReading;
}

void RBSCListController::_updateAndcheckBurnAfterReadingIndexPath(std::optional<RBIndexPath> path) {
    const PendingBurn pending = pending_;
    QXEModelPtr article = path ? _rowDataAtIndexPath(*path) : nullptr;
    if (!pending.path || (path && *path == *pending.path && article == pending.article)) {
        pending_ = {path, article};
        return;
    }
    auto weak = weakSelf<RBSCListController>();
    priavate_checkBurnAfterReadingRow(pending.path, [weak, path, article](bool, std::optional<RBIndexPath> d, int r) {
        auto self = weak.lock();
        if (!self) return;
        std::optional<RBIndexPath> p = path;
        if (p && d) {
            if (r == 2 && d->section < p->section) p->section -= 1;
            else if (r == 1 && d->section == p->section && d->row < p->row) p->row -= 1;
        }
        // The new row's article decides where it is now; a row that is gone is not pending.
        if (article) self->_synDataSource([&](RBSections& ds) { p = RBFindArticle(ds, article.get()); });
        self->pending_ = {p, p ? article : nullptr};
    });
}

void RBSCListController::priavate_checkBurnAfterReadingRow(std::optional<RBIndexPath> path, BurnCompletion completion) {
    if (!Settings::set()->enableBurnAfterReading()) {
        pending_ = {};
        if (completion) completion(true, std::nullopt, 0);
        return;
    }
    if (!path || !burnEnabledForSource()) {
        pending_ = {};
        if (completion) completion(true, std::nullopt, -1);
        return;
    }
    // The row is found again by its article: rows may have moved since it was opened.
    QXEModelPtr article = pending_.path && *pending_.path == *path ? pending_.article : _rowDataAtIndexPath(*path);
    std::optional<RBIndexPath> at;
    int result = 0;
    RBListChanges changes;
    _synDataSource([&](RBSections& ds) {
        at = RBFindArticle(ds, article.get());
        if (!at || !article->browsed() || article->favored()) return;
        result = RBRemoveRow(ds, *at, &changes);
    });
    if (result > 0) {
        pending_ = {};
        if (auto* t = table()) t->applyChanges(changes);
        auto feed = getRssSource();
        if (auto mg = feed ? feed->sourceManager() : nullptr)
            mg->trySaveModelsDelete({article}, true, [](bool) {}, nullptr);
    }
    if (completion) completion(true, at ? at : path, result);
}

// ---- size-to-fit

std::vector<RBIndexPath> RBSCListController::notFitIndexPathsForVisibleRows(bool pre) {
    auto* t = table();
    std::vector<RBIndexPath> keep = t ? t->visibleRows() : std::vector<RBIndexPath>{};
    if (keep.empty()) return keep;
    _synDataSource([&](RBSections& ds) {
        auto counts = [&ds](long s) -> std::optional<long> {
            if (s < 0 || s >= static_cast<long>(ds.size())) return std::nullopt;
            return static_cast<long>(ds[static_cast<std::size_t>(s)]->modes.size());
        };
        if (pre) {
            auto p = RBBeforeIndexPath(keep.back(), counts, false);
            for (int i = 0; i < 3 && p; ++i) {
                keep.push_back(*p);
                p = RBBeforeIndexPath(*p, counts, false);
            }
            return;
        }
        std::vector<RBIndexPath> front;
        auto p1 = RBAfterIndexPath(keep.front(), counts, false);
        if (p1) {
            front.push_back(*p1);
            auto p2 = RBBeforeIndexPath(*p1, counts, false);
            if (p2) {
                front.push_back(*p2);
                if (auto p3 = RBBeforeIndexPath(*p2, counts, false)) front.push_back(*p3);
            }
        }
        keep.insert(keep.begin(), front.begin(), front.end());
    });
    return keep;
}

bool RBSCListController::sizeToFitOffTableView(bool pre, long attachMax, long cleanMax) {
    if (!Settings::set()->autoSizeToFitTableList() || attachMax < cleanMax || isSizeToFit_) return false;
    auto keepList = notFitIndexPathsForVisibleRows(pre);
    const std::set<RBIndexPath> keep(keepList.begin(), keepList.end());
    isSizeToFit_ = true;
    const bool sift = Settings::set()->models_sift_access();
    auto* t = table();
    const bool indicator = t ? t->showsVerticalScrollIndicator() : true;
    if (t) t->setShowsVerticalScrollIndicator(false), t->setUserInteractionEnabled(false);
    RBFitResult r;
    _synDataSource([&](RBSections& ds) { r = RBSizeToFit(ds, pre, attachMax, cleanMax, keep); });
    if (r.ran && t && !r.changes.empty()) t->applyChanges(r.changes);
    const long counted = r.removedRows - (sift ? r.removedRead : 0);
    if (r.ran && counted > 0) {
        if (pre) setNextMoreCount(std::max<std::int64_t>(nextMoreCount(), 0) + counted);
        else setPreMoreCount(std::max<std::int64_t>(preMoreCount(), 0) + counted);
    }
    if (t) {
        t->setUserInteractionEnabled(true);
        auto weak = weakSelf<RBSCListController>();
        pf::DispatchQueue::main()->after(0.1, [weak, indicator] {
            if (auto self = weak.lock(); self && self->table()) self->table()->setShowsVerticalScrollIndicator(indicator);
        });
    }
    isSizeToFit_ = false;
    return r.ran && t && !r.changes.empty();
}

}  // namespace lunvex::ui
