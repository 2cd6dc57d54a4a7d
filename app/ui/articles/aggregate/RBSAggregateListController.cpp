#include "app/ui/articles/aggregate/RBSAggregateListController.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/settings/Settings.h"
#include "app/shell/ListMenu.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/list/RBSCListController.h"
#include "app/ui/articles/rows/RBAggregateMemberRemoval.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace aggregate_list_detail {

// The members, the one with the most recently added article first.
std::vector<RBSourceItemPtr> updatedDESCFeeds(const RBSourceAggregateItemPtr& aggregate) {
    std::vector<RBSourceItemPtr> feeds;
    if (!aggregate) return feeds;
    for (auto& f : aggregate->sourceItems())
        if (f) feeds.push_back(f);
    std::stable_sort(feeds.begin(), feeds.end(),
                     [](const RBSourceItemPtr& a, const RBSourceItemPtr& b) { return a->lastAddedDate() > b->lastAddedDate(); });
    return feeds;
}

std::optional<std::vector<QXFConditionEntry>> aggregateConditions(const RBSourceAggregateItemPtr& aggregate) {
    auto record = aggregate ? aggregate->item() : nullptr;
    auto styles = record ? record->filterStyles() : nullptr;
    if (!styles || !styles->dbLoadMFilterEnable) return std::nullopt;
    return styles->dbLoadMFilterConditionList();
}

}  // namespace aggregate_list_detail

using namespace aggregate_list_detail;

RBSAggregateListControllerPtr RBSAggregateListController::make() {
    return std::shared_ptr<RBSAggregateListController>(new RBSAggregateListController());
}

RBSAggregateListController::~RBSAggregateListController() {
    auto& center = pf::NotificationCenter::defaultCenter();
    for (auto token : {destroyToken_, refreshToken_, gotoToken_, removalToken_})
        if (token) center.removeObserver(token);
}

void RBSAggregateListController::viewDidLoad() {
    RBSCBaseListController::viewDidLoad();
    searchTypeList_ = {yw::localized("Feeds"), yw::localized("Article")};
    searchType_.store(0);
    if (destroyToken_) return;
    auto weak = weakSelf<RBSAggregateListController>();
    destroyToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        kRBSourceItemArticleDestoryNotification, nullptr, pf::DispatchQueue::main(), [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->shouldCheckDataSourceDestroyModels();
        });
    refreshToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        shell::kListRefreshSourceNotification, nullptr, pf::DispatchQueue::main(), [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->menuRefreshNotification();
        });
    // A member removal changes the blocks itself: no rebuild until it reports its end.
    removalToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        kRBAggregateDeleteItemNotification, nullptr, pf::DispatchQueue::main(), [weak](const pf::Notification& n) {
            auto self = weak.lock();
            const pf::Value& object = n.userInfo.get("object");
            if (!self || !object.isObject() || object.asObject() != std::static_pointer_cast<pf::Object>(self->source()))
                return;
            const pf::Value& flag = n.userInfo.get("flag");
            self->setOptionFlag(flag.isNumber() ? flag.integerValue() : 0);
        });
    gotoToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        shell::kListGotoNotification, nullptr, pf::DispatchQueue::main(), [weak](const pf::Notification& n) {
            if (auto self = weak.lock()) self->menuGotoNotification(n.userInfo);
        });
}

// Only the pull-down: the pull-up comes once articles remain after the flat list.
void RBSAggregateListController::initMore() { _enablePreMoreRefresh(true); }

long RBSAggregateListController::setPageSize() const {
    return globalFilterModel() ? RBSCBaseListController::setPageSize() : 3;
}
long RBSAggregateListController::loadPrePageSize() const {
    return globalFilterModel() ? RBSCBaseListController::loadPrePageSize() : 6;
}
long RBSAggregateListController::loadNextPageSize() const {
    return globalFilterModel() ? RBSCBaseListController::loadNextPageSize() : 6;
}
bool RBSAggregateListController::shouldSkipToEnd() const {
    return globalFilterModel() && RBSCBaseListController::shouldSkipToEnd();
}

RBSourceAggregateItemPtr RBSAggregateListController::getRssSourceAggregate() const {
    auto s = source();
    if (!s || s->className() != "RBSourceAggregateItem") return nullptr;
    return std::static_pointer_cast<RBSourceAggregateItem>(s);
}

void RBSAggregateListController::setSource(RBRssPtr s) {
    if (s == source()) return;
    auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(s);
    if (aggregate && aggregate->className() == "RBSourceAggregateItem" && aggregate->isOnlyFilter())
        setGlobalFilterModel(true);
    RBSCBaseListController::setSource(std::move(s));
}

// ---- mode

bool RBSAggregateListController::globalFilterModel() const {
    std::lock_guard lock(modeMutex_);
    return globalFilterModel_;
}

void RBSAggregateListController::setGlobalFilterModel(bool on) {
    {
        std::lock_guard lock(modeMutex_);
        if (globalFilterModel_ == on) return;
        globalFilterModel_ = on;
    }
    setPending({});
    if (on) {
        fillFilterMoreInfo();
    } else {
        preMoreCountOnMain(0);
        setNextMoreCount(0);
    }
}

void RBSAggregateListController::preMoreCountOnMain(std::int64_t n) {
    // The count's header text belongs to the main thread.
    if (corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN()) {
        setPreMoreCount(n);
        return;
    }
    corvik::QXDispatch::ASYN_MainForce([weak = weakSelf<RBSAggregateListController>(), n] {
        if (auto self = weak.lock()) self->setPreMoreCount(n);
    });
}

void RBSAggregateListController::fillFilterMoreInfo() {
    auto aggregate = getRssSourceAggregate();
    auto record = aggregate ? aggregate->item() : nullptr;
    if (record && record->nextCount) setNextMoreCount(*record->nextCount);
    corvik::QXDispatch::ASYN_Main([weak = weakSelf<RBSAggregateListController>()] {
        if (auto self = weak.lock()) {
            self->enablePreMoreRefresh();
            self->enableNextMoreRefresh(false);
        }
    });
}

// ---- loading

void RBSAggregateListController::asynReLoadDataSource(bool download) {
    auto weak = weakSelf<RBSAggregateListController>();
    if (globalFilterModel()) {
        if (!tryBeginLoading(1)) return;
        loadGlobalFiltersModes(0, [weak](long, bool) {
            if (auto self = weak.lock()) {
                self->retSetloadingOption();
                self->_endPreMoreRefresh();
            }
        });
        return;
    }
    if (!tryBeginLoading(1)) return;
    corvik::QXDispatch::ASYN_UIBg([weak, download] {
        if (auto self = weak.lock()) self->_aggregateSourceListChanged();
        corvik::QXDispatch::ASYN_Main([weak, download] {
            auto self = weak.lock();
            if (!self) return;
            self->retSetloadingOption();
            if (download)
                corvik::QXDispatch::ASYN_After(1.0, [weak] {
                    if (auto me = weak.lock()) me->_autoDownloadData(false);
                });
        });
    });
}

void RBSAggregateListController::_aggregateSourceListChanged() {
    if (optionFlag_.load() > 0) return;
    auto aggregate = getRssSourceAggregate();
    if (!aggregate) return;
    std::size_t have = 0;
    locker().lock([&] { have = sections_.size(); });
    if (have == aggregate->sourceItems().size()) return;

    std::vector<RBListModelPtr> built;
    long loaded = 0;
    auto weak = weakSelf<RBSAggregateListController>();
    std::weak_ptr<RBSourceAggregateItem> weakAggregate = aggregate;
    for (const auto& feed : updatedDESCFeeds(aggregate)) {
        auto model = RBListModel::make();
        model->setSource(feed);
        model->loadSetPageSize = setPageSize();
        model->loadPrePageSize = loadPrePageSize();
        model->loadNextPageSize = loadNextPageSize();
        model->setAggregate(aggregate);
        model->otherLoaderMFilterConditionList = [weakAggregate](RBListModel&) {
            return aggregateConditions(weakAggregate.lock());
        };
        if (loaded < kRBAggregateFirstPageBudget) {
            model->prepareLoad();
            loaded += model->dataCount();
        }
        handleCallbackFromItem(model);
        built.push_back(std::move(model));
    }
    bool switched = false;
    if (built.empty() && aggregate->isOnlyFilter() && !globalFilterModel()) {
        setGlobalFilterModel(true);
        switched = true;
    } else if (!built.empty() && globalFilterModel()) {
        setGlobalFilterModel(false);
    }
    replaceSections(std::move(built), switched);
}

void RBSAggregateListController::replaceSections(std::vector<RBListModelPtr> sections, bool switchedToGlobal) {
    auto weak = weakSelf<RBSAggregateListController>();
    auto shared = std::make_shared<std::vector<RBListModelPtr>>(std::move(sections));
    corvik::QXDispatch::ASYN_MainForce([weak, shared, switchedToGlobal] {
        auto self = weak.lock();
        if (!self) return;
        self->locker().lock([&] {
            self->sections_ = std::move(*shared);
            if (!self->globalFilterModel()) self->flat_.clear();
        });
        if (auto* t = self->table()) t->reloadRows();
        // After the reload that owns the loading option has given it back.
        if (switchedToGlobal)
            corvik::QXDispatch::ASYN_Main([weak] {
                if (auto me = weak.lock(); me && me->globalFilterModel()) me->asynReLoadDataSource(false);
            });
    });
}

void RBSAggregateListController::handleCallbackFromItem(const RBListModelPtr& model) {
    auto weak = weakSelf<RBSAggregateListController>();
    model->noMoreData = [](RBListModel&, bool) {};
    model->appendData = [weak](RBListModel& m, const RBListModel::Models& articles) {
        RBRowRange range = m._insertStartRange();
        auto self = weak.lock();
        if (!self || articles.empty()) return range;
        long section = -1;
        self->locker().lock([&] {
            section = self->sectionOf(&m);
            if (section >= 0) m.dataAppend(articles);
        });
        if (section < 0) return range;
        range.length = static_cast<long>(articles.size());
        if (auto* t = self->table()) t->applyChanges(RBBlockRowsChanges(section, range.location, range.length, true));
        auto* t = self->table();
        const long visible = t ? static_cast<long>(t->visibleRows().size()) : 0;
        if (self->_autoSizeToFitTableView() && visible > 0 && m.dataCount() >= 3 * visible) {
            // Found again by its block when it runs: sections may have moved.
            std::weak_ptr<pf::Object> weakModel = m.weak_from_this();
            corvik::QXDispatch::ASYN_After(0.6, [weak, weakModel] {
                auto me = weak.lock();
                auto block = std::static_pointer_cast<RBListModel>(weakModel.lock());
                if (!me || !block) return;
                long at = -1;
                me->locker().lock([&] { at = me->sectionOf(block.get()); });
                if (at < 0) return;
                if (auto* table = me->table()) table->setUserInteractionEnabled(false);
                me->sizeToFiltAtSection(at);
                if (auto* table = me->table()) table->setUserInteractionEnabled(true);
            });
        }
        return range;
    };
    model->shouldSizeToFit = [weak](RBListModel& m, long location, long length, const RBListModel::RemoveBlock& remove) {
        auto self = weak.lock();
        if (!self) return false;
        if (!self->_autoSizeToFitTableView()) return remove(0, 0);
        long section = -1;
        bool removed = false;
        self->locker().lock([&] {
            section = self->sectionOf(&m);
            if (section >= 0) removed = remove(location, length);
        });
        if (section < 0) return false;
        if (removed)
            if (auto* t = self->table()) t->applyChanges(RBBlockRowsChanges(section, location, length, false));
        return removed;
    };
    model->sourceUpdateModes = [weak](RBListModel& m, std::int64_t added) {
        auto self = weak.lock();
        auto* t = self ? self->table() : nullptr;
        if (!t) return;
        if (added <= 0) {
            t->showInfo(yw::localized("没有更多数据"));
            return;
        }
        std::string text = yw::localized("%@ articles added");
        if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(added));
        t->showInfo(text + (m.source() ? " · " + m.source()->title() : std::string()));
    };
}

bool RBSAggregateListController::loadSectionFirstPage(long section, bool waitWhileFull) {
    auto block = _sectionDataAtIndexPath(section);
    if (!block) return false;
    bool start = false;
    locker().lock([&] {
        if (block->dataCount() != 0 || block->loading()) return;
        if (options_ < kMaxSectionLoads) {
            ++options_;
            start = true;
            return;
        }
        // Its header shows and will not show again while it stays in view.
        const bool waits = std::any_of(waitingLoads_.begin(), waitingLoads_.end(),
                                       [&](const std::weak_ptr<RBListModel>& w) { return w.lock() == block; });
        if (waitWhileFull && !waits) waitingLoads_.push_back(block);
    });
    if (start) startSectionFirstPage(block);
    return start;
}

void RBSAggregateListController::startSectionFirstPage(const RBListModelPtr& block) {
    auto weak = weakSelf<RBSAggregateListController>();
    block->asynRLoadListModelDataSource([weak](RBListModel&) {
        auto self = weak.lock();
        if (!self) return;
        self->locker().lock([&] { --self->options_; });
        corvik::QXDispatch::ASYN_Main([weak] {
            if (auto me = weak.lock()) me->startWaitingSectionLoads();
        });
    });
}

void RBSAggregateListController::startWaitingSectionLoads() {
    std::vector<RBListModelPtr> start;
    locker().lock([&] {
        while (options_ < kMaxSectionLoads && !waitingLoads_.empty()) {
            auto block = waitingLoads_.front().lock();
            waitingLoads_.erase(waitingLoads_.begin());
            // Gone from the list, filled or loading by its more row meanwhile: nothing to start.
            if (!block || sectionOf(block.get()) < 0 || block->dataCount() != 0 || block->loading()) continue;
            ++options_;
            start.push_back(std::move(block));
        }
    });
    for (const auto& block : start) startSectionFirstPage(block);
}

void RBSAggregateListController::sectionHeaderLeft(const RBListModelPtr& block) {
    if (!block) return;
    locker().lock([&] {
        waitingLoads_.erase(std::remove_if(waitingLoads_.begin(), waitingLoads_.end(),
                                           [&](const std::weak_ptr<RBListModel>& w) {
                                               auto b = w.lock();
                                               return !b || b == block;
                                           }),
                            waitingLoads_.end());
    });
}

long RBSAggregateListController::runningSectionLoads() {
    long n = 0;
    locker().lock([&] { n = options_; });
    return n;
}

long RBSAggregateListController::waitingSectionLoads() {
    long n = 0;
    locker().lock([&] { n = static_cast<long>(waitingLoads_.size()); });
    return n;
}

void RBSAggregateListController::loadGlobalFiltersModes(std::int64_t mode, CountCompletion completion) {
    auto self = std::static_pointer_cast<RBSAggregateListController>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([self, mode, completion] {
        auto weak = std::weak_ptr<RBSAggregateListController>(self);
        auto aggregate = self->getRssSourceAggregate();
        OptInt offset;
        if (mode == 0) {
            if (Settings::set()->listLastSessionLocation() && aggregate) offset = aggregate->listLastSessionId();
        } else {
            self->locker().lock([&] {
                if (self->flat_.empty()) return;
                const auto& m = mode == 1 ? self->flat_.front() : self->flat_.back();
                offset = articleNid(*m);
            });
        }
        auto main = [](std::function<void()> f) { corvik::QXDispatch::ASYN_MainForce(std::move(f)); };
        if (!aggregate) {
            main([completion] { if (completion) completion(0, false); });
            return;
        }
        aggregate->queryDBModels(
            10, offset, mode, self->modelListDBReverseOrder(), std::nullopt, std::nullopt,
            [&](const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t, std::vector<QXEModelPtr>& page,
                std::int64_t before, std::int64_t after, bool flag) {
                if (!self->globalFilterModel()) {
                    main([weak, completion] {
                        if (auto me = weak.lock()) me->enableNextMoreRefresh(false);
                        if (completion) completion(0, false);
                    });
                    return;
                }
                if (before >= 0) self->preMoreCountOnMain(before);
                else if (mode == 0 || mode == 1) self->preMoreCountOnMain(0);
                if (after >= 0) self->setNextMoreCount(after);
                else if (mode == 0 || mode == 2) self->setNextMoreCount(0);
                if (page.empty()) {
                    main([completion] { if (completion) completion(0, true); });
                    return;
                }
                for (auto& m : page) m->setUseExtensionImages(true);
                auto articles = page;
                main([weak, mode, articles, flag, completion] {
                    auto me = weak.lock();
                    if (!me) return;
                    auto* t = me->table();
                    const long k = static_cast<long>(articles.size());
                    if (mode == 0) {
                        me->locker().lock([&] { me->flat_ = articles; });
                        if (t) t->reloadRows();
                        me->enableNextMoreRefresh(me->nextMoreCount() > 0);
                        if (completion) completion(k, flag);
                        return;
                    }
                    if (t) t->setUserInteractionEnabled(false);
                    if (mode == 1) me->enablePreMoreRefresh();
                    std::optional<RBIndexPath> first;
                    if (t && mode == 1)
                        if (auto v = t->visibleRows(); !v.empty()) first = v.front();
                    long n = 0;
                    me->locker().lock([&] {
                        n = static_cast<long>(me->flat_.size());
                        if (mode == 1) me->flat_.insert(me->flat_.begin(), articles.begin(), articles.end());
                        else me->flat_.insert(me->flat_.end(), articles.begin(), articles.end());
                    });
                    if (t) {
                        if (n == 0) t->reloadRows();
                        else t->applyChanges(RBFlatInsertChanges(n, mode == 1 ? 0 : n, k));
                        // The rows that were on screen stay there; the older ones lie above.
                        if (mode == 1 && n > 0) t->scrollRowToTop(RBIndexPath::make((first ? first->row : 0) + k, 0));
                        t->setUserInteractionEnabled(true);
                    }
                    if (completion) completion(k, true);
                });
            });
    });
}

void RBSAggregateListController::_private_loadToLastRecord(bool first, CountCompletion completion) {
    auto aggregate = getRssSourceAggregate();
    if (!aggregate) {
        if (completion) completion(0, false);
        return;
    }
    auto weak = weakSelf<RBSAggregateListController>();
    aggregate->queryLastDBModels(
        static_cast<std::uint64_t>(loadNextPageSize()), modelListDBReverseOrder(), first, std::nullopt,
        [&](const RBRssPtr&, std::uint64_t, std::vector<QXEModelPtr>& page, std::int64_t before, std::int64_t after,
            bool flag) {
            if (before >= 0 && before != preMoreCount()) preMoreCountOnMain(before);
            if (after >= 0 && after != nextMoreCount()) setNextMoreCount(after);
            auto articles = page;
            corvik::QXDispatch::ASYN_MainForce([weak, articles, flag, completion] {
                auto self = weak.lock();
                if (!self) return;
                if (!articles.empty()) {
                    self->locker().lock([&] { self->flat_ = articles; });
                    if (auto* t = self->table()) t->reloadRows();
                    self->enableNextMoreRefresh(self->nextMoreCount() > 0);
                }
                if (completion) completion(static_cast<long>(articles.size()), flag);
            });
        });
}

void RBSAggregateListController::_loadPreMoreAction() {
    auto weak = weakSelf<RBSAggregateListController>();
    if (!globalFilterModel()) {
        if (_autoDownloadData(false))
            corvik::QXDispatch::ASYN_After(1.0, [weak] {
                if (auto self = weak.lock()) self->_endPreMoreRefresh();
            });
        else
            _endPreMoreRefresh();
        return;
    }
    if (!tryBeginLoading(2)) {
        _endPreMoreRefresh();
        return;
    }
    loadGlobalFiltersModes(1, [weak](long, bool) {
        if (auto self = weak.lock()) self->retSetloadingOption(), self->_endPreMoreRefresh();
    });
}

void RBSAggregateListController::_loadNextMoreAction() {
    if (!globalFilterModel() || !tryBeginLoading(3)) {
        _endNextMoreRefresh();
        return;
    }
    auto weak = weakSelf<RBSAggregateListController>();
    loadGlobalFiltersModes(2, [weak](long, bool) {
        if (auto self = weak.lock()) self->retSetloadingOption(), self->_endNextMoreRefresh();
    });
}

void RBSAggregateListController::_loadSkipToPreEndAction() {
    if (!globalFilterModel() || !tryBeginLoading(4)) {
        _endNextMoreRefresh();
        return;
    }
    auto weak = weakSelf<RBSAggregateListController>();
    corvik::QXDispatch::ASYN_UIBg([weak] {
        if (auto self = weak.lock())
            self->_private_loadToLastRecord(true, [weak](long count, bool) {
                if (auto me = weak.lock()) me->enableNextMoreRefresh(count > 0), me->retSetloadingOption();
            });
    });
}

void RBSAggregateListController::_loadSkipToEndAction() {
    if (!globalFilterModel() || !tryBeginLoading(5)) {
        _endNextMoreRefresh();
        return;
    }
    auto weak = weakSelf<RBSAggregateListController>();
    corvik::QXDispatch::ASYN_UIBg([weak] {
        if (auto self = weak.lock())
            self->_private_loadToLastRecord(false, [weak](long count, bool) {
                if (auto me = weak.lock()) me->enableNextMoreRefresh(count > 0), me->retSetloadingOption();
            });
    });
}

bool RBSAggregateListController::_autoDownloadData(bool alert) {
    auto aggregate = getRssSourceAggregate();
    if (!aggregate) return false;
    std::weak_ptr<int> alive = alive_;
    (void)alert;
    return aggregate->autoDownloadData(false, true, [alive](const RBRssPtr&) { return alive.expired(); }, nullptr);
}

// ---- appearing, leaving, menu commands and the right button

void RBSAggregateListController::viewDidAppear(long earlierAppearances) {
    if (earlierAppearances > 0) {
        checkSelectSectionRowsBurnAfterReading();
        return;
    }
    auto aggregate = getRssSourceAggregate();
    auto mg = aggregate ? aggregate->sourceManager() : nullptr;
    if (auto styles = mg ? mg->styles() : nullptr) styles->setLastSessionAggId(aggregate->dbIdString());
}

void RBSAggregateListController::didPopViewControllerAnimated() {
    auto aggregate = getRssSourceAggregate();
    auto* t = table();
    if (aggregate && t && globalFilterModel()) {
        for (auto p : t->visibleRows())
            if (auto article = articleAt(p)) {
                aggregate->setListLastSessionId(articleNid(*article));
                break;
            }
    }
    if (auto s = source()) s->sessionListEnd();
}

void RBSAggregateListController::menuRefreshNotification() {
    auto* t = table();
    if (t && t->isVisible()) _autoDownloadData(true);
}

void RBSAggregateListController::menuGotoNotification(const pf::Dictionary& userInfo) {
    auto* t = table();
    if (!t || !t->isVisible()) return;
    auto counts = sectionRowCounts();
    if (userInfo.contains("top")) {
        if (!counts.empty()) t->scrollRowToTop(RBIndexPath::make(0, 0));
    } else if (userInfo.contains("bottom")) {
        for (long s = static_cast<long>(counts.size()) - 1; s >= 0; --s)
            if (counts[static_cast<std::size_t>(s)] > 0) {
                t->scrollRowToTop(RBIndexPath::make(counts[static_cast<std::size_t>(s)] - 1, s));
                break;
            }
    }
}

std::string RBSAggregateListController::rightNavButtonImage() const {
    auto aggregate = getRssSourceAggregate();
    return aggregate && aggregate->sourceCount() > 0 ? "theme_nav_bar_next_menu" : "theme_nav_bar_more_icon_tint";
}

void RBSAggregateListController::rightNavButtonAction() {
    auto s = source();
    if (!s) return;
    auto aggregate = getRssSourceAggregate();
    if (aggregate && aggregate->sourceCount() > 0) {
        pf::Dictionary p;
        p.set("source", pf::Value(std::static_pointer_cast<pf::Object>(s)));
        if (auto screen = shell::RBRouter::NewViewController("RBComSourcesController", p))
            shell::RBRouter::RootNavPushViewController(screen, false, false, true);
        return;
    }
    shell::RBRouter::RouterToRSSSourceSets(s);
}

// ---- change handling

void RBSAggregateListController::_shouldResetUI(const RBRssPtr& object) {
    if (!object) return;
    auto* t = table();
    if (object == source()) {
        setNextMoreCount(0);
        setPreMoreCount(0);
        locker().lock([&] {
            sections_.clear();
            flat_.clear();
        });
        if (t) t->reloadRows();
        enablePreMoreRefresh();
        enableNextMoreRefresh(false);
        asynReLoadDataSource(false);
        return;
    }
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(object);
    if (!feed) return;
    bool reset = false;
    locker().lock([&] {
        for (auto& m : sections_)
            if (m->source() == feed) {
                if (m->dataCount() > 0) m->reset(), reset = true;
                break;
            }
    });
    if (reset && t) t->reloadRows();
}

void RBSAggregateListController::shouldCheckDataSourceDestroyModels() {
    bool removed = false;
    locker().lock([&] {
        auto gone = [](const QXEModelPtr& m) { return m && !m->isOnDB(); };
        const auto before = flat_.size();
        flat_.erase(std::remove_if(flat_.begin(), flat_.end(), gone), flat_.end());
        removed = flat_.size() != before;
        for (auto& s : sections_)
            for (long i = s->dataCount() - 1; i >= 0; --i)
                if (gone(s->sections()[static_cast<std::size_t>(i)])) s->removeDataAtIndex(i + 1), removed = true;
    });
    if (removed)
        if (auto* t = table()) t->reloadRows();
}

// ---- data access

long RBSAggregateListController::sectionOf(const RBListModel* model) {
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].get() == model) return static_cast<long>(i);
    return -1;
}

long RBSAggregateListController::sectionCount() {
    long n = 0;
    const bool flat = globalFilterModel();
    locker().lock([&] { n = flat ? 1 : static_cast<long>(sections_.size()); });
    return n;
}

std::vector<long> RBSAggregateListController::sectionRowCounts() {
    std::vector<long> out;
    const bool flat = globalFilterModel();
    locker().lock([&] {
        if (flat) {
            out.push_back(static_cast<long>(flat_.size()));
            return;
        }
        for (auto& s : sections_) out.push_back(s->dataSourceCount());
    });
    return out;
}

RBListModelPtr RBSAggregateListController::_sectionDataAtIndexPath(long section) {
    RBListModelPtr m;
    locker().lock([&] {
        if (section >= 0 && section < static_cast<long>(sections_.size())) m = sections_[static_cast<std::size_t>(section)];
    });
    return m;
}

long RBSAggregateListController::_sectionDataListCountAtIndexPath(long section) {
    auto m = _sectionDataAtIndexPath(section);
    long n = 0;
    if (m) locker().lock([&] { n = m->dataSourceCount(); });
    return n;
}

pf::Value RBSAggregateListController::_rowDataAtIndexPath(RBIndexPath path) {
    pf::Value v;
    const bool flat = globalFilterModel();
    locker().lock([&] {
        if (flat) {
            if (path.section == 0 && path.row >= 0 && path.row < static_cast<long>(flat_.size()))
                v = pf::Value(std::static_pointer_cast<pf::Object>(flat_[static_cast<std::size_t>(path.row)]));
            return;
        }
        if (path.section < 0 || path.section >= static_cast<long>(sections_.size())) return;
        auto& m = sections_[static_cast<std::size_t>(path.section)];
        if (path.row < 0 || path.row >= m->dataSourceCount()) return;
        if (path.row == 0) v = pf::Value(std::static_pointer_cast<pf::Object>(m));
        else if (path.row == m->dataSourceCount() - 1) v = pf::Value(std::static_pointer_cast<pf::Object>(m->moreMode()));
        else v = pf::Value(std::static_pointer_cast<pf::Object>(m->sections()[static_cast<std::size_t>(path.row - 1)]));
    });
    return v;
}

QXEModelPtr RBSAggregateListController::articleAt(RBIndexPath path) {
    return _rowDataAtIndexPath(path).asObjectOf<QXEModel>();
}

RBListModelPtr RBSAggregateListController::_sectionListModelFromSource(const RBSourceItemPtr& feed) {
    RBListModelPtr found;
    locker().lock([&] {
        for (auto& m : sections_)
            if (m->source() == feed) {
                found = m;
                break;
            }
    });
    return found;
}

bool RBSAggregateListController::_removeDataAtIndexPath(RBIndexPath path) {
    bool removed = false;
    const bool flat = globalFilterModel();
    locker().lock([&] {
        if (flat) {
            if (path.row >= 0 && path.row < static_cast<long>(flat_.size())) flat_.erase(flat_.begin() + path.row);
            removed = true;
            return;
        }
        if (path.section < 0 || path.section >= static_cast<long>(sections_.size())) return;
        auto& m = sections_[static_cast<std::size_t>(path.section)];
        if (path.row <= 0 || path.row >= m->dataSourceCount() - 1) return;
        m->removeDataAtIndex(path.row);
        removed = true;
    });
    return removed;
}

long RBSAggregateListController::_removeDataAtSection(const RBSourceItemPtr& feed) {
    long section = -1;
    if (!feed) return section;
    locker().lock([&] {
        for (std::size_t s = 0; s < sections_.size(); ++s)
            if (sections_[s]->source() == feed) {
                sections_.erase(sections_.begin() + static_cast<long>(s));
                section = static_cast<long>(s);
                return;
            }
    });
    return section;
}

std::optional<RBIndexPath> RBSAggregateListController::_beforeAtIndexPath(RBIndexPath path) {
    auto counts = sectionRowCounts();
    return RBBeforeIndexPath(
        path,
        [&](long s) -> std::optional<long> {
            if (s < 0 || s >= static_cast<long>(counts.size())) return std::nullopt;
            return counts[static_cast<std::size_t>(s)];
        },
        false);
}

std::optional<RBIndexPath> RBSAggregateListController::_afterAtIndexPath(RBIndexPath path) {
    auto counts = sectionRowCounts();
    return RBAfterIndexPath(
        path,
        [&](long s) -> std::optional<long> {
            if (s < 0 || s >= static_cast<long>(counts.size())) return std::nullopt;
            return counts[static_cast<std::size_t>(s)];
        },
        false);
}

std::optional<RBIndexPath> RBSAggregateListController::findArticle(const QXEModelPtr& article) {
    if (!article) return std::nullopt;
    for (std::size_t i = 0; i < flat_.size(); ++i)
        if (flat_[i] == article) return RBIndexPath::make(static_cast<long>(i), 0);
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& rows = sections_[s]->sections();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == article) return RBIndexPath::make(static_cast<long>(i) + 1, static_cast<long>(s));
    }
    return std::nullopt;
}

std::optional<RBIndexPath> RBSAggregateListController::indexPathForModel(const QXEModelPtr& article,
                                                                         const RBRssPtr& feed) {
    std::optional<RBIndexPath> at;
    const bool flat = globalFilterModel();
    locker().lock([&] {
        if (flat) {
            at = findArticle(article);
            return;
        }
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            if (sections_[s]->source() != feed) continue;
            const auto& rows = sections_[s]->sections();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i] == article) at = RBIndexPath::make(static_cast<long>(i) + 1, static_cast<long>(s));
            return;
        }
    });
    return at;
}

}  // namespace lunvex::ui
