#include "app/ui/sources/home/RBMainViewController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/router/RBRouter.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "app/ui/sources/cells/BRBaseListEmpty.h"
#include "app/ui/sources/picker/RBSelectInterestClip.h"
#include "corvik/QXDispatch.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

std::shared_ptr<RBMainViewController> RBMainViewController::make(Environment environment) {
    return std::shared_ptr<RBMainViewController>(new RBMainViewController(std::move(environment)));
}

RBMainViewController::RBMainViewController(Environment environment) : env_(std::move(environment)) {}

RBMainViewController::~RBMainViewController() {
    for (auto token : tokens_) center().removeObserver(token);
    if (observedSettings_) observedSettings_->removeObserver(settingsToken_);
}

std::shared_ptr<RBSourceManager> RBMainViewController::manager() const {
    return env_.manager ? env_.manager : RBSourceManager::mg();
}

pf::NotificationCenter& RBMainViewController::center() const {
    return env_.center ? *env_.center : pf::NotificationCenter::defaultCenter();
}

RBSourceRefresh& RBMainViewController::refresh() const {
    return env_.refresh ? *env_.refresh : RBSourceRefresh::shared();
}

pf::UserDefaults& RBMainViewController::defaults() const {
    return env_.defaults ? *env_.defaults : *pf::UserDefaults::standard();
}

bool RBMainViewController::dataReady() const {
    if (env_.dataReady) return env_.dataReady();
    auto* app = shell::AppBaseDelegate::shareApp();
    return app && app->dataReady();
}

void RBMainViewController::later(std::chrono::milliseconds delay, std::function<void(RBMainViewController&)> work) {
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    pf::DispatchQueue::main()->after(std::chrono::duration<double>(delay).count(), [weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

std::string RBMainViewController::tabBarTitle() const { return yw::localized("Home"); }

// ---------------------------------------------------------------- life cycle

void RBMainViewController::viewDidLoad() {
    if (!tokens_.empty()) return;
    swipeOption_ = 0;
    if (!folderPicker) {
        // The router's folder picker; the feed goes into the folder chosen there.
        std::weak_ptr<RBMainViewController> weakSelf = weak_from_this();
        folderPicker = [weakSelf](const Row& feed, Completion done) {
            auto self = weakSelf.lock();
            RBFolderAddHost host;
            host.setInteractionEnabled = [weakSelf](bool on) {
                if (auto me = weakSelf.lock())
                    if (auto p = me->peer()) p->setInteractionEnabled(on);
            };
            host.show = [weakSelf](RBToastKind, const std::string& text) {
                if (auto me = weakSelf.lock())
                    if (auto p = me->peer()) p->showMessage(text);
            };
            selectedAddAggregateFromPicker(std::dynamic_pointer_cast<RBSourceItem>(feed),
                                           self ? self->manager() : nullptr, host,
                                           [done](const RBSourceAggregateItemPtr&, bool cancelled, bool ok) {
                                               if (done) done(!cancelled && ok);
                                           });
        };
    }
    searchTypeList_ = {yw::localized("Feeds"), yw::localized("Article")};
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    // Sources signal on the thread that changed them; the list answers on the main queue.
    auto observe = [&](const char* name, std::function<void(RBMainViewController&, const pf::Notification&)> fn) {
        tokens_.push_back(center().addObserver(name, nullptr, nullptr, [weak, fn](const pf::Notification& n) {
            corvik::QXDispatch::ASYN_Main([weak, fn, n] {
                if (auto self = weak.lock()) fn(*self, n);
            });
        }));
    };
    observe(kRSMUserSourceAddNotification, [](RBMainViewController& c, const pf::Notification& n) {
        c.addItemNotification(n);
    });
    observe(kRSMUserSourceDelNotification, [](RBMainViewController& c, const pf::Notification& n) {
        c.delItemNotification(n);
    });
    observe(kRSMUserSourceSessionChangedNotification,
            [](RBMainViewController& c, const pf::Notification&) { c.reloadItemNotification(); });
    observe(kQXAppDataReadyFinishedNotification,
            [](RBMainViewController& c, const pf::Notification&) { c.appDateReadyNotification(); });
    observe(kRSMUserSourceDBReadyNotification, [](RBMainViewController& c, const pf::Notification&) {
        c.private_backgroundReloadSessionSourceList(nullptr);
    });
    observe(kMenuListRefreshMainNotification, [](RBMainViewController& c, const pf::Notification& n) {
        c.appHomeRefreshNotification(n);
    });
    observe(kMenuListGotoNotification,
            [](RBMainViewController& c, const pf::Notification& n) { c.menuGotoNotification(n); });
    observedSettings_ = Settings::set();
    settingsToken_ = observedSettings_->addObserver("showSubTitleInSourceList", [weak](pf::Object&, const auto&) {
        corvik::QXDispatch::ASYN_Main([weak] {
            if (auto self = weak.lock())
                if (auto p = self->peer()) p->updateSubTitles();
        });
    });
}

void RBMainViewController::viewWillAppear() {
    viewDidLoad();
    if (dataSourceCount() == 0) private_backgroundReloadSessionSourceList(nullptr);
}

void RBMainViewController::viewDidAppear() {
    _private_auto_update_empty_Data();
    if (showCount_++ == 0) {
        if (dataReady()) _app_readyDoTask();
    }
}

// ---------------------------------------------------------------- rows

std::vector<RBMainViewController::Row> RBMainViewController::dataSourceList() const {
    std::lock_guard lock(dataSourceLocker_);
    return dataSource_;
}

long RBMainViewController::dataSourceCount() const {
    std::lock_guard lock(dataSourceLocker_);
    return static_cast<long>(dataSource_.size());
}

RBMainViewController::Row RBMainViewController::sourceAt(long row) const {
    std::lock_guard lock(dataSourceLocker_);
    return row >= 0 && row < static_cast<long>(dataSource_.size()) ? dataSource_[static_cast<std::size_t>(row)]
                                                                   : nullptr;
}

std::optional<long> RBMainViewController::rowOf(const Row& source) const {
    if (!source) return std::nullopt;
    std::lock_guard lock(dataSourceLocker_);
    for (std::size_t i = 0; i < dataSource_.size(); ++i)
        if (dataSource_[i] == source) return static_cast<long>(i);
    return std::nullopt;
}

void RBMainViewController::private_backgroundReloadSessionSourceList(std::function<void()> completion) {
    if (inloading_) {
        if (completion) completion();
        return;
    }
    inloading_ = true;
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    auto mg = manager();
    const std::uint64_t ops = rowOperations_.load();
    corvik::QXDispatch::ASYN_UIAsyn([weak, mg, ops, completion = std::move(completion)] {
        auto list = mg ? mg->sesstionItemList() : std::vector<Row>{};
        corvik::QXDispatch::ASYN_MainForce([weak, ops, list = std::move(list), completion]() mutable {
            auto self = weak.lock();
            if (!self) return;
            // A row action since the read makes the list stale: read again.
            if (ops != self->rowOperations_) {
                self->inloading_ = false;
                self->private_backgroundReloadSessionSourceList(completion);
                return;
            }
            self->applySessionList(std::move(list), completion);
        });
    });
}

void RBMainViewController::applySessionList(std::vector<Row> list, std::function<void()> completion) {
    {
        std::lock_guard lock(dataSourceLocker_);
        dataSource_ = std::move(list);
    }
    inloading_ = false;
    if (auto p = peer()) p->reloadData();
    _private_auto_update_empty_Data();
    // Shown before its first rows arrived: the ready tasks wait for them.
    if (showCount_ > 0 && readyTaskRuns_ == 0 && dataReady()) _app_readyDoTask();
    if (completion) completion();
}

void RBMainViewController::removeSourceRow(const Row& source) {
    ++rowOperations_;
    std::optional<long> at;
    {
        std::lock_guard lock(dataSourceLocker_);
        for (std::size_t i = 0; i < dataSource_.size(); ++i)
            if (dataSource_[i] == source) {
                dataSource_.erase(dataSource_.begin() + static_cast<long>(i));
                at = static_cast<long>(i);
                break;
            }
    }
    if (at)
        if (auto p = peer()) p->deleteRow(*at);
}

void RBMainViewController::_private_auto_update_empty_Data() {
    if (shouldShowPlaceholder() && !placeholder_) placeholder_ = std::make_shared<BRMainListEmpty>();
    if (auto p = peer()) p->placeholderChanged();
}

void RBMainViewController::emptyAction() { gotoAddRssSourceFromCommon(); }

// ---------------------------------------------------------------- notifications

void RBMainViewController::addItemNotification(const pf::Notification& notification) {
    bool counted = false;
    bool innerDefault = false;
    // Several sources at once come as the user info's "list".
    if (const auto& list = notification.userInfo.get("list"); list.isArray()) {
        for (const auto& v : list.asArray())
            if (auto s = v.asObjectOf<RBRssProtocol>(); s && s->bsession()) {
                counted = true;
                break;
            }
    } else if (auto s = std::dynamic_pointer_cast<RBRssProtocol>(notification.object)) {
        counted = s->bsession();
        if (auto a = std::dynamic_pointer_cast<RBSourceAggregateItem>(s); a && a->item())
            innerDefault = a->item()->isInnerDefaltItem();
    }
    if (!counted) return;
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    private_backgroundReloadSessionSourceList([weak, innerDefault] {
        if (auto self = weak.lock(); self && !innerDefault) self->_app_readyDoTask();
    });
}

void RBMainViewController::delItemNotification(const pf::Notification& notification) {
    if (swipeOption_ == 3) return;
    auto source = std::dynamic_pointer_cast<RBRssProtocol>(notification.object);
    if (sourceLeafKind(source.get()) == RBSourceLeaf::None) return;
    removeSourceRow(source);
    _private_auto_update_empty_Data();
}

void RBMainViewController::reloadItemNotification() {
    if (swipeOption_ == 1) return;
    private_backgroundReloadSessionSourceList(nullptr);
}

void RBMainViewController::appDateReadyNotification() {
    if (dataReady()) _app_readyDoTask();
}

void RBMainViewController::appHomeRefreshNotification(const pf::Notification& notification) {
    auto p = peer();
    if (p && p->searchActive()) return;
    if (notification.userInfo.get("state").boolValue())
        autoBeginRefreshControl();
    else
        autoEndRefreshControl();
}

void RBMainViewController::menuGotoNotification(const pf::Notification& notification) {
    auto p = peer();
    if (!p || !p->visible()) return;
    if (notification.userInfo.contains("top"))
        p->scrollToTop(p->searchActive());
    else if (notification.userInfo.contains("bottom"))
        p->scrollToBottom();
}

// ---------------------------------------------------------------- one-time tasks

void RBMainViewController::_app_readyDoTask() { _readyDoTask1(); }

void RBMainViewController::_readyDoTask1() {
    if (dataSourceCount() == 0) return;
    ++readyTaskRuns_;
    later(env_.taskDelay, [](RBMainViewController& c) {
        auto mg = c.manager();
        if (!mg) return;
        auto& d = c.defaults();
        if (!d.boolForKey(kHomeTodayTaskKey) && !mg->getTodayFilterAggregate()) {
            d.setBool(true, kHomeTodayTaskKey);
            d.synchronize();
            mg->createTodayFilterAggregate();
        }
        c.later(c.env_.taskDelay, [](RBMainViewController& c2) {
            auto m = c2.manager();
            if (!m) return;
            auto& d2 = c2.defaults();
            if (!d2.boolForKey(kHomeMarkReadTaskKey) && !m->getMarkReadedFilterAggregate()) {
                d2.setBool(true, kHomeMarkReadTaskKey);
                d2.synchronize();
                m->createMarkReadedFilterAggregate();
            }
        });
    });
}

// ---------------------------------------------------------------- refresh

void RBMainViewController::_loadRefreshAction() {
    refreshing_ = true;
    if (auto p = peer()) p->beginRefreshing();
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    lastRefreshStarted_ = refresh().mainHomeRefresh([weak] {
        corvik::QXDispatch::ASYN_Main([weak] {
            if (auto self = weak.lock()) self->autoEndRefreshControl();
        });
    });
}

void RBMainViewController::autoBeginRefreshControl() {
    if (refreshing_ || !refresh().shouldMainHomeRefresh()) return;
    _loadRefreshAction();
    later(std::chrono::milliseconds(400), [](RBMainViewController& c) {
        if (auto p = c.peer()) p->scrollToTop(false);
    });
}

void RBMainViewController::autoEndRefreshControl() {
    if (!refreshing_) return;
    refreshing_ = false;
    if (auto p = peer()) p->endRefreshing();
    later(std::chrono::milliseconds(400), [](RBMainViewController& c) {
        if (auto p = c.peer()) p->scrollToTop(false);
    });
}

void RBMainViewController::scrollEdge(int edge, bool results) {
    auto p = peer();
    const bool searching = p && p->searchActive();
    if (edge == 0 && !results && !searching) {
        if (!refreshing_) _loadRefreshAction();
    } else if (edge == 1 && results && searchNextMoreCount_ > 0) {
        asyn_loadSearchNext(nullptr);
    }
}

// ---------------------------------------------------------------- selection and hand-offs

void RBMainViewController::didSelectRow(long row) { gotoSelectItemContent(sourceAt(row)); }

void RBMainViewController::gotoSelectItemContent(const Row& source) {
    if (source) shell::RBRouter::RouterToRSSContentList(source);
}

void RBMainViewController::subscribeUrl(const std::string& url) {
    auto option = AddOptionFromWebUrl(url, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      kRBAddOptionFromURL);
    auto p = peer();
    if (!option || !option->siteUrlValid()) {
        if (p) p->showMessage(yw::localized("Invalid"));
        return;
    }
    std::shared_ptr<RBSourceItem> found;
    if (auto mg = manager())
        option->getExistSourceItem(*mg, [&](const RBAddOptionPtr&, const std::shared_ptr<RBSourceItem>& source, bool) {
            found = source;
        });
    if (!found) {
        if (p) p->showMessage(yw::localized("Invalid"));
        return;
    }
    bindSourceState(option, found);
    shell::RBRouter::RouterRSSSourceDetail(found, option, shell::RBRouter::RootNav());
}

void RBMainViewController::searchText(const std::string& text) { updateSearchResults(text); }

}  // namespace lunvex::ui
