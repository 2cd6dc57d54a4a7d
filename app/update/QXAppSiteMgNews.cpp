// The in-app news channel and the recommend lists: building the lists from the
// application site's document into the source tables, the recommended
// articles, and the single in-app news run with its checks and its end.
#include <cstdlib>
#include <sstream>

#include "app/feeds/model/QXEAggregate.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenter.h"
#include "app/update/QXAppSite.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXUpdateEnvironment.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/runloop/Timer.h"

namespace lunvex {

using corvik::QXDispatch;

namespace qx_app_site_mg_news_detail {

// Dotted versions compare part by part as numbers ("10" is above "9"); a part
// that is not a number compares as text.
bool versionGreater(const std::string& a, const std::string& b) {
    auto parts = [](const std::string& s) {
        std::vector<std::string> out;
        std::stringstream in(s);
        std::string segment;
        while (std::getline(in, segment, '.')) out.push_back(segment);
        return out;
    };
    auto numeric = [](const std::string& s, long double& v) {
        if (s.empty()) return false;
        char* end = nullptr;
        v = std::strtold(s.c_str(), &end);
        return end && *end == '\0';
    };
    auto pa = parts(a), pb = parts(b);
    const std::size_t n = std::max(pa.size(), pb.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string x = i < pa.size() ? pa[i] : "0", y = i < pb.size() ? pb[i] : "0";
        long double vx = 0, vy = 0;
        if (numeric(x, vx) && numeric(y, vy)) {
            if (vx != vy) return vx > vy;
        } else if (x != y) {
            return x > y;
        }
    }
    return false;
}

std::shared_ptr<QXEAggregateAppNews> appNews(const std::shared_ptr<QXNewsManager>& news) {
    return news ? std::dynamic_pointer_cast<QXEAggregateAppNews>(news->appNewsAggregate()) : nullptr;
}

// The aggregate's own freshness test: the network rule, then its ttl in minutes.
bool aggregateShouldDownload(const QXEAggregate& aggregate) {
    if (!aggregate.allowsCellularAccess() && !qxUpdateHaveWiFi() && qxUpdateIsCellular()) return false;
    auto last = aggregate.lastdateFromOthers();
    if (!last || *last < 1) return true;
    const double minutes = static_cast<double>(std::max<std::int64_t>(0, aggregate.ttl.value_or(0)));
    return qxUpdateNow() >= *last + minutes * 60;
}

}  // namespace qx_app_site_mg_news_detail

std::shared_ptr<QXEGroupList> QXAppSiteMg::groupList() const {
    std::lock_guard lock(newsLock_);
    return groupList_;
}

std::vector<QXESectionLoadModelPtr> QXAppSiteMg::sectionModelList() const {
    std::vector<QXESectionLoadModelPtr> sections;
    auto list = groupList();
    if (!list) return sections;
    for (const auto& group : list->list) {
        if (!group || !group->name || group->name->empty()) continue;
        const auto ids = group->categoryIds();
        if (ids.empty()) continue;
        auto section = std::make_shared<QXESectionLoadModel>();
        section->name = group->name;
        if (group->gid) section->gid = std::to_string(*group->gid);
        pf::Array types;
        for (auto id : ids) types.push_back(pf::Value(id));
        section->setTypes(std::move(types));
        sections.push_back(std::move(section));
    }
    return sections;
}

std::shared_ptr<QXEGroupList> QXAppSiteMg::recommendGroupList() const {
    std::lock_guard lock(newsLock_);
    return recommendGroupList_;
}

bool QXAppSiteMg::_isSubscribeAppRss() const { return Settings::set()->bSubscribeAppRss(); }

// ---- 1. building the lists

void QXAppSiteMg::private_initAppNews() {
    auto site = appSite();
    if (loadingGroups_.load() != 0 || !newsDocReady_.load() || !_isSubscribeAppRss() || !news_ ||
        !news_->appNewsAggregate() || !site)
        return;
    std::int64_t expected = 0;
    if (!loadingGroups_.compare_exchange_strong(expected, 1)) return;
    auto news = news_;
    const auto stored = news->news_category_version();
    const bool haveList = groupList() != nullptr;
    bool sameVersion = false;
    std::optional<std::string> configVersion;
    auto list = site->getNewsCategory(
        [&](const std::optional<std::string>& version) {
            if (!version) return false;
            if (stored && *stored == *version && haveList) {
                sameVersion = true;
                return false;
            }
            return true;
        },
        [&](const std::optional<std::string>& version, const QXEGroupPtr& group) {
            configVersion = version;
            news->synGroupFromDB(*group);
            news->synGroupToDB(*group);
            if (group->gid)
                for (auto& c : news->getDBCategoryInGroup(group->gid, 2)) group->categoryList.push_back(c);
        },
        [&](const std::optional<std::string>&, const QXEGroupPtr&, const QXECategoryPtr& category) {
            news->synCatetoryFromDB(*category);
            news->synCatetoryToDB(*category);
            QXECategory::ItemList sources;
            auto fromSite = site->getNewsRequestECategory(category, [&](const QXEItemPtr& item) {
                news->synItemFromDB(*item);
                return news->synItemToDB(*item) >= 0;
            });
            if (fromSite)
                for (auto& item : *fromSite) sources.push_back(item);
            for (auto& item : news->getDBCategoryItems(category.get(), 2, 0, 0)) sources.push_back(item);
            category->buildItems(sources);
        });
    std::int64_t changes = 0;
    if (list && list->version && (!stored || *stored != *list->version)) {
        news->update_category_version(*list->version);
        docUpdateNeedUpNews_ = true;
        changes = 1;
    }
    if (configVersion) news->removeRelatedRowsNotAppConfigVersion(*configVersion);
    {
        std::lock_guard lock(newsLock_);
        if (!(sameVersion && groupList_)) groupList_ = list;
    }
    const auto storedRecommend = news->load_recommend_version();
    auto recommend = site->getNewsRecommendCategory([](const std::optional<std::string>&) { return true; }, nullptr,
                                                    nullptr);
    if (recommend && recommend->version && (!storedRecommend || *storedRecommend != *recommend->version)) {
        news->update_recommend_category_version(*recommend->version);
        docUpdateNeedUpNews_ = true;
        ++changes;
    }
    {
        std::lock_guard lock(newsLock_);
        recommendGroupList_ = recommend;
    }
    if (changes > 0)
        // A number cannot travel as a notification's object here: it goes under "count".
        pf::NotificationCenter::defaultCenter().post(kQXENewsCategoryGroupDidChangedNotification, nullptr,
                                                     pf::Dictionary{{"count", pf::Value(changes)}});
    loadingGroups_ = 2;
    docUpdateNeedUpNews_ = true;
}

// ---- 2. releasing the lists

void QXAppSiteMg::private_dellocAppNews() {
    std::shared_ptr<pf::Timer> timer;
    const bool loading = isLoadingNewsCategory();
    {
        std::lock_guard lock(newsLock_);
        if (!loading) {
            recommendGroupList_.reset();
            groupList_.reset();
            autoDownloadNewsHandleItem_.reset();
        }
        timer = std::move(autoDownloadTimer_);
    }
    if (timer) timer->invalidate();
    loadingGroups_ = 0;
}

// ---- 3. the recommended articles

void QXAppSiteMg::private_updateRecommendList(std::function<void()> completion) {
    bool expected = false;
    if (!recommendFromParser_.compare_exchange_strong(expected, true)) {
        if (completion) completion();
        return;
    }
    auto site = appSite();
    const double now = pf::Date::now().secondsSince1970;
    auto siteVersion = site ? site->getNewsRecommendVersion() : std::nullopt;
    auto stored = news_ ? news_->recommend_version() : std::nullopt;
    bool done = false;
    const bool noUpdate = !siteVersion || !news_ ||
                          (stored && !qx_app_site_mg_news_detail::versionGreater(*siteVersion, *stored) &&
                           news_->recommendCount() >= 1);
    if (noUpdate) {
        pf::log::write("推荐不需要更新!");
    } else {
        pf::log::write("推荐正在更新!");
        std::int64_t counter = 0;
        site->getNewsRecommendCategoryModels([&](const QXECategoryRecommendPtr& category, bool) {
            if (!category) return;
            if (auto added = news_->addNewsRecommend(category->models))
                counter += static_cast<std::int64_t>(added->size());
        });
        if (counter >= 1) {
            const auto removed = news_->deletedRecommendForBeforeDate(pf::Date{now});
            if (removed >= 0) {
                pf::log::write(removed > 0 ? "清理推荐数据[" + std::to_string(removed) + "]成功!"
                                           : std::string("暂不需要清理推荐数据!"));
                news_->update_recommend_version(*siteVersion);
                done = true;
            }
        }
        pf::log::write("推荐更新完成!");
    }
    recommendFromParser_ = false;
    if (done) pf::NotificationCenter::defaultCenter().post(kQXENewsRecommendItemsDidChangedNotification);
    if (completion) completion();
}

// ---- 4. the download request

void QXAppSiteMg::loadAllNewsCategory(bool force, std::function<bool()> cancel,
                                      std::function<void(std::int64_t)> completion) {
    if (!_isSubscribeAppRss() || !newsDocReady_.load() || docUpdateNeedUpNews_.load()) {
        if (completion) completion(0);
        return;
    }
    private_initAppNews();
    docUpdateNeedUpNews_ = false;
    if (loadingGroups_.load() == 2 && _isSubscribeAppRss()) {
        NewsRequest request{force, std::move(cancel), std::move(completion)};
        std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
        QXDispatch::ASYN_Background([weakSelf, request] {
            if (auto self = weakSelf.lock()) {
                self->_backgroundAutoDownloadAllNewsCategory(request);
            } else if (request.completionBlock) {
                request.completionBlock(0);
            }
        });
        return;
    }
    if (completion) completion(0);
    private_dellocAppNews();
}

// ---- 5. checking and starting the in-app news run

std::vector<std::shared_ptr<QXECategory>> QXAppSiteMg::innerNewsCategories() const {
    std::vector<std::shared_ptr<QXECategory>> all;
    auto add = [&](const std::shared_ptr<QXEGroupList>& list) {
        if (!list) return;
        for (auto& c : list->categoryList())
            if (c && !c->isDeletedFromDB()) all.push_back(c);
    };
    add(groupList());
    add(recommendGroupList());
    return all;
}

void QXAppSiteMg::_backgroundAutoDownloadAllNewsCategory(const NewsRequest& request) {
    auto refuse = [&](const char* line) {
        if (line) pf::log::write(line);
        if (request.completionBlock) request.completionBlock(0);
        _asynLoadEnd();
    };
    if (!news_ || !news_->dbReadyFinished()) return refuse(nullptr);
    auto run = autoDownloadNewsHandleItem();
    if (run->loadingState.load() == 1) return refuse("news 正在下载。。。");
    if (qxUpdateNetChecked() && !qxUpdateHaveNet()) return refuse("网络 CHECKING ...");
    if (!_isSubscribeAppRss()) return refuse("没有订阅");
    if (!request.force && !_shouldUpdateInAppNews()) return refuse("news 不需要更新!");
    if (news_->istrimDB.load()) return refuse("请稍后...");
    if (run->loadDoLocked.exchange(1) == 1) return refuse("请稍后1。。。。。。");
    auto aggregate = qx_app_site_mg_news_detail::appNews(news_);
    if (!aggregate) return refuse(nullptr);
    if (!qxUpdateHaveWiFi() && !aggregate->allowsCellularAccess() && qxUpdateIsCellular())
        return refuse("非wifi 不允许访问");

    auto categories = innerNewsCategories();
    if (categories.empty()) {
        pf::log::write("news list is nil,不需要更新!");
        run->loadDoLocked = 2;
        if (request.completionBlock) request.completionBlock(0);
        _asynLoadEnd();
        return;
    }
    run->build(categories);
    run->endCount = 0;
    run->resetCancel();
    run->force = request.force;
    aggregate->setDownloadState(1);
    aggregate->setInDownloadQueueCount(aggregate->inDownloadQueueCount() + 1);
    aggregate->downloadAddResult = 0;

    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    auto stop = [weakSelf, cancel = request.cancelBlock] {
        auto self = weakSelf.lock();
        if (!self || self->docUpdateNeedUpNews() || !self->_isSubscribeAppRss()) return true;
        return cancel ? cancel() : false;
    };
    auto completion = request.completionBlock;
    API_downloadQueueHandle(
        run, stop, [stop](const QXEItemPtr&) { return stop(); }, nullptr, nullptr, nullptr,
        [weakSelf](const QXDownloadQueueHandlePtr&) {
            if (auto self = weakSelf.lock()) self->_loadStart();
        },
        [weakSelf, completion](const QXDownloadQueueHandlePtr& r) {
            if (auto self = weakSelf.lock()) self->_innerNewsRunEnd(r, completion);
            else if (completion) completion(0);
        });
}

// ---- 6. is a download due?

bool QXAppSiteMg::_shouldUpdateInAppNews() {
    if (!news_ || !news_->dbReadyFinished() || !newsDocReady_.load()) return false;
    if (docUpdateNeedUpNews_.load()) return true;
    if (!innerNewsLatestUpdatedDate()) return true;
    if (isLoadingNewsCategory()) return false;
    auto aggregate = news_->appNewsAggregate();
    return aggregate && qx_app_site_mg_news_detail::aggregateShouldDownload(*aggregate);
}

// ---- 7. the end of the in-app news run

void QXAppSiteMg::_innerNewsRunEnd(const QXDownloadQueueHandlePtr& run,
                                   const std::function<void(std::int64_t)>& completion) {
    const pf::Date now = pf::Date::now();
    auto info = run->catesLoadInfo();
    const std::int64_t received = info->countValue();
    const std::int64_t stored = info->outCountValue();
    const pf::Date valid = run->latestValidUpdatedDate.value_or(info->endLoadDate.value_or(now));
    const pf::Date latest = run->latestUpdatedDate.value_or(valid);
    auto aggregate = qx_app_site_mg_news_detail::appNews(news_);
    if (aggregate) {
        if (received >= 1) aggregate->setLastDownloadCountToOthers(received);
        if (auto last = info->lastOutModel()) {
            aggregate->setLastAddModelTitleToOthers(last->showTitle());
            if (const auto& row = last->cacheDBObject()) aggregate->setLastAddModelIdToOthers(row->dbNid());
        }
        if (stored >= 1) {
            aggregate->setLastDownloadValidCountToOthers(stored);
            aggregate->downloadAddResult = stored;
            aggregate->setLastAddDateToOthers(valid.secondsSince1970);
        } else {
            aggregate->downloadAddResult = 0;
        }
        if (received >= 1) aggregate->setLastdateToOthers(latest.secondsSince1970);
        if (received >= 1 || stored >= 1) {
            const bool saved = news_->synAggregateToDB(aggregate);
            if (stored > 0 && !saved) news_->queryInnerNewsNextMoreCount();
        }
    }
    if (run->latestUpdatedDate)
        DUZCenter::shared().engineConfigCache()->setObject(pf::Value(run->latestUpdatedDate->secondsSince1970),
                                                           kQXAppSiteNewsLatestUpdatedDateKey);
    pf::NotificationCenter::defaultCenter().post(kQXENewsAllItemsDidChangedNotification, nullptr,
                                                 pf::Dictionary{{"new_count", pf::Value(stored)}});
    run->loadDoLocked = 2;
    run->loadingState = 2;
    {
        std::lock_guard lock(newsLock_);
        if (autoDownloadNewsHandleItem_ == run) autoDownloadNewsHandleItem_.reset();
    }
    docUpdateNeedUpNews_ = false;
    if (aggregate) {
        aggregate->setInDownloadQueueCount(aggregate->inDownloadQueueCount() - 1);
        aggregate->setDownloadState(6);
    }
    if (completion) completion(stored);
    pf::NotificationCenter::defaultCenter().post(kQXENewsLoadStateDidChangedNotification, nullptr,
                                                 pf::Dictionary{{"state", pf::Value(false)}});
    _asynLoadEnd();
}

// ---- the run, its state and the load's start and end

QXDownloadQueueHandlePtr QXAppSiteMg::autoDownloadNewsHandleItem() {
    std::lock_guard lock(newsLock_);
    if (!autoDownloadNewsHandleItem_) {
        auto run = QXDownloadQueueHandle::InnerNewsDownloadNewsHandleItem();
        installInnerNewsBlocks(run);
        run->latestUpdatedDate = innerNewsLatestUpdatedDate();
        autoDownloadNewsHandleItem_ = run;
    }
    return autoDownloadNewsHandleItem_;
}

bool QXAppSiteMg::isLoadingNewsCategory() {
    QXDownloadQueueHandlePtr run;
    {
        std::lock_guard lock(newsLock_);
        run = autoDownloadNewsHandleItem_;
    }
    // A run that does not exist yet is not loading; making one to ask is not needed.
    return run && run->loadingState.load() == 1;
}

void QXAppSiteMg::cancelLoadAllNewsCategory() {
    QXDownloadQueueHandlePtr run;
    {
        std::lock_guard lock(newsLock_);
        run = autoDownloadNewsHandleItem_;
    }
    if (run) run->cancel();
}

std::optional<pf::Date> QXAppSiteMg::innerNewsLatestUpdatedDate() const {
    pf::Value v = DUZCenter::shared().engineConfigCache()->objectForKey(kQXAppSiteNewsLatestUpdatedDateKey);
    if (!v.isNumber()) return std::nullopt;
    return pf::Date{v.doubleValue()};
}

void QXAppSiteMg::forceInnerAppNewsUpdate() {
    docUpdateNeedUpNews_ = true;
    // A running run stops at its next check and its end clears the flag; the
    // follow-up of that load then asks again.
    if (isLoadingNewsCategory()) return;
    private_dellocAppNews();
    private_initAppNews();
    docUpdateNeedUpNews_ = false;
    loadAllNewsCategory(true);
}

void QXAppSiteMg::_loadStart() {
    pf::NotificationCenter::defaultCenter().post(kQXENewsLoadStateDidChangedNotification, nullptr,
                                                 pf::Dictionary{{"state", pf::Value(true)}});
}

void QXAppSiteMg::_asynLoadEnd() {
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    QXDispatch::ASYN_Background([weakSelf] {
        if (auto self = weakSelf.lock()) self->_loadEnd();
    });
}

void QXAppSiteMg::_loadEnd() {
    struct Count {
        std::atomic<std::int64_t>& ends;
        ~Count() { ++ends; }
    } count{loadEnds_};
    private_dellocAppNews();
    if (!_isSubscribeAppRss()) return;
    // The next automatic update: armed for later, not fired now (the other
    // triggers still ask at once).
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    auto timer = pf::Timer::create(kQXInAppNewsUpdateInterval, false, [weakSelf](pf::Timer&) {
        if (auto self = weakSelf.lock()) self->loadAllNewsCategory(false);
    });
    std::shared_ptr<pf::Timer> old;
    {
        std::lock_guard lock(newsLock_);
        old = std::exchange(autoDownloadTimer_, timer);
    }
    if (old) old->invalidate();
    timer->scheduleInMainRunLoop();
}

bool QXAppSiteMg::autoDownloadTimerArmed() const {
    std::lock_guard lock(newsLock_);
    return autoDownloadTimer_ && autoDownloadTimer_->isValid();
}

}  // namespace lunvex
