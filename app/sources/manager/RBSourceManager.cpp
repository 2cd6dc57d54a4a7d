#include "app/sources/manager/RBSourceManager.h"

#include <algorithm>
#include <mutex>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/offline/QXEOfflineReading.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBMainSignalQueue.h"
#include "app/sources/manager/RBOfflineArticleBridge.h"
#include "app/update/QXAppSiteMg.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace source_manager_detail {
// The text under "feed" of the record's default site information.
std::optional<std::string> siteFeedUrl(const BTDBItem& record) {
    if (!record.others) return std::nullopt;
    auto info = record.others->find("defaultSiteInfo");
    if (!info || !info->isDictionary()) return std::nullopt;
    auto feed = info->asDictionary().find("feed");
    if (!feed || !feed->isString()) return std::nullopt;
    return feed->asString();
}
}  // namespace source_manager_detail

using source_manager_detail::siteFeedUrl;

namespace source_manager_shared_detail {
std::mutex& accountsMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<RBAccountManager>& sharedAccounts() {
    static auto* accounts = new std::shared_ptr<RBAccountManager>();
    return *accounts;
}
}  // namespace source_manager_shared_detail

void RBSourceManager::setSharedAccountManager(std::shared_ptr<RBAccountManager> accounts) {
    std::lock_guard lock(source_manager_shared_detail::accountsMutex());
    source_manager_shared_detail::sharedAccounts() = std::move(accounts);
}

std::shared_ptr<RBSourceManager> RBSourceManager::mg() {
    // Never destroyed: workers may still reach the manager during exit.
    static auto* instance = new std::shared_ptr<RBSourceManager>([] {
        Environment env;
        {
            std::lock_guard lock(source_manager_shared_detail::accountsMutex());
            env.accounts = source_manager_shared_detail::sharedAccounts();
        }
        auto m = create(std::move(env));
        m->observeAppDataReady();
        return m;
    }());
    return *instance;
}

std::shared_ptr<RBSourceManager> RBSourceManager::create(Environment env) {
    return std::shared_ptr<RBSourceManager>(new RBSourceManager(std::move(env)));
}

RBSourceManager::RBSourceManager(Environment env) : env_(std::move(env)) {
    if (!env_.news) env_.news = QXNewsManager::mg();
    if (!env_.center) env_.center = &pf::NotificationCenter::defaultCenter();
    if (!env_.setSubscribeAppRss)
        env_.setSubscribeAppRss = [](bool on) {
            auto settings = Settings::set();
            if (settings->bSubscribeAppRss() != on) settings->setBSubscribeAppRss(on);
        };
    if (!env_.subscribeAppRss) env_.subscribeAppRss = [] { return Settings::set()->bSubscribeAppRss(); };
    if (!env_.batchSubscribeAfterUpdate)
        env_.batchSubscribeAfterUpdate = [] { return Settings::set()->batchSubscribeAfterUpdate(); };
}

RBSourceManager::~RBSourceManager() {
    std::lock_guard lock(tokensMutex_);
    for (auto t : tokens_) env_.center->removeObserver(t);
    if (observedSettings_)
        for (auto t : settingsTokens_) observedSettings_->removeObserver(t);
}

void RBSourceManager::post(const char* name, const pf::ObjectPtr& object) { postOnMain(name, object); }

void RBSourceManager::postOnMain(const char* name, const pf::ObjectPtr& object, pf::Dictionary userInfo) {
    // One delivery per object and name for what was raised before the main
    // loop ran; the last user info wins.
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    std::string n = name;
    const void* owner = object ? static_cast<const void*>(object.get()) : static_cast<const void*>(this);
    RBMainSignalQueue::shared().deliver(owner, n, [weak, n, object, info = std::move(userInfo)] {
        if (auto self = weak.lock()) self->env_.center->post(n, object, info);
    });
}

std::shared_ptr<QXAppSiteMg> RBSourceManager::engine() {
    std::lock_guard lock(engineMutex_);
    return env_.engine;
}

// ---------------------------------------------------------------- life cycle

void RBSourceManager::observeAppDataReady() {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    auto token = env_.center->addObserver(kQXAppDataReadyFinishedNotification, nullptr, pf::DispatchQueue::main(),
                                          [weak](const pf::Notification&) {
                                              if (auto self = weak.lock()) self->runStartStep();
                                          });
    std::lock_guard lock(tokensMutex_);
    tokens_.push_back(token);
}

void RBSourceManager::observeOnMain(const char* name,
                                   std::function<void(RBSourceManager&, const pf::Notification&)> handler) {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    auto token = env_.center->addObserver(name, nullptr, pf::DispatchQueue::main(),
                                          [weak, handler = std::move(handler)](const pf::Notification& n) {
                                              if (auto self = weak.lock()) handler(*self, n);
                                          });
    std::lock_guard lock(tokensMutex_);
    tokens_.push_back(token);
}

std::shared_ptr<QXEOfflineReading> RBSourceManager::offlineReading() {
    std::lock_guard lock(engineMutex_);
    return reading_.lock();
}

std::shared_ptr<RBMgStyles> RBSourceManager::styles() {
    std::lock_guard lock(stylesMutex_);
    return styles_;
}

void RBSourceManager::runStartStep() {
    int expected = 0;
    if (!initState_.compare_exchange_strong(expected, 1)) return;
    ++startStepRuns_;
    observeOnMain(kQXENewsDownloadStateNotification, [](RBSourceManager& self, const pf::Notification& n) {
        auto flag = n.userInfo.find("downloadFlag");
        if (!flag || !flag->isNumber()) return;
        self.sourceDownloadFlag_ = flag->boolValue();
        // Offline downloads wait for feed downloads (when the settings ask so).
        if (auto reading = self.offlineReading())
            if (reading->scheduler()) reading->scheduler()->setSourceDownloadFlag(flag->boolValue());
    });
    // New articles of a subscribed source reach the Today widget's queue.
    observeOnMain(kQXESubscribeFeedItemOutAddedNotification, [](RBSourceManager& self, const pf::Notification& n) {
        const auto* list = n.userInfo.find("models");
        if (!list || !list->isArray() || list->asArray().empty()) return;
        std::vector<std::shared_ptr<QXEModel>> models;
        for (const auto& v : list->asArray())
            if (auto m = v.asObjectOf<QXEModel>()) models.push_back(std::move(m));
        if (auto styles = self.styles(); styles && !models.empty()) styles->pushToAddedQueue(models);
    });
    observeOnMain(kQXNetStateChangedNotification, [](RBSourceManager& self, const pf::Notification& n) {
        // The shell posts the new kind under "state".
        const auto* posted = n.userInfo.find("state");
        if (!posted || !posted->isNumber()) return;
        self.netState_ = posted->integerValue();
        std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(self.shared_from_this());
        const auto state = self.netState_.load();
        corvik::QXDispatch::ASYN_After(0.5, [weak, state] {
            auto me = weak.lock();
            auto reading = me ? me->offlineReading() : nullptr;
            if (reading && reading->scheduler()) reading->scheduler()->setNetState(state);
        });
    });
    // Account feeds follow the accounts added and deleted.
    for (auto [name, state] : {std::pair<const char*, std::int64_t>{kUserDidAddAccountNotification, 0},
                               {kUserDidDeleteAccountNotification, 1}}) {
        observeOnMain(name, [state = state](RBSourceManager& self, const pf::Notification& n) {
            auto box = n.userInfo.get(RBAccountUserInfoKey::account).asObjectOf<RBAccountBox>();
            if (box && box->account) self.sourceCommonChangedNotificationAccount(box->account, state);
        });
    }
    observeOfflineSettings();
    // The offline queue reads its position and starts itself a second later.
    if (auto reading = offlineReading())
        if (reading->scheduler()) reading->scheduler()->launchDataReady();
    // The style record is read from the database, so off the main thread.
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([weak] {
        auto self = weak.lock();
        if (!self || !self->env_.news) return;
        auto styles = RBMgStyles::DBInit(self->env_.news);
        std::lock_guard lock(self->stylesMutex_);
        self->styles_ = std::move(styles);
    });
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(tokensMutex_);
        initState_ = 2;
        handlers.swap(startHandlers_);
    }
    for (auto& handler : handlers)
        if (handler) handler();
}

void RBSourceManager::addStartStepHandler(std::function<void()> handler) {
    if (!handler) return;
    {
        std::lock_guard lock(tokensMutex_);
        if (initState_.load() != 2) {
            startHandlers_.push_back(std::move(handler));
            return;
        }
    }
    pf::DispatchQueue::main()->async(std::move(handler));
}

void RBSourceManager::cleanSourceData() {
    sourceLocker_.lock([&] {
        for (const auto& [_, source] : sourceMap_)
            if (source) source->cleanCache();
    });
}

void RBSourceManager::readySourceFromDB() {
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    env_.news->readyLoading([weak](bool, bool ready, std::int64_t) {
        if (auto self = weak.lock()) self->loadDataFromDB(true, ready);
    });
}

void RBSourceManager::loadDataFromDB(bool reset, bool ready) {
    if (reset)
        sesstionLocker_.lock([&] {
            top_.ids.reset();
            normal_.ids.reset();
        });
    builderAllSourceItem();
    builderSesstionItemList();
    ++buildCount_;
    if (!ready) return;
    postOnMain(kRSMUserSourceDBReadyNotification, nullptr);
}

void RBSourceManager::builderAllSourceItem() {
    // New objects are built outside the lockers and published whole under
    // sourceLocker, so a reader never sees a list or the map half built.
    std::map<std::string, RBRssPtr> map;
    std::vector<RBRssPtr> feeds, aggregates, commons;
    for (const auto& record : env_.news->userItems()) {
        auto source = RBSourceItem::make(record);
        // The engine's record from the start: the refresh's choice among
        // thousands of feeds then makes none of them.
        engineRecordOfSource(source);
        auto sid = source->dbIdString();
        if (sid.empty() || map.count(sid)) continue;
        feeds.push_back(source);
        map.emplace(sid, source);
        attachCountLoader(source);
    }
    std::shared_ptr<RBSourceAggregateItemAppNews> appNews;
    for (const auto& record : env_.news->userAggregates()) {
        if (!record) continue;
        RBSourceAggregateItemPtr aggregate;
        if (record->isInnerNews()) {
            appNews = RBSourceAggregateItemAppNews::make(record);
            aggregate = appNews;
        } else {
            aggregate = RBSourceAggregateItem::make(record);
        }
        auto sid = aggregate->dbIdString();
        if (sid.empty() || map.count(sid)) continue;
        std::vector<RBSourceItemPtr> members;
        for (const auto& id : record->idlist()) {
            auto it = map.find(id);
            if (it == map.end()) continue;
            if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(it->second)) members.push_back(feed);
        }
        aggregate->addSourcesInArray(members);
        aggregates.push_back(aggregate);
        map.emplace(sid, aggregate);
        attachCountLoader(aggregate);
    }
    if (env_.accounts) {
        for (const auto& account : env_.accounts->accounts()) {
            if (!account || account->accountID().empty()) continue;
            auto common = RBSourceCommonItem::make(account);
            if (!common) continue;
            auto sid = common->dbIdString();
            if (sid.empty() || map.count(sid)) continue;
            common->setBsubscribe(true);
            commons.push_back(common);
            map.emplace(sid, common);
            // Its pin, avatar, activation and removal go through the manager.
            attachCountLoader(common);
        }
    }
    sourceLocker_.lock([&] {
        sourceItems_.swap(feeds);
        agItems_.swap(aggregates);
        commonItems_.swap(commons);
        sourceMap_.swap(map);
        appNews_ = appNews;
    });
}

std::vector<std::string> RBSourceManager::loadSessionIds(const char* key) {
    std::vector<std::string> ids;
    auto text = env_.news->getMGKV(key);
    if (!text) return ids;
    auto value = pf::jsonParse(*text);
    if (!value || !value->isArray()) return ids;
    for (const auto& v : value->asArray())
        if (v.isString() && std::find(ids.begin(), ids.end(), v.asString()) == ids.end()) ids.push_back(v.asString());
    return ids;
}

void RBSourceManager::saveSessionIds(const char* key, const std::vector<std::string>& ids) {
    pf::Array list;
    for (const auto& id : ids) list.push_back(pf::Value(id));
    if (auto text = pf::jsonSerialize(pf::Value(std::move(list)))) env_.news->setMGKV(key, *text);
}

std::vector<std::string>& RBSourceManager::groupIds(SessionGroup& group, const char* key) {
    if (!group.ids) group.ids = loadSessionIds(key);
    return *group.ids;
}

void RBSourceManager::builderSesstionItemList() {
    std::map<std::string, RBRssPtr> map;
    std::shared_ptr<RBSourceAggregateItemAppNews> appNews;
    sourceLocker_.lock([&] {
        map = sourceMap_;
        appNews = appNews_;
    });
    std::vector<RBRssPtr> topItems, normalItems;
    bool topPruned = false, normalPruned = false;
    std::vector<std::string> topIds, normalIds;
    sesstionLocker_.lock([&] {
        topIds = groupIds(top_, kRSMSessionTopKey);
        normalIds = groupIds(normal_, kRSMSessionNormalKey);
    });
    auto walk = [&](std::vector<std::string>& ids, std::vector<RBRssPtr>& items, bool pinned) {
        bool pruned = false;
        std::vector<std::string> kept;
        for (const auto& id : ids) {
            auto it = map.find(id);
            if (it == map.end()) {
                pruned = true;
                continue;
            }
            if (pinned) it->second->setBsubscribe(true);
            it->second->setBsession(true);
            items.push_back(it->second);
            kept.push_back(id);
        }
        ids.swap(kept);
        return pruned;
    };
    topPruned = walk(topIds, topItems, true);
    normalPruned = walk(normalIds, normalItems, false);
    if (topPruned) saveSessionIds(kRSMSessionTopKey, topIds);
    if (normalPruned) saveSessionIds(kRSMSessionNormalKey, normalIds);
    if (appNews && std::find(normalItems.begin(), normalItems.end(), appNews) != normalItems.end()) {
        appNews->setBsession(true);
        appNews->setBsubscribe(true);
        env_.setSubscribeAppRss(true);
    }
    sesstionLocker_.lock([&] {
        top_.ids = std::move(topIds);
        normal_.ids = std::move(normalIds);
        top_.items.swap(topItems);
        normal_.items.swap(normalItems);
    });
}

// ---------------------------------------------------------------- engine and offline reading

void RBSourceManager::connectUpdateEngine(const std::shared_ptr<QXAppSiteMg>& engine,
                                          const std::shared_ptr<QXEOfflineReading>& reading) {
    if (!engine) return;
    {
        std::lock_guard lock(engineMutex_);
        env_.engine = engine;
        reading_ = reading;
    }
    if (!reading) return engine->setOfflineTaskSink(nullptr);
    // The scheduler starts from what the user chose.
    if (reading->scheduler()) reading->scheduler()->setSettings(storedOfflineSettings());
    std::weak_ptr<OfflineArticleSink> sink = std::static_pointer_cast<OfflineArticleSink>(reading);
    engine->setOfflineTaskSink(std::make_shared<RBOfflineArticleBridge>(sink));
}

// ---------------------------------------------------------------- registry

int RBSourceManager::addToList(std::vector<RBRssPtr>& list, const RBRssPtr& source) {
    auto sid = source->dbIdString();
    if (sid.empty()) return 0;
    if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
    attachCountLoader(source);
    return sourceMap_.emplace(sid, source).second ? 1 : 2;
}

int RBSourceManager::_addToSourceItem(const RBRssPtr& source) {
    if (sourceLeafKind(source) != RBSourceLeaf::Source) return 0;
    return addToList(sourceItems_, source);
}

int RBSourceManager::_safe_addToSourceItem(const RBRssPtr& source) {
    int r = 0;
    sourceLocker_.lock([&] { r = _addToSourceItem(source); });
    return r;
}

int RBSourceManager::_addToSourceAggregateItem(const RBRssPtr& source) {
    if (sourceLeafKind(source) != RBSourceLeaf::Aggregate) return 0;
    return addToList(agItems_, source);
}

int RBSourceManager::_safe_addToSourceAggregateItem(const RBRssPtr& source) {
    int r = 0;
    sourceLocker_.lock([&] { r = _addToSourceAggregateItem(source); });
    return r;
}

int RBSourceManager::_safe_addCommonItem(const RBRssPtr& source) {
    if (sourceLeafKind(source) != RBSourceLeaf::Account) return 0;
    int r = 0;
    sourceLocker_.lock([&] { r = addToList(commonItems_, source); });
    return r;
}

void RBSourceManager::_removeSourceItem(const RBRssPtr& source) {
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(source);
    if (!feed) return;
    std::erase(sourceItems_, source);
    sourceMap_.erase(feed->dbIdString());
    // Folder locks are taken below sourceLocker.
    for (const auto& a : agItems_)
        if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(a))
            if (aggregate->containsSource(feed)) aggregate->removeSource(feed);
}

void RBSourceManager::_safe_removeSourceItem(const RBRssPtr& source) {
    if (!source) return;
    sourceLocker_.lock([&] { _removeSourceItem(source); });
}

void RBSourceManager::_removeSourceAggregateItem(const RBRssPtr& source) {
    if (sourceLeafKind(source) != RBSourceLeaf::Aggregate) return;
    std::erase(agItems_, source);
    sourceMap_.erase(source->dbIdString());
}

void RBSourceManager::_safe_removeSourceAggregateItem(const RBRssPtr& source) {
    if (!source) return;
    sourceLocker_.lock([&] { _removeSourceAggregateItem(source); });
}

void RBSourceManager::_safe_delCommonItem(const RBRssPtr& source) {
    if (sourceLeafKind(source) != RBSourceLeaf::Account) return;
    sourceLocker_.lock([&] {
        std::erase(commonItems_, source);
        sourceMap_.erase(source->dbIdString());
    });
}

RBSourceCommonItemPtr RBSourceManager::_safe_getCommonItemForKey(const std::string& sid) {
    RBSourceCommonItemPtr out;
    sourceLocker_.lock([&] {
        auto it = sourceMap_.find(sid);
        if (it != sourceMap_.end()) out = std::dynamic_pointer_cast<RBSourceCommonItem>(it->second);
    });
    return out;
}

std::size_t RBSourceManager::_sourceItemListCount() {
    std::size_t n = 0;
    sourceLocker_.lock([&] { n = sourceItems_.size(); });
    return n;
}

RBSourceItemPtr RBSourceManager::_sourceItemListAt(std::size_t index) {
    RBSourceItemPtr out;
    sourceLocker_.lock([&] {
        if (index < sourceItems_.size()) out = std::dynamic_pointer_cast<RBSourceItem>(sourceItems_[index]);
    });
    return out;
}

bool RBSourceManager::_subscribeValidSourceItem(const RBSourceItemPtr& source) {
    if (!source || !_safe_addToSourceItem(source)) return false;
    bool changed = source->isTop() ? _safe_insertObjectToSessionTopIds(source, 0)
                                   : _safe_insertObjectToSessionNormalIds(source, 0);
    if (changed) post(kRSMUserSourceAddNotification, source);
    return changed;
}

bool RBSourceManager::_subscribeValidSourceAggregateItem(const RBSourceAggregateItemPtr& source) {
    if (!source || !_safe_addToSourceAggregateItem(source)) return false;
    bool changed = source->isTop() ? _safe_insertObjectToSessionTopIds(source, 0)
                                   : _safe_insertObjectToSessionNormalIds(source, 0);
    if (changed) post(kRSMUserSourceAddNotification, source);
    return changed;
}

bool RBSourceManager::subscribeValidSourceItem(const RBSourceItemPtr& source) {
    if (!source) return false;
    auto record = source->item();
    if (record && !record->isSubscribed()) {
        record->setSubscribe(true);
        auto stored = env_.news->synItemToDB(*record);
        if (stored < 1 || stored > 4) return false;
    }
    return _subscribeValidSourceItem(source);
}

bool RBSourceManager::subscribeValidSourceAggregateItem(const RBSourceAggregateItemPtr& source) {
    if (!source) return false;
    auto record = source->item();
    if (record && !record->isSubscribed()) {
        record->setSubscribe(true);
        if (!env_.news->synAggregateToDB(record)) return false;
    }
    return _subscribeValidSourceAggregateItem(source);
}

bool RBSourceManager::_createSubscribeValidCommonSourceItem(const RBRssPtr& source) {
    auto common = std::dynamic_pointer_cast<RBSourceCommonItem>(source);
    if (!common || sourceLeafKind(source) != RBSourceLeaf::Account) return false;
    if (!common->isSubscribed()) common->setBsubscribe(true);
    common->setActive(true);
    _safe_addCommonItem(common);
    bool changed = common->isTop() ? _safe_insertObjectToSessionTopIds(common, 0)
                                   : _safe_insertObjectToSessionNormalIds(common, 0);
    if (changed) post(kRSMUserSourceAddNotification, common);
    return changed;
}

bool RBSourceManager::_deletedSubscribeValidCommonSourceItem(const RBRssPtr& source) {
    auto common = std::dynamic_pointer_cast<RBSourceCommonItem>(source);
    if (!common || sourceLeafKind(source) != RBSourceLeaf::Account) return true;
    _safe_delCommonItem(common);
    bool changed = _safe_removeSessionObjectFromSession(common);
    if (common->isSubscribed()) common->setBsubscribe(false);
    if (common->isActive()) common->setActive(false);
    if (changed) post(kRSMUserSourceDelNotification, common);
    return changed;
}

bool RBSourceManager::activeSubscribedCommonSourceItem(bool active, bool force, const RBRssPtr& source) {
    auto common = std::dynamic_pointer_cast<RBSourceCommonItem>(source);
    if (!common || !common->bsubscribe()) return false;
    if (!common->setActive(active) && !force && common->bsession()) return false;
    bool changed = false;
    if (common->isActive()) {
        changed = common->isTop() ? _safe_insertObjectToSessionTopIds(common, 0)
                                  : _safe_insertObjectToSessionNormalIds(common, 0);
        if (changed) post(kRSMUserSourceAddNotification, common);
    } else {
        changed = _safe_removeSessionObjectFromSession(common);
        if (changed) post(kRSMUserSourceDelNotification, common);
    }
    return changed;
}

std::int64_t RBSourceManager::removeSubscribedCommonSourceItem(const RBRssPtr& source) {
    auto common = std::dynamic_pointer_cast<RBSourceCommonItem>(source);
    if (!common || !common->sourceAccount() || !env_.accounts) return -1;
    auto answer = env_.accounts->deleteAccount(common->sourceAccount());
    if (answer == 0) {
        _deletedSubscribeValidCommonSourceItem(common);
        return 0;
    }
    if (answer == -9) {
        if (!_safe_removeSessionObjectFromSession(common)) return -1;
        post(kRSMUserSourceDelNotification, common);
        return 1;
    }
    return -1;
}

bool RBSourceManager::_deleteSourceAggregateItem(const RBRssPtr& source) {
    auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source);
    if (!aggregate) return false;
    auto record = aggregate->item();
    if (aggregate->isAppInnerNews() || aggregate == appNewsAggregateItem()) {
        bool stored = false;
        if (record && record->isSubscribed()) {
            stored = env_.news->synAggregateItem(record, false);
            env_.news->updateInnerModelsSubscribe(false);
        }
        aggregate->setBsubscribe(false);
        _safe_removeSessionAggregateItemFromSession(aggregate);
        env_.setSubscribeAppRss(false);
        return stored;
    }
    // A refused delete leaves the folder as it was.
    if (!record || !env_.news->delAggregateToDB(record)) return false;
    aggregate->setBsubscribe(false);
    _safe_removeSessionAggregateItemFromSession(aggregate);
    _safe_removeSourceAggregateItem(aggregate);
    aggregate->sourceItemDidRemove();
    postOnMain(kRSMUserSourceDelNotification, aggregate);
    return true;
}

// ---------------------------------------------------------------- lookups

RBRssPtr RBSourceManager::getSourceItemFromRSSId(const std::string& sid) {
    RBRssPtr out;
    if (sid.empty()) return out;
    sourceLocker_.lock([&] {
        auto it = sourceMap_.find(sid);
        if (it != sourceMap_.end()) out = it->second;
    });
    return out;
}

RBSourceItemPtr RBSourceManager::getSourceItemFromRSSRId(std::int64_t rid) {
    return std::dynamic_pointer_cast<RBSourceItem>(getSourceItemFromRSSId("s_" + std::to_string(rid) + "_s"));
}

RBSourceItemPtr RBSourceManager::getSourceItemFromItem(const BTDBItemPtr& item) {
    if (!item) return nullptr;
    auto sid = item->rsid();
    if (!sid) return nullptr;
    return std::dynamic_pointer_cast<RBSourceItem>(getSourceItemFromRSSId(*sid));
}

RBRssPtr RBSourceManager::getSourceItemFromRSSModel(const std::shared_ptr<QXEModel>& model) {
    if (!model || !model->cacheDBObject()) return nullptr;
    auto ifid = model->cacheDBObject()->dbIfid();
    if (!ifid) return nullptr;
    if (auto feed = getSourceItemFromRSSRId(*ifid)) return feed;
    if (*ifid <= 4999) return appNewsAggregateItem();
    return nullptr;
}

RBSourceItemPtr RBSourceManager::getExistSourceItemFromURL(const std::string& url) {
    RBSourceItemPtr out;
    if (url.empty()) return out;
    sourceLocker_.lock([&] {
        for (const auto& s : sourceItems_) {
            auto feed = std::dynamic_pointer_cast<RBSourceItem>(s);
            auto record = feed ? feed->item() : nullptr;
            if (!record) continue;
            if (record->url == url || siteFeedUrl(*record) == url) {
                out = feed;
                return;
            }
        }
    });
    return out;
}

std::vector<RBSourceItemPtr> RBSourceManager::sourceItemList() {
    std::vector<RBSourceItemPtr> out;
    sourceLocker_.lock([&] {
        for (const auto& s : sourceItems_) out.push_back(std::static_pointer_cast<RBSourceItem>(s));
    });
    return out;
}

std::vector<RBSourceAggregateItemPtr> RBSourceManager::sourceAgItemList() {
    std::vector<RBSourceAggregateItemPtr> out;
    sourceLocker_.lock([&] {
        for (const auto& s : agItems_) out.push_back(std::static_pointer_cast<RBSourceAggregateItem>(s));
    });
    return out;
}

std::vector<RBSourceCommonItemPtr> RBSourceManager::sourceCommonItemList() {
    std::vector<RBSourceCommonItemPtr> out;
    sourceLocker_.lock([&] {
        for (const auto& s : commonItems_) out.push_back(std::static_pointer_cast<RBSourceCommonItem>(s));
    });
    return out;
}

std::shared_ptr<RBSourceAggregateItemAppNews> RBSourceManager::appNewsAggregateItem() {
    std::shared_ptr<RBSourceAggregateItemAppNews> out;
    sourceLocker_.lock([&] { out = appNews_; });
    return out;
}

// ---------------------------------------------------------------- sessions

std::vector<RBRssPtr> RBSourceManager::sesstionItemList() {
    std::vector<RBRssPtr> out;
    sesstionLocker_.lock([&] {
        out = top_.items;
        out.insert(out.end(), normal_.items.begin(), normal_.items.end());
    });
    return out;
}

std::vector<std::string> RBSourceManager::sesstionTopDbIdStrings() {
    std::vector<std::string> out;
    sesstionLocker_.lock([&] { out = groupIds(top_, kRSMSessionTopKey); });
    return out;
}

std::vector<std::string> RBSourceManager::sesstionNormalDbIdStrings() {
    std::vector<std::string> out;
    sesstionLocker_.lock([&] { out = groupIds(normal_, kRSMSessionNormalKey); });
    return out;
}

std::vector<std::string> RBSourceManager::sesstionDbIdStrings() {
    auto out = sesstionTopDbIdStrings();
    auto normal = sesstionNormalDbIdStrings();
    out.insert(out.end(), normal.begin(), normal.end());
    return out;
}

bool RBSourceManager::insertIntoGroup(SessionGroup& group, const char* key, const RBRssPtr& source,
                                      std::size_t position) {
    auto sid = source->dbIdString();
    if (sid.empty()) return false;
    bool changed = false;
    auto& ids = groupIds(group, key);
    auto it = std::find(ids.begin(), ids.end(), sid);
    if (it != ids.end()) {
        auto at = static_cast<std::size_t>(it - ids.begin());
        if (at != position) {
            ids.erase(it);
            ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(std::min(position, ids.size())), sid);
            saveSessionIds(key, ids);
        }
    } else {
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(std::min(position, ids.size())), sid);
        saveSessionIds(key, ids);
        changed = true;
    }
    if (std::find(group.items.begin(), group.items.end(), source) == group.items.end()) {
        group.items.insert(group.items.begin() + static_cast<std::ptrdiff_t>(std::min(position, group.items.size())),
                           source);
        changed = true;
    }
    source->setBsession(true);
    return changed;
}

bool RBSourceManager::removeFromGroup(SessionGroup& group, const char* key, const RBRssPtr& source) {
    bool changed = false;
    auto sid = source->dbIdString();
    auto& ids = groupIds(group, key);
    if (!sid.empty()) {
        auto it = std::find(ids.begin(), ids.end(), sid);
        if (it != ids.end()) {
            ids.erase(it);
            saveSessionIds(key, ids);
            source->setBsession(false);
            changed = true;
        }
    }
    auto it = std::find(group.items.begin(), group.items.end(), source);
    if (it != group.items.end()) {
        group.items.erase(it);
        source->setBsession(false);
        changed = true;
    }
    return changed;
}

bool RBSourceManager::removeFromSessions(const RBRssPtr& source) {
    bool top = removeFromGroup(top_, kRSMSessionTopKey, source);
    bool normal = removeFromGroup(normal_, kRSMSessionNormalKey, source);
    return top || normal;
}

void RBSourceManager::enterInMapIfMissing(const RBRssPtr& source) {
    auto sid = source->dbIdString();
    if (sid.empty()) return;
    sourceLocker_.lock([&] { sourceMap_.emplace(sid, source); });
}

bool RBSourceManager::_safe_insertObjectToSessionTopIds(const RBRssPtr& source, std::size_t position) {
    if (!source) return false;
    bool changed = false;
    sesstionLocker_.lock([&] { changed = insertIntoGroup(top_, kRSMSessionTopKey, source, position); });
    return changed;
}

bool RBSourceManager::_safe_insertObjectToSessionNormalIds(const RBRssPtr& source, std::size_t position) {
    if (!source) return false;
    bool changed = false;
    sesstionLocker_.lock([&] { changed = insertIntoGroup(normal_, kRSMSessionNormalKey, source, position); });
    // The map write takes sourceLocker after sesstionLocker is released:
    // the two are never held together.
    enterInMapIfMissing(source);
    return changed;
}

bool RBSourceManager::_safe_removeSessionObjectFromSession(const RBRssPtr& source) {
    if (!source) return false;
    bool changed = false;
    sesstionLocker_.lock([&] { changed = removeFromSessions(source); });
    return changed;
}

void RBSourceManager::_safe_removeSessionAggregateItemFromSession(const RBRssPtr& source) {
    if (sourceLeafKind(source) != RBSourceLeaf::Aggregate) return;
    sesstionLocker_.lock([&] {
        if (!removeFromGroup(top_, kRSMSessionTopKey, source)) removeFromGroup(normal_, kRSMSessionNormalKey, source);
    });
}

bool RBSourceManager::_safe_setSessionChangeToSessionTopOrNormal(const RBRssPtr& source, bool toTop) {
    if (!source) return false;
    auto sid = source->dbIdString();
    if (sid.empty() || source->isTop() == toTop) return false;
    bool changed = false;
    sesstionLocker_.lock([&] {
        SessionGroup& from = toTop ? normal_ : top_;
        SessionGroup& to = toTop ? top_ : normal_;
        const char* fromKey = toTop ? kRSMSessionNormalKey : kRSMSessionTopKey;
        const char* toKey = toTop ? kRSMSessionTopKey : kRSMSessionNormalKey;
        auto& fromIds = groupIds(from, fromKey);
        if (auto it = std::find(fromIds.begin(), fromIds.end(), sid); it != fromIds.end()) {
            fromIds.erase(it);
            saveSessionIds(fromKey, fromIds);
        }
        auto& toIds = groupIds(to, toKey);
        std::erase(toIds, sid);
        toIds.insert(toIds.begin(), sid);
        saveSessionIds(toKey, toIds);
        changed = true;
        if (auto it = std::find(from.items.begin(), from.items.end(), source); it != from.items.end()) {
            from.items.erase(it);
            std::erase(to.items, source);
            to.items.insert(to.items.begin(), source);
        }
    });
    return changed;
}

}  // namespace lunvex
