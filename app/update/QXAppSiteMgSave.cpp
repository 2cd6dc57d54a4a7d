// The save step of a fetched source and the feed run's hooks onto the news
// database.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXUpdateEnvironment.h"

namespace lunvex {
namespace {

void refreshOthers(QXEItem& s, pf::Dictionary& pending) {
    if (!pending.contains("others")) return;
    if (auto json = s.othersJSONString()) pending.set("others", pf::Value(*json));
    else pending.remove("others");
}

}  // namespace

void QXAppSiteMg::installFeedBlocks(const QXDownloadQueueHandlePtr& run) {
    std::weak_ptr<QXNewsManager> weakNews = news_;
    auto& db = *run->db;
    db.saveDownloadDiscoveryTopic = [weakNews](const QXEItemPtr& s, const std::shared_ptr<QXEObject>&,
                                               const QXEItemChannelPtr& channel) {
        auto news = weakNews.lock();
        if (!news || !channel || !s->rid) return;
        if (!channel->rid()) channel->setRid(s->rid);
        news->synChannelToDB(*channel);
    };
    db.updateDownloadSourceItem = [weakNews](const QXEItemPtr& s, const pf::Dictionary& changes) {
        auto news = weakNews.lock();
        if (!news || !s->rid) return false;
        return news->synItem(*s, changes);
    };
    db.saveDownloadItems = [weakNews](const QXEItemPtr& s, const QXEModels& items, std::uint64_t location,
                                      std::uint64_t length, bool fill) {
        QXESaveResult result;
        auto news = weakNews.lock();
        if (!news || !s->rid || !news->validItemForId(s->rid)) return result;
        QXSaveSource source;
        source.rid = s->rid;
        source.isPVExpirableContentUrl = s->isPVExpirableContentUrl();
        source.isCheckUpdateContentItem = s->isCheckUpdateContentItem();
        source.isSubscribed = s->isSubscribed();
        source.isInnerNews = s->isInnerNews();
        QXSaveCounters counters;
        result.result = news->addRssNews(items, source, QXSaveRange{location, length}, fill, &counters);
        result.save = static_cast<std::int64_t>(counters.save);
        result.success = static_cast<std::int64_t>(counters.success);
        result.failure = static_cast<std::int64_t>(counters.failed);
        result.exist = static_cast<std::int64_t>(counters.exist);
        return result;
    };
}

void QXAppSiteMg::installInnerNewsBlocks(const QXDownloadQueueHandlePtr& run) {
    installFeedBlocks(run);
    std::weak_ptr<QXNewsManager> weakNews = news_;
    auto& db = *run->db;
    // In-app news articles go through the site-rule save into "manews".
    db.saveDownloadItems = [weakNews](const QXEItemPtr& s, const QXEModels& items, std::uint64_t location,
                                      std::uint64_t length, bool) {
        QXESaveResult result;
        auto news = weakNews.lock();
        if (!news || !s->rid) return result;
        QXSaveSource source;
        source.rid = s->rid;
        source.isSubscribed = s->isSubscribed();
        source.isInnerNews = s->isInnerNews();
        auto stored = news->addNews(items, &source, QXSaveRange{location, length}, nullptr, nullptr,
                                    std::string("manews"));
        if (stored) result.result = std::move(*stored);
        result.save = static_cast<std::int64_t>(result.result.size());
        result.success = result.save;
        return result;
    };
    db.updateCateInfo = [weakNews](const QXEDownloadCateInfoPtr& category, const QXEDownloadItemInfoPtr& item) {
        auto news = weakNews.lock();
        if (!news) return;
        if (category) news->addCategoryLoadInfo(category);
        if (item) news->addCategoryRequestLoadInfo(item);
    };
}

void QXAppSiteMg::saveStep(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                           std::pair<std::uint64_t, std::uint64_t> range, std::optional<pf::Dictionary> pending,
                           double t, bool fillExist, const QXCycleCallbacksPtr& cb) {
    auto s = h->downloadItem;
    auto& info = *h->downloadItemInfo;
    s->setDownloadState(4);
    auto restoreLastdate = [&] {
        if (pending) pending->remove("lastdate");
        OptReal previous;
        if (h->userInfo) {
            const pf::Value& v = h->userInfo->get("channellastdate");
            if (v.isNumber()) previous = v.doubleValue();
            h->userInfo->remove("channellastdate");
        }
        s->setLastdate(previous);
    };
    QXEModels added;
    if (!run->db->saveDownloadItems) {
        restoreLastdate();
    } else {
        bool fill = fillExist;
        if (auto c = h->categoryHandle.lock(); c && c->handle.lock()) fill = run->modelshouldFillExist();
        QXESaveResult saved =
            run->db->saveDownloadItems(s, info.results.value_or(QXEModels{}), range.first, range.second, fill);
        added = saved.result;
        if (saved.failure >= 1 && saved.save >= 1 && saved.success == 0) {
            restoreLastdate();
            info.saveSuccess = false;
        } else {
            info.saveSuccess = true;
            // Validators are kept only with a save that worked, so a failed
            // save fetches the whole document again next time.
            if (h->response && s->setValidators(h->response->header("ETag"), h->response->header("Last-Modified"))) {
                if (!pending) pending.emplace();
                pending->set("others", pf::Value());
            }
        }
        info.saveCount = saved.save;
        info.outExistCount = saved.exist;
        info.outCount = static_cast<std::int64_t>(added.size());
    }
    auto apply = [&] {
        if (!pending) return;
        refreshOthers(*s, *pending);
        if (run->db->updateDownloadSourceItem && run->db->updateDownloadSourceItem(s, *pending)) {
            if (h->userInfo) h->userInfo->remove("item_update_info");
            pending.reset();
        }
    };
    if (added.empty()) {
        apply();
    } else {
        const auto n = static_cast<std::int64_t>(added.size());
        info.addResults = added;
        const std::int64_t total = s->totalAddedResult.value_or(0);
        OptText title;
        OptInt firstId;
        QXEModelPtr lastOut;
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            auto shown = (*it)->showTitle();
            if (shown && !shown->empty()) {
                title = shown;
                if ((*it)->cacheDBObject()) firstId = (*it)->cacheDBObject()->dbNid();
                lastOut = *it;
                break;
            }
        }
        OptInt lastId = added.back()->cacheDBObject() ? added.back()->cacheDBObject()->dbNid() : std::nullopt;
        if (!pending) pending.emplace();
        if (title) pending->set("lupdateTitle", pf::Value(*title));
        else pending->remove("lupdateTitle");
        if (firstId) pending->set("lupdateFirstId", pf::Value(*firstId));
        else pending->remove("lupdateFirstId");
        if (lastId) pending->set("lupdateLastId", pf::Value(*lastId));
        pending->set("totalAddedResult", pf::Value(n + total));
        pending->set("lasetaddresult", pf::Value(n));
        pending->set("flastAddDate", pf::Value(t));
        apply();
        s->lasetAddResult = n;
        s->totalAddedResult = n + total;
        s->setLupdateTitle(title);
        s->lupdateFirstId = firstId;
        s->lupdateLastId = lastId;
        s->setFlastAddDate(t);
        if (!h->userInfo) h->userInfo.emplace();
        h->userInfo->set("lupdateTitle", title ? pf::Value(*title) : pf::Value());
        h->userInfo->set("lupdateFirstId", firstId ? pf::Value(*firstId) : pf::Value());
        h->userInfo->set("lupdateLastId", lastId ? pf::Value(*lastId) : pf::Value());
        if (lastOut) run->upLastOutModel(lastOut);
    }
    s->setDownloadAddResult(static_cast<std::int64_t>(added.size()));
    if (run->db->downloadAddedItems)
        run->db->downloadAddedItems(s, info.results.value_or(QXEModels{}), info.addResults.value_or(QXEModels{}),
                                    info.exportInformation());
    s->decrementInDownloadQueueCount();
    s->setDownloadState(6);
    itemEnd(run, h, cb);
    info.addResults.reset();
    info.results.reset();
    info.resultChannel.reset();
    s->cleanQXEObject();
    orignalContentDownloadHandle(s, added);
}

}  // namespace lunvex
