#include "app/update/QXAppSiteMg.h"

#include <thread>

#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/site/center/QXSite.h"
#include "app/update/QXAppSite.h"
#include "foundation/runloop/Timer.h"
#include "app/update/QXHostGate.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/UUID.h"

namespace lunvex {

using corvik::QXDispatch;

std::shared_ptr<QXAppSiteMg> QXAppSiteMg::initWithAppName(const std::string& appName, const std::string& siteId,
                                                          const std::string& plug,
                                                          std::shared_ptr<QXNewsManager> news) {
    auto engine = std::make_shared<QXAppSiteMg>(news ? std::move(news) : QXNewsManager::mg());
    setQXEItemNewsManager(engine->news());
    // Entries of the application's plug type load as the application site.
    DUZCenter::shared().setSiteFactory(10, [](const std::shared_ptr<SiteItem>& item) -> std::shared_ptr<QXSite> {
        return QXSite::siteWithItem<QXAppSite>(item);
    });
    auto item = std::make_shared<SiteItem>();
    item->name = appName;
    item->sid = siteId;
    item->pname = plug;
    item->stype = 10;
    engine->item_ = item;
    engine->observe();
    // The plug-in centre makes the application's own site. Feeds need the site,
    // not its document, so it is stored at once; registering it and loading its
    // document (plug cache, parsing, perhaps the plug-in's server) run on a task
    // queue, never on the thread that makes the engine (the window's). The ready
    // hook runs once the document is there.
    auto site = DUZCenter::shared().getNewSiteFromSiteItem(item);
    if (auto app = std::dynamic_pointer_cast<QXAppSite>(site)) app->runnamespace = appName;
    engine->configAppSite(site);
    engine->setSite(site);
    std::weak_ptr<QXAppSiteMg> weakEngine = engine;
    if (site) {
        auto bound = engine->binding_;
        bound->done = false;
        corvik::QXDispatch::ASYN_Task([item, site, weakEngine, bound] {
            {
                std::lock_guard lock(bound->lock);
                bound->thread = std::this_thread::get_id();
            }
            DUZCenter::shared().qx_siteWithSiteItem(
                item, site, true,
                [weakEngine](const std::shared_ptr<SiteItem>&, const std::shared_ptr<QXSite>& loaded, bool success) {
                    if (auto self = weakEngine.lock()) self->siteBindingCompleted(loaded, success);
                    return true;
                });
            std::lock_guard lock(bound->lock);
            bound->done = true;
            bound->changed.notify_all();
        });
    }
    // Requests open at once against one host, shared with the offline downloads.
    QXHostGate::shared().setLimit(static_cast<std::size_t>(std::max<std::int64_t>(1, Settings::set()->updateRequestsPerHost())));
    return engine;
}

QXAppSiteMg::QXAppSiteMg(std::shared_ptr<QXNewsManager> news)
    : news_(std::move(news)),
      saveQueue_(pf::DispatchQueue::create("com.yw.item.save.serialqueue_" + pf::uuidString(),
                                           pf::DispatchQueue::Attr::Serial, pf::QoS::Utility)) {}

QXAppSiteMg::~QXAppSiteMg() {
    {
        // The site's registration writes the plug cache: it ends before the engine does.
        std::unique_lock lock(binding_->lock);
        if (binding_->thread != std::this_thread::get_id())
            binding_->changed.wait(lock, [this] { return binding_->done; });
    }
    // The site's plug-in check may still be on the network: it stops with the
    // engine rather than answer into a process that is ending.
    if (site_)
        if (auto plug = site_->plug()) {
            plug->cancel();
            plug->cancelDownloadXMLData();
        }
    for (auto token : notificationTokens_) pf::NotificationCenter::defaultCenter().removeObserver(token);
    if (settingsToken_) Settings::set()->removeObserver(settingsToken_);
    if (autoDownloadTimer_) autoDownloadTimer_->invalidate();
}

void QXAppSiteMg::observe() {
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    auto& center = pf::NotificationCenter::defaultCenter();
    notificationTokens_.push_back(center.addObserver(kQXNetStateChangedNotification, nullptr,
                                                     pf::DispatchQueue::main(), [weakSelf](const pf::Notification&) {
                                                         if (auto self = weakSelf.lock()) self->loadAllNewsCategory(false);
                                                     }));
    notificationTokens_.push_back(center.addObserver(kQXForceUpdateNewsNotification, nullptr, nullptr,
                                                     [weakSelf](const pf::Notification&) {
                                                         if (auto self = weakSelf.lock()) self->forceInnerAppNewsUpdate();
                                                     }));
    settingsToken_ = Settings::set()->addObserver("bSubscribeAppRss", [weakSelf](pf::Object&, const pf::KeyChange& change) {
        auto self = weakSelf.lock();
        if (!self || !change.newValue.isNumber()) return;
        if (change.newValue.boolValue()) {
            self->private_initAppNews();
            self->setDocUpdateNeedUpNews(false);
            self->loadAllNewsCategory(false);
        } else {
            self->private_dellocAppNews();
        }
    });
}

void QXAppSiteMg::setSite(std::shared_ptr<QXSite> site) {
    std::lock_guard lock(siteLock_);
    setSiteLocked(std::move(site));
}

void QXAppSiteMg::setSiteLocked(std::shared_ptr<QXSite> site) {
    if (site == site_) {
        // A site stored before its registration finished takes its hold now.
        if (site_ && !siteHeld_.load()) siteHeld_ = site_->keepRegister();
        return;
    }
    // The engine holds one registration of its site: the old one's goes, the new one's is taken.
    if (auto old = site_; old && siteHeld_.load() && old->unkeepRegister() && old->shouldUnregister()) {
        old->unLoadWebSite();
        DUZCenter::shared().asynUnRegisterSiteItem(nullptr, old);
    }
    site_ = std::move(site);
    siteHeld_ = site_ && site_->keepRegister();
}

std::shared_ptr<QXAppSite> QXAppSiteMg::appSite() const { return std::dynamic_pointer_cast<QXAppSite>(site_); }

void QXAppSiteMg::configAppSite(const std::shared_ptr<QXSite>& site) {
    if (!site) return;
    // The engine starts the site's rule lists itself (InitLoadRuleList), and they may be compiled.
    site->setCustomLoadRule(true);
    site->setUseRule(true);
    auto app = std::dynamic_pointer_cast<QXAppSite>(site);
    if (!app) return;
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    app->setPlugOnReady([weakSelf](const std::shared_ptr<QXAppSite>& ready) {
        if (auto self = weakSelf.lock()) self->bindReadySite(ready);
    });
}

void QXAppSiteMg::InitLoadRuleList() {
    auto site = site_;
    if (site && site->shounldCustomLoadRule.load()) {
        site->customAsynLoadSiteRules();
        return;
    }
    pf::log::write("\n--------------------------------InitLoadRuleList 失败------------------------\n");
}

void QXAppSiteMg::bindReadySite(const std::shared_ptr<QXAppSite>& site) {
    setSite(site);
    newsDocReady_ = true;
    if (!_isSubscribeAppRss()) return;
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    QXDispatch::ASYN_Background([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->private_initAppNews();
        self->private_updateRecommendList([weakSelf] {
            if (auto me = weakSelf.lock()) {
                me->setDocUpdateNeedUpNews(false);
                me->loadAllNewsCategory(false);
            }
        });
    });
}

bool QXAppSiteMg::siteBindingCompleted(const std::shared_ptr<QXSite>& site, bool success) {
    {
        // The site was stored when the binding began; one set since then stays.
        std::lock_guard lock(siteLock_);
        if (!site_ || site_ == site) setSiteLocked(site);
    }
    if (success) {
        auto self = shared_from_this();
        QXDispatch::ASYN_Main([self] {
            pf::NotificationCenter::defaultCenter().post(kQXAppSiteItemReadyNotification, self);
        });
    }
    return true;
}

void QXAppSiteMg::postReadyMsg() { pf::NotificationCenter::defaultCenter().post(kQXAppSiteItemReadyNotification); }

std::int64_t QXAppSiteMg::plugWeatherUserAgent() const {
    auto site = appSite();
    return site ? site->plugWeatherUserAgent() : 0;
}

std::string QXAppSiteMg::plugWeatherScript() const {
    auto site = appSite();
    return site ? site->plugWeatherScript() : std::string();
}

std::optional<std::string> QXAppSiteMg::plugWeatherCss() const {
    auto site = appSite();
    return site ? site->plugWeatherCss() : std::nullopt;
}

QXWContentRuleListPtr QXAppSiteMg::plugWeatherRuleList() const {
    auto site = appSite();
    return site ? site->plugWeatherRuleList() : nullptr;
}

void QXAppSiteMg::setOfflineTaskSink(std::shared_ptr<QXEOfflineTaskSink> sink) {
    std::lock_guard lock(sinkLock_);
    offlineSink_ = std::move(sink);
}

void QXAppSiteMg::update_download_flag() {
    bool now = isLoadingNewsCategory();
    {
        std::lock_guard lock(listLock_);
        now = now || !downloadHandlers_.empty();
    }
    if (haveDownloading_.exchange(now) == now) return;
    pf::NotificationCenter::defaultCenter().post(kQXENewsDownloadStateNotification, nullptr,
                                                 pf::Dictionary{{"downloadFlag", pf::Value(now)}});
}

// ---- the run list

bool QXAppSiteMg::safeOptionDownloadQueue(const QXDownloadQueueHandlePtr& run, bool add) {
    std::lock_guard lock(listLock_);
    auto found = std::find(downloadHandlers_.begin(), downloadHandlers_.end(), run);
    if (add && found == downloadHandlers_.end()) downloadHandlers_.push_back(run);
    if (!add && found != downloadHandlers_.end()) downloadHandlers_.erase(found);
    return false;
}

std::vector<QXDownloadQueueHandlePtr> QXAppSiteMg::downloadHandlers() const {
    std::lock_guard lock(listLock_);
    return downloadHandlers_;
}

bool QXAppSiteMg::inDownloadQueueForItem(const QXEItemPtr& item) const {
    if (!item) return false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_)
        if (run->containItem(item)) return true;
    return false;
}

bool QXAppSiteMg::inBackgroundDownloadQueueForItem(const QXEItemPtr& item) const {
    if (!item) return false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_)
        if (run->isUserInfoBackground() && run->containItem(item)) return true;
    return false;
}

bool QXAppSiteMg::inBackgroundLoopDownloadQueueForItem(const QXEItemPtr& item) const {
    if (!item) return false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_)
        if (run->isUserInfoBackgroundLoop() && run->containItem(item)) return true;
    return false;
}

bool QXAppSiteMg::inNormalDownloadQueueForItem(const QXEItemPtr& item) const {
    if (!item) return false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_)
        if (!run->isUserInfoBackground() && !run->userInfoGroupId() && run->containItem(item)) return true;
    return false;
}

std::optional<std::int64_t> QXAppSiteMg::inGroupDownloadQueueForItem(const QXEItemPtr& item) const {
    if (!item) return std::nullopt;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_) {
        auto group = run->userInfoGroupId();
        if (group && *group > 0 && run->containItem(item)) return group;
    }
    return std::nullopt;
}

bool QXAppSiteMg::inGroupIdDownloadQueueForItem(std::optional<std::int64_t> groupId, const QXEItemPtr& item) const {
    if (!groupId || !item) return false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_)
        if (run->userInfoGroupId() == groupId && run->containItem(item)) return true;
    return false;
}

bool QXAppSiteMg::inGroupDownloadQueueForGroupId(std::optional<std::int64_t> groupId) const {
    if (!groupId) return false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_)
        if (run->userInfoGroupId() == groupId) return true;
    return false;
}

bool QXAppSiteMg::cancelDownloadForLifeObject(const pf::ObjectPtr& object) {
    bool found = false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_) {
        auto life = run->onLifeObject.lock();
        if (life != object) continue;
        run->cancel();
        run->onLifeObject.reset();
        found = true;
    }
    return found;
}

bool QXAppSiteMg::cancelBackgroundLoopDownload() {
    bool found = false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_) {
        if (!run->isUserInfoBackgroundLoop()) continue;
        run->cancel();
        run->onLifeObject.reset();
        found = true;
    }
    return found;
}

bool QXAppSiteMg::cancelBackgroundDownload() {
    bool found = false;
    std::lock_guard lock(listLock_);
    for (const auto& run : downloadHandlers_) {
        if (!run->isUserInfoBackground()) continue;
        run->cancel();
        run->onLifeObject.reset();
        found = true;
    }
    return found;
}

bool QXAppSiteMg::forceCleanBackgroundFetch() {
    bool found = false;
    std::lock_guard lock(listLock_);
    for (auto it = downloadHandlers_.begin(); it != downloadHandlers_.end();) {
        if (!(*it)->isUserInfoBackground()) {
            ++it;
            continue;
        }
        (*it)->onLifeObject.reset();
        (*it)->forceClean();
        it = downloadHandlers_.erase(it);
        found = true;
    }
    return found;
}

bool QXAppSiteMg::cancelDownloadForItem(const QXEItemPtr& item) {
    bool any = false;
    for (const auto& run : downloadHandlers())
        if (run->cancelItem(item)) any = true;
    return any;
}

// ---- entry points

QXDownloadQueueHandlePtr QXAppSiteMg::downloadItem(const QXEItemPtr& item, std::int64_t runEnvironment,
                                                   const pf::ObjectPtr& onLifeObject, const pf::Dictionary& userInfo,
                                                   QXDownloadItemBlocks blocks) {
    auto onEnd = blocks.onEnd;
    auto addItems = blocks.addItems;
    std::vector<QXEItemPtr> items;
    if (item) items.push_back(item);
    const bool ready = news_ && news_->dbReadyFinished();
    if (!ready || items.empty()) {
        const bool success = ready;
        QXDispatch::ASYN_MainForce([onEnd, item, success] {
            if (onEnd) onEnd(item, 0, 0, success, !success);
        });
        return nullptr;
    }
    auto category = std::make_shared<QXECategory>();
    category->cateid = item->cateid;
    category->gid = item->gid;
    category->conf = item->conf;
    category->buildItems({item});
    auto built = QXDownloadQueueHandle::RssNewsDownloadNewsHandleItem(runEnvironment);
    built->setUserInfo(userInfo);
    built->build({category});
    built->onLifeObject = onLifeObject;
    built->hasLifeObject = onLifeObject != nullptr;
    built->resetCancel();
    built->force = true;
    installFeedBlocks(built);
    built->db->downloadDiscoveryTopic = blocks.discoverTopic;
    built->db->downloadDiscoveryItem = blocks.discoverItem;
    built->db->downloadAddedItems = blocks.saveItems;
    built->db->downloadItemDelFlagIgnore = blocks.ignoreDelFlag;
    built->db->parserDownloadModelItems = blocks.discoverItemsResult;
    auto onCancel = blocks.onCancel;
    API_downloadQueueHandle(
        built, [onCancel] { return onCancel ? onCancel() : false; }, nullptr, nullptr, nullptr,
        [addItems](const std::shared_ptr<QXECategory>&, const QXEItemPtr& feed, const QXEDownloadItemHandlePtr& h) {
            if (!addItems) return;
            const auto& info = h->downloadItemInfo;
            addItems(feed, info->results.value_or(QXEModels{}), info->addResults.value_or(QXEModels{}),
                     info->exportInformation());
        },
        nullptr,
        [onEnd, item](const QXDownloadQueueHandlePtr& r) {
            auto info = r->catesLoadInfo();
            const auto received = info->countValue();
            const auto stored = info->outCountValue();
            const bool success = info->resultSuccess();
            const bool cancelled = r->isCancelled();
            QXDispatch::ASYN_MainForce([onEnd, item, received, stored, success, cancelled] {
                if (onEnd) onEnd(item, received, stored, success, cancelled);
            });
        });
    return built;
}

QXDownloadQueueHandlePtr QXAppSiteMg::downloadSameCategoryItems(const std::vector<QXEItemPtr>& items,
                                                                std::int64_t runEnvironment,
                                                                const pf::ObjectPtr& onLifeObject,
                                                                const pf::Dictionary& userInfo,
                                                                QXDownloadCategoryBlocks blocks) {
    struct Counters {
        std::atomic<std::int64_t> savedFeeds{0}, savedArticles{0};
    };
    auto counters = std::make_shared<Counters>();
    const auto given = static_cast<std::int64_t>(items.size());
    auto onEnd = blocks.onEnd;
    const bool ready = news_ && news_->dbReadyFinished();
    if (!ready || items.empty()) {
        const bool success = ready;
        QXDispatch::ASYN_MainForce([onEnd, items, success] {
            if (onEnd) onEnd(items, {}, success, !success, 0, 0, 0);
        });
        return nullptr;
    }
    auto category = std::make_shared<QXECategory>();
    category->cateid = items.front()->cateid;
    category->gid = items.front()->gid;
    category->conf = items.front()->conf;
    QXECategory::ItemList list(items.begin(), items.end());
    category->buildItems(list);

    auto run = QXDownloadQueueHandle::RssNewsDownloadNewsHandleItem(runEnvironment);
    run->setUserInfo(userInfo);
    run->build({category});
    run->onLifeObject = onLifeObject;
    run->hasLifeObject = onLifeObject != nullptr;
    run->resetCancel();
    run->force = true;
    installFeedBlocks(run);
    auto saveItems = blocks.saveItems;
    run->db->downloadAddedItems = [counters, saveItems](const QXEItemPtr& feed, const QXEModels& parsed,
                                                        const QXEModels& added, const pf::Dictionary& info) {
        if (!added.empty()) {
            ++counters->savedFeeds;
            counters->savedArticles += static_cast<std::int64_t>(added.size());
        }
        if (saveItems) saveItems(feed, parsed, added, info);
    };
    run->db->downloadItemDelFlagIgnore = blocks.ignoreDelFlag;
    run->db->parserDownloadModelItems = blocks.discoverItemsResult;

    auto onCancel = blocks.onCancel;
    auto itemCancel = blocks.itemCancel;
    auto onProgress = blocks.onProgress;
    auto addItems = blocks.addItems;
    API_downloadQueueHandle(
        run, [onCancel] { return onCancel ? onCancel() : false; },
        [itemCancel](const QXEItemPtr& feed) { return itemCancel ? itemCancel(feed) : false; }, nullptr,
        [onProgress](const std::shared_ptr<QXECategory>&, const QXEItemPtr& feed, float fraction) {
            if (onProgress) onProgress(feed, fraction);
        },
        [addItems](const std::shared_ptr<QXECategory>&, const QXEItemPtr& feed, const QXEDownloadItemHandlePtr& h) {
            if (!addItems) return;
            const auto& info = h->downloadItemInfo;
            addItems(feed, static_cast<std::int64_t>(info->results ? info->results->size() : 0),
                     info->exportInformation());
        },
        nullptr,
        [onEnd, category, counters, given](const QXDownloadQueueHandlePtr& r) {
            auto info = r->catesLoadInfo();
            std::vector<QXEItemPtr> all, withNew;
            for (const auto& record : category->items())
                if (auto feed = std::dynamic_pointer_cast<QXEItem>(record)) all.push_back(feed);
            info->resultOutSuccessInfos([&](const QXEDownloadItemInfoPtr& itemInfo) {
                if (auto feed = std::dynamic_pointer_cast<QXEItem>(category->getItemFromRID(itemInfo->rid)))
                    withNew.push_back(feed);
            });
            const bool success = info->resultSuccess();
            const bool cancelled = r->isCancelled();
            const std::int64_t feeds = counters->savedFeeds, articles = counters->savedArticles;
            QXDispatch::ASYN_MainForce([onEnd, all, withNew, success, cancelled, given, feeds, articles] {
                if (onEnd) onEnd(all, withNew, success, cancelled, given, feeds, articles);
            });
        });
    return run;
}

namespace {

std::int64_t requestsPerRun() { return std::max<std::int64_t>(1, Settings::set()->updateRequestsPerRun()); }

}  // namespace

void QXAppSiteMg::API_downloadQueueHandle(
    const QXDownloadQueueHandlePtr& run, std::function<bool()> withCancel,
    std::function<bool(const QXEItemPtr&)> itemCancel,
    std::function<void(const std::shared_ptr<QXECategory>&, const QXEItemPtr&, float)> onProgress,
    std::function<void(const std::shared_ptr<QXECategory>&, const QXEItemPtr&, float)> onSubProgress,
    std::function<void(const std::shared_ptr<QXECategory>&, const QXEItemPtr&, const QXEDownloadItemHandlePtr&)>
        onAddItem,
    std::function<void(const QXDownloadQueueHandlePtr&)> onStart,
    std::function<void(const QXDownloadQueueHandlePtr&)> onEnd) {
    run->loadingState = 1;
    run->maxInFlight = requestsPerRun();
    safeOptionDownloadQueue(run, true);
    if (run->categoryCount() == 0) {
        pf::log::write("news category list is nil!");
        _autoEndDQHandle(run, onEnd);
        return;
    }
    if (onStart) onStart(run);
    auto weakSelf = std::weak_ptr<QXAppSiteMg>(std::static_pointer_cast<QXAppSiteMg>(shared_from_this()));
    auto callbacks = std::make_shared<QXCycleCallbacks>();
    callbacks->withCancel = [withCancel](const QXDownloadQueueHandlePtr& r) {
        bool cancelled = r->isCancelled() || (withCancel && withCancel());
        if (cancelled && !r->isCancelled()) r->cancel();
        return cancelled;
    };
    std::weak_ptr<QXDownloadQueueHandle> weakRun = run;
    callbacks->itemCancel = [weakRun, itemCancel](const QXEItemPtr& feed) {
        auto r = weakRun.lock();
        if (!r || r->isCancelled()) return true;
        return itemCancel ? itemCancel(feed) : false;
    };
    callbacks->withCategoryItemFinished = [onSubProgress, onAddItem](const QXDownloadQueueHandlePtr& r,
                                                                      const QXEDownloadItemHandlePtr& h) {
        auto cursor = h->categoryHandle.lock();
        auto category = cursor ? cursor->downloadCategory : nullptr;
        if (onSubProgress) onSubProgress(category, h->downloadItem, r->subProgress());
        if (onAddItem) onAddItem(category, h->downloadItem, h);
    };
    callbacks->withCategoryEnd = [onProgress](const QXDownloadQueueHandlePtr& r,
                                              const QXEDownloadCategoryHandlePtr& cursor,
                                              const QXEDownloadItemHandlePtr& h) {
        if (onProgress) onProgress(cursor->downloadCategory, h ? h->downloadItem : nullptr, r->progress());
        auto category = cursor->downloadCategory;
        auto info = cursor->downloadCategoryInfo;
        QXDispatch::ASYN_Main([category, info] {
            pf::Dictionary userInfo{{"category", category ? pf::Value(category) : pf::Value()},
                                    {"info", pf::Value()},
                                    {"new_count", pf::Value(info ? info->outCountValue() : 0)}};
            pf::NotificationCenter::defaultCenter().post(kQXENewsCategoryItemsDidChangedNotification, nullptr,
                                                         userInfo);
        });
    };
    callbacks->withAllEnd = [weakSelf, onEnd](const QXDownloadQueueHandlePtr& r) {
        if (auto self = weakSelf.lock()) self->_autoEndDQHandle(r, onEnd);
    };
    _downloadAllCategory(run, callbacks);
}

bool QXAppSiteMg::_autoEndDQHandle(const QXDownloadQueueHandlePtr& run,
                                   const std::function<void(const QXDownloadQueueHandlePtr&)>& endBlock) {
    run->catesLoadInfo()->setEndLoadDateIfMissing(pf::Date::now());
    int changes = 0;
    std::int64_t locked = 1;
    if (run->loadDoLocked.compare_exchange_strong(locked, 2)) ++changes;
    std::int64_t loading = 1;
    if (run->loadingState.compare_exchange_strong(loading, 2)) ++changes;
    if (++run->endCount == 1) ++changes;
    const bool removed = safeOptionDownloadQueue(run, false);
    if (endBlock && changes > 0) endBlock(run);
    run->site.reset();
    return removed;
}

void QXAppSiteMg::orignalContentDownloadHandle(const QXEItemPtr& item, const QXEModels& models) {
    if (!item || models.empty() || !item->rid) return;
    if (item->bSubscribe && *item->bSubscribe != 0) {
        pf::Array list;
        for (const auto& m : models) list.push_back(pf::Value(m));
        pf::NotificationCenter::defaultCenter().post(
            kQXESubscribeFeedItemOutAddedNotification, nullptr,
            pf::Dictionary{{"rid", pf::Value(*item->rid)},
                           {"sourceIdString", pf::Value(item->sourceIdString().value_or(""))},
                           {"item", pf::Value(item)},
                           {"models", pf::Value(std::move(list))}});
    }
    if (item->isInnerNews()) return;
    std::shared_ptr<QXEOfflineTaskSink> sink;
    {
        std::lock_guard lock(sinkLock_);
        sink = offlineSink_;
    }
    if (!sink) return;
    if (!sink->addOLTasksFromModels(item, models).empty())
        pf::NotificationCenter::defaultCenter().post(kQXENewsOLTaskAddNotification, nullptr,
                                                     pf::Dictionary{{"rid", pf::Value(*item->rid)}});
}

}  // namespace lunvex
