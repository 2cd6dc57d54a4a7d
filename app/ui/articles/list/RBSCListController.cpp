#include "app/ui/articles/list/RBSCListController.h"

#include <cmath>

#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/shell/ListMenu.h"
#include "app/sources/manager/RBRelativeDate.h"
#include "app/sources/manager/RBSourceItem.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::ui {

namespace sc_list_detail {

std::string showText(pf::Date d) { return yw::ywshowString(d); }

}  // namespace sc_list_detail

RBSCListControllerPtr RBSCListController::make() { return std::make_shared<RBSCListController>(); }

RBSCListController::~RBSCListController() {
    auto& center = pf::NotificationCenter::defaultCenter();
    for (auto token : {destroyToken_, refreshToken_, gotoToken_})
        if (token) center.removeObserver(token);
}

void RBSCListController::viewDidLoad() {
    setPreMoreCount(-1);
    setNextMoreCount(-1);
    RBSCBaseListController::viewDidLoad();
    if (destroyToken_) return;
    auto weak = weakSelf<RBSCListController>();
    auto& center = pf::NotificationCenter::defaultCenter();
    destroyToken_ = center.addObserver(
        kRBSourceItemArticleDestoryNotification, nullptr, pf::DispatchQueue::main(), [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->shouldCheckDataSourceDestroyModels();
        });
    refreshToken_ = center.addObserver(shell::kListRefreshSourceNotification, nullptr, pf::DispatchQueue::main(),
                                       [weak](const pf::Notification&) {
                                           if (auto self = weak.lock()) self->menuRefreshNotification();
                                       });
    gotoToken_ = center.addObserver(shell::kListGotoNotification, nullptr, pf::DispatchQueue::main(),
                                    [weak](const pf::Notification& n) {
                                        if (auto self = weak.lock()) self->menuGotoNotification(n.userInfo);
                                    });
}

long RBSCListController::loadPrePageSize() const {
    const long base = RBSCBaseListController::loadPrePageSize();
    if (!modelListDBReverseOrder()) return base;
    return static_cast<long>(std::floor(static_cast<float>(base) * 1.6f));
}

std::shared_ptr<RBSourceItem> RBSCListController::getRssSource() const {
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(source());
    if (!feed || feed->className() != "RBSourceItem") return nullptr;
    return feed;
}

std::shared_ptr<RBListPageSource> RBSCListController::pageSource() const {
    auto feed = getRssSource();
    if (!feed) return nullptr;
    return std::make_shared<RBListPageSourceOf<RBSourceItem>>(feed);
}

bool RBSCListController::useExtensionImages() const {
    auto feed = getRssSource();
    auto record = feed ? feed->item() : nullptr;
    auto styles = record ? record->olStyles() : nullptr;
    return styles && styles->useExtractImage;
}

std::string RBSCListController::relativeDateText(pf::Date date) { return RBRelativeDate::text(date.secondsSince1970); }

// ---- data access

void RBSCListController::_synDataSource(const std::function<void(RBSections&)>& block) {
    locker().lock([&] { block(dataSource_); });
}

long RBSCListController::dataSourceCount() {
    long n = 0;
    _synDataSource([&](RBSections& ds) { n = static_cast<long>(ds.size()); });
    return n;
}

bool RBSCListController::_hasModelData() {
    bool any = false;
    _synDataSource([&](RBSections& ds) {
        for (const auto& s : ds)
            if (!s->modes.empty()) any = true;
    });
    return any;
}

RBLMSectionPtr RBSCListController::_sectionDataAtIndexPath(long section) {
    RBLMSectionPtr s;
    _synDataSource([&](RBSections& ds) {
        if (section >= 0 && section < static_cast<long>(ds.size())) s = ds[static_cast<std::size_t>(section)];
    });
    return s;
}

long RBSCListController::_sectionDataListCountAtIndexPath(long section) {
    auto s = _sectionDataAtIndexPath(section);
    long n = 0;
    if (s) _synDataSource([&](RBSections&) { n = static_cast<long>(s->modes.size()); });
    return n;
}

QXEModelPtr RBSCListController::_rowDataAtIndexPath(RBIndexPath path) {
    QXEModelPtr m;
    _synDataSource([&](RBSections& ds) {
        if (path.section < 0 || path.section >= static_cast<long>(ds.size())) return;
        const auto& modes = ds[static_cast<std::size_t>(path.section)]->modes;
        if (path.row >= 0 && path.row < static_cast<long>(modes.size())) m = modes[static_cast<std::size_t>(path.row)];
    });
    return m;
}

namespace sc_list_detail {

// Counts of a data source already held under its lock.
RBSectionCount countsOf(const RBSections& ds) {
    return [&ds](long s) -> std::optional<long> {
        if (s < 0 || s >= static_cast<long>(ds.size())) return std::nullopt;
        return static_cast<long>(ds[static_cast<std::size_t>(s)]->modes.size());
    };
}

}  // namespace sc_list_detail

std::optional<RBIndexPath> RBSCListController::_beforeAtIndexPath(RBIndexPath path) {
    std::optional<RBIndexPath> r;
    _synDataSource([&](RBSections& ds) { r = RBBeforeIndexPath(path, sc_list_detail::countsOf(ds), false); });
    return r;
}

std::optional<RBIndexPath> RBSCListController::_afterAtIndexPath(RBIndexPath path) {
    std::optional<RBIndexPath> r;
    _synDataSource([&](RBSections& ds) { r = RBAfterIndexPath(path, sc_list_detail::countsOf(ds), false); });
    return r;
}

RBLMSectionPtr RBSCListController::_lastSection() {
    RBLMSectionPtr s;
    _synDataSource([&](RBSections& ds) {
        if (!ds.empty()) s = ds.back();
    });
    return s;
}

QXEModelPtr RBSCListController::_lastRowData() {
    QXEModelPtr m;
    _synDataSource([&](RBSections& ds) {
        if (!ds.empty() && !ds.back()->modes.empty()) m = ds.back()->modes.back();
    });
    return m;
}

// ---- loading

void RBSCListController::asynReLoadDataSource(bool autoDownload) {
    if (!tryBeginLoading(1)) return;
    auto weak = weakSelf<RBSCListController>();
    CountBlock done = [weak, autoDownload](long count, bool changed) {
        auto self = weak.lock();
        if (!self) return;
        bool started = false;
        if (autoDownload) started = self->_autoDownloadData(count == 0 && self->dataSourceCount() == 0);
        if (!autoDownload || !started) {
            auto* table = self->table();
            if (count == 0 && changed && table && table->isVisible()) {
                auto paged = self->pageSource();
                table->showInfo(yw::localized(autoDownload && paged && paged->downloading() ? "请稍后..." : "没有更多数据"));
            }
        }
        self->enablePreMoreRefresh();
        self->enableNextMoreRefresh(false);
        self->retSetloadingOption();
    };
    corvik::QXDispatch::ASYN_UIBg([weak, done] {
        if (auto self = weak.lock()) self->_private_loadDataSource(1, {}, done);
    });
}

void RBSCListController::_private_loadDataSource(long kind, CountBlock before, CountBlock completion) {
    PageResult r;
    r.kind = kind;
    auto paged = pageSource();
    if (!paged && (kind < 1 || kind > 3)) {
        if (before) before(0, false);
        if (completion) completion(0, false);
        return;
    }
    if (paged) {
        const long size = loadSizeOf(kind);
        OptInt anchorId;
        std::optional<pf::Date> anchorDate;
        std::int64_t direction = 0;
        if (kind == 3 || kind == 2) {
            _synDataSource([&](RBSections& ds) {
                if (ds.empty()) return;
                const auto& s = kind == 3 ? ds.back() : ds.front();
                anchorId = kind == 3 ? s->footerNid() : s->headerNid();
                anchorDate = s->downloadDate();
            });
            direction = kind == 3 ? 2 : 1;
        } else if (Settings::set()->listLastSessionLocation()) {
            if (auto feed = getRssSource())
                if (auto record = feed->item()) anchorId = record->llsid;
        }
        const bool images = useExtensionImages();
        const bool reverse = modelListDBReverseOrder();
        const std::int64_t preCount = preMoreCount(), nextCount = nextMoreCount();
        paged->queryDBModels(
            static_cast<std::uint64_t>(size), anchorId, direction, reverse,
            [&](const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t applied, std::vector<QXEModelPtr>& page,
                std::int64_t earlier, std::int64_t later, bool final) {
                r.count = static_cast<long>(page.size());
                r.changed = !page.empty() || final;
                if ((applied == 0 || applied == 1) && earlier >= 0 && earlier != preCount) {
                    r.before = earlier;
                    r.changed = true;
                }
                if ((applied == 0 || applied == 2) && later >= 0 && later != nextCount) {
                    r.after = later;
                    r.changed = true;
                }
                for (const auto& m : page)
                    if (m) m->setUseExtensionImages(images);
                if (kind == 1 || !anchorDate) {
                    auto sections = RBGroupConsecutive(page, sc_list_detail::showText);
                    if (kind == 1) r.reload = std::move(sections);
                    else r.page.sections = std::move(sections), r.page.anchorNid = anchorId;
                } else {
                    r.page = RBGroupAnchored(page, anchorDate, anchorId, relativeDateText);
                }
            });
    }
    auto weak = weakSelf<RBSCListController>();
    corvik::QXDispatch::ASYN_MainForce([weak, r = std::move(r), before, completion]() mutable {
        auto self = weak.lock();
        if (!self) return;
        self->storeCounts(r);
        if (r.kind == 1) self->applyReload(std::move(r), before, completion);
        else if (r.kind == 3) self->applyLater(std::move(r), before, completion);
        else self->applyEarlier(std::move(r), before, completion);
    });
}

void RBSCListController::storeCounts(const PageResult& r) {
    if (r.before) setPreMoreCount(*r.before);
    if (r.after) setNextMoreCount(*r.after);
}

void RBSCListController::applyReload(PageResult r, const CountBlock& before, const CountBlock& completion) {
    if (before) before(r.count, r.changed);
    _synDataSource([&](RBSections& ds) { ds = std::move(r.reload); });
    if (auto* t = table()) t->reloadRows();
    if (completion) completion(r.count, r.changed);
}

void RBSCListController::applyLater(PageResult r, const CountBlock& before, const CountBlock& completion) {
    if (auto* t = table()) t->setUserInteractionEnabled(false);
    if (before) before(r.count, r.changed);
    auto weak = weakSelf<RBSCListController>();
    pf::DispatchQueue::main()->after(0.1, [weak, r = std::move(r), completion]() mutable {
        auto self = weak.lock();
        if (!self) return;
        RBListChanges changes;
        // The merge finds the anchor row again: gone, its articles open a section.
        self->_synDataSource([&](RBSections& ds) { changes = RBMergeLaterPage(ds, std::move(r.page), relativeDateText); });
        auto* t = self->table();
        if (t && !changes.empty()) t->applyChanges(changes);
        if (completion) completion(r.count, r.changed);
        if (t) t->setUserInteractionEnabled(true);
    });
}

void RBSCListController::applyEarlier(PageResult r, const CountBlock& before, const CountBlock& completion) {
    auto* t = table();
    if (t) t->setUserInteractionEnabled(false);
    if (before) before(r.count, r.changed);
    if (r.page.anchorRows.empty() && r.page.sections.empty()) {
        if (completion) completion(r.count, r.changed);
        if (t) t->setUserInteractionEnabled(true);
        return;
    }
    // The row on top stays where it is: the table is scrolled back to it
    // right after the insertion, so no cover is needed while it moves.
    std::optional<RBIndexPath> visibleFirst;
    if (t) {
        auto visible = t->visibleRows();
        if (!visible.empty()) visibleFirst = visible.front();
    }
    std::optional<RBIndexPath> target;
    bool wasEmpty = false;
    RBListChanges changes;
    _synDataSource([&](RBSections& ds) {
        wasEmpty = ds.empty();
        changes = RBMergeEarlierPage(ds, std::move(r.page), relativeDateText, visibleFirst, &target);
    });
    if (t) {
        if (wasEmpty) t->reloadRows();
        else t->applyChanges(changes);
        if (target) t->scrollRowToTop(*target);
    }
    if (completion) completion(r.count, r.changed);
    if (t) t->setUserInteractionEnabled(true);
}

void RBSCListController::asyn_loadPreOrNext(bool pre, PageCompletion completion) {
    std::int64_t holder = 0;
    if (!tryBeginLoading(pre ? 2 : 3, &holder)) {
        // A reload ends both controls itself. A page of either end may have
        // ended them already (an earlier page keeps its claim while its rows
        // are fitted), so a refused pull ends its own control: left
        // refreshing, it would refuse every later pull of both ends.
        if (holder != 1) {
            if (pre) _endPreMoreRefresh();
            else _endNextMoreRefresh();
        }
        if (!pre) noteMissedBottomEdge();
        if (completion) completion(false, 0, false);
        return;
    }
    auto weak = weakSelf<RBSCListController>();
    CountBlock before = [weak, pre](long, bool) {
        if (auto self = weak.lock(); self && pre) self->enablePreMoreRefresh();
    };
    CountBlock done = [weak, pre, completion](long count, bool changed) {
        if (auto self = weak.lock()) self->finishPage(pre, count, changed, completion);
    };
    corvik::QXDispatch::ASYN_UIBg([weak, pre, before, done] {
        if (auto self = weak.lock()) self->_private_loadDataSource(pre ? 2 : 3, before, done);
    });
}

void RBSCListController::finishPage(bool pre, long count, bool changed, const PageCompletion& completion) {
    bool noMoreShown = false;
    auto* t = table();
    const bool visible = t && t->isVisible();
    if (pre) {
        if (count == 0 && changed && preMoreCount() == 0 && visible) {
            t->showInfo(yw::localized("没有更多数据"));
            noMoreShown = true;
        }
    } else {
        enableNextMoreRefresh(count > 0);
        retSetloadingOption();
        if (count == 0 && changed && nextMoreCount() == 0 && visible) {
            auto paged = pageSource();
            t->showInfo(yw::localized(paged && paged->downloading() ? "请稍后..." : "没有更多数据"));
            noMoreShown = true;
        }
    }
    // An empty later page leaves the rows as they were: asking again would only repeat it.
    const bool mayResume = pre || count > 0;
    if (!Settings::set()->autoSizeToFitTableList()) {
        retSetloadingOption();
        if (completion) completion(noMoreShown, count, changed);
        if (mayResume) resumeBottomPull();
        return;
    }
    if (t) t->setUserInteractionEnabled(false);
    auto weak = weakSelf<RBSCListController>();
    pf::DispatchQueue::main()->after(0.5, [weak, pre, noMoreShown, count, changed, completion, mayResume] {
        auto self = weak.lock();
        if (!self) return;
        // Rows dropped under a view resting near the bottom can leave it at
        // the bottom with the edge never reported.
        if (self->sizeToFitOffTableView(pre, 4 * self->loadNextPageSize(), self->loadNextPageSize() + 5))
            self->noteMissedBottomEdge();
        if (auto* table = self->table()) table->setUserInteractionEnabled(true);
        // A later page gave up its claim above; the claim now may be the next
        // page's, still loading.
        if (pre) self->retSetloadingOption();
        if (completion) completion(noMoreShown, count, changed);
        if (mayResume) self->resumeBottomPull();
    });
}

// The rows report the bottom edge once, as they reach it. Reached while the
// list was busy (the pull refused or ignored) it started nothing, and rows
// left at the bottom report it no more: the list, free again, takes that
// pull itself while the rows still rest there.
void RBSCListController::resumeBottomPull() {
    auto* t = table();
    if (!t || isloadingOption() || isPreMoreRefreshing() || isNextMoreRefreshing()) return;
    if (!takeMissedBottomEdge() || nextMoreCount() <= 0 || !t->isScrolledToBottom()) return;
    scrolledToBottomEdge();
}

void RBSCListController::_loadPreMoreAction() {
    auto weak = weakSelf<RBSCListController>();
    asyn_loadPreOrNext(true, [weak](bool noMoreShown, long, bool) {
        if (auto self = weak.lock(); self && noMoreShown) self->_autoDownloadData(self->headerRefreshCount() == 1);
    });
}

void RBSCListController::_loadNextMoreAction() {
    auto weak = weakSelf<RBSCListController>();
    asyn_loadPreOrNext(false, [weak](bool noMoreShown, long, bool) {
        if (auto self = weak.lock(); self && noMoreShown) self->_autoDownloadData(false);
    });
}

void RBSCListController::_loadSkipToPreEndAction() {
    if (!tryBeginLoading(4)) {
        _endNextMoreRefresh();
        return;
    }
    auto weak = weakSelf<RBSCListController>();
    corvik::QXDispatch::ASYN_UIBg([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->_private_loadToLastRecord(true, [weak](long count, bool) {
            auto me = weak.lock();
            if (!me) return;
            me->enableNextMoreRefresh(count > 0);
            me->retSetloadingOption();
        });
    });
}

void RBSCListController::_loadSkipToEndAction() {
    if (!tryBeginLoading(5)) {
        _endNextMoreRefresh();
        return;
    }
    auto weak = weakSelf<RBSCListController>();
    corvik::QXDispatch::ASYN_UIBg([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->_private_loadToLastRecord(false, [weak](long count, bool) {
            auto me = weak.lock();
            if (!me) return;
            me->enableNextMoreRefresh(count > 0);
            me->retSetloadingOption();
        });
    });
}

void RBSCListController::_private_loadToLastRecord(bool pre, CountBlock completion) {
    auto paged = pageSource();
    auto weak = weakSelf<RBSCListController>();
    if (!paged) {
        corvik::QXDispatch::ASYN_MainForce([completion] {
            if (completion) completion(0, false);
        });
        return;
    }
    const long size = pre ? loadPrePageSize() : loadNextPageSize();
    std::vector<QXEModelPtr> models;
    std::int64_t earlier = -1, later = -1;
    bool final = false;
    paged->queryLastDBModels(static_cast<std::uint64_t>(size), modelListDBReverseOrder(), pre,
                            [&](const RBRssPtr&, std::uint64_t, std::vector<QXEModelPtr>& page, std::int64_t b,
                                std::int64_t a, bool f) {
                                models = page;
                                earlier = b, later = a, final = f;
                            });
    const bool images = useExtensionImages();
    for (const auto& m : models)
        if (m) m->setUseExtensionImages(images);
    corvik::QXDispatch::ASYN_MainForce([weak, models, earlier, later, final, completion] {
        auto self = weak.lock();
        if (!self) return;
        const long count = static_cast<long>(models.size());
        bool changed = models.empty() ? final : true;
        if (earlier >= 0 && earlier != self->preMoreCount()) self->setPreMoreCount(earlier), changed = true;
        if (later >= 0 && later != self->nextMoreCount()) self->setNextMoreCount(later), changed = true;
        if (models.empty()) {
            if (completion) completion(count, changed);
            return;
        }
        if (auto* t = self->table()) t->setUserInteractionEnabled(false);
        pf::DispatchQueue::main()->after(0.75, [weak, models, count, changed, completion] {
            auto me = weak.lock();
            if (!me) return;
            RBListChanges changes;
            me->_synDataSource([&](RBSections& ds) { changes = RBMergeJump(ds, models, sc_list_detail::showText); });
            if (auto* t = me->table()) {
                if (!changes.empty()) t->applyChanges(changes);
                t->setUserInteractionEnabled(true);
            }
            if (completion) completion(count, changed);
        });
    });
}

bool RBSCListController::_autoDownloadData(bool alertMessage) {
    (void)alertMessage;  // the download's alerts belong to the source
    auto paged = pageSource();
    if (!paged) return false;
    auto weak = weakSelf<RBSCListController>();
    return paged->autoDownloadData([weak] { return weak.expired(); });
}

}  // namespace lunvex::ui
