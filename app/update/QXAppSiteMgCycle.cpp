// The walk of a run: its categories one after another and, inside each, its
// sources; per source the decision whether it is fetched now.
#include <algorithm>

#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/rules/DUZRequest.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXHostGate.h"
#include "app/update/QXUpdateEnvironment.h"
#include "corvik/QXDispatch.h"

namespace lunvex {
namespace {

// The category cursors whose item walk runs on this thread right now, each
// with whether a source ended at once and asked for the walk to go on.
struct WalkFrame {
    const QXEDownloadCategoryHandle* cursor;
    bool again;
};
thread_local std::vector<WalkFrame> t_walking;

pf::Date now() { return pf::Date{qxUpdateNow()}; }

}  // namespace

bool QXAppSiteMg::categoryCancelTest(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& c,
                                     const QXCycleCallbacksPtr& cb) {
    bool cancelled = run->isCancelled() || (c && c->isCancelled()) || (cb->withCancel && cb->withCancel(run));
    if (cancelled) {
        if (!run->isCancelled()) run->cancel();
        if (c && !c->isCancelled()) c->cancel();
    }
    return cancelled;
}

bool QXAppSiteMg::itemCancelTest(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                                 const QXCycleCallbacksPtr& cb) {
    if (h->isCancelled()) return true;
    if (categoryCancelTest(run, h->categoryHandle.lock(), cb)) {
        h->cancel();
        return true;
    }
    return false;
}

void QXAppSiteMg::allEnd(const QXDownloadQueueHandlePtr& run, const QXCycleCallbacksPtr& cb) {
    // With requests issued ahead the walk passes its last category before the
    // last totals are added, so the run is dated again when it ends.
    auto info = run->catesLoadInfo();
    if (info->countValue() > 0) run->latestUpdatedDate = now();
    if (info->outCountValue() > 0) run->latestValidUpdatedDate = now();
    if (cb->withAllEnd) cb->withAllEnd(run);
    else _autoEndDQHandle(run, nullptr);
}

void QXAppSiteMg::_downloadAllCategory(const QXDownloadQueueHandlePtr& run, const QXCycleCallbacksPtr& cb) {
    if (run->category() && run->categoryCount() > 0) {
        for (;;) {
            auto category = run->category();
            if (!category) break;
            if (!category->isDeletedFromDB() && !run->isCancelled()) {
                auto c = QXEDownloadCategoryHandle::make(category, run->index());
                c->handle = run;
                c->loading = true;
                run->updateCurrentCategoryHandleIndex(0);
                run->addHandle(c);
                run->catesLoadInfo()->addDownloadCateInfo(c->downloadCategoryInfo);
                c->first = true;
                c->downloadCategoryInfo->startLoadDate = now();
                if (cb->withCategoryStart) cb->withCategoryStart(run, c);
                _downloadCategoryAllItem(run, c, cb);
                return;
            }
            for (const auto& record : category->items())
                if (auto item = std::dynamic_pointer_cast<QXEItem>(record)) QXEReleaseQueuedItem(*item);
            if (!run->haveNextCategory()) {
                run->nextCategory();
                break;
            }
            run->nextCategory();
        }
        if (cb->withAllFinished) cb->withAllFinished(run);
    } else if (run->categoryCount() > 0) {
        auto info = run->catesLoadInfo();
        if (info->countValue() > 0) run->latestUpdatedDate = now();
        if (info->outCountValue() > 0) run->latestValidUpdatedDate = now();
        if (cb->withAllFinished) cb->withAllFinished(run);
    }
    if (run->isHandleFinished()) allEnd(run, cb);
}

void QXAppSiteMg::categoryFinished(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& c,
                                   const QXCycleCallbacksPtr& cb) {
    // The category's totals are added when it ends: with requests issued
    // ahead, its sources may still be answering here.
    c->downloadCategoryInfo->finishedLoadDate = now();
    if (cb->withCategoryFinished) cb->withCategoryFinished(run, c);
    run->nextCategory();
    _downloadAllCategory(run, cb);
}

void QXAppSiteMg::categoryEnd(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& c,
                              const QXEDownloadItemHandlePtr& h, const QXCycleCallbacksPtr& cb) {
    if (c->ended.exchange(true)) return;
    const auto count = c->downloadCategoryInfo->countValue();
    const auto out = c->downloadCategoryInfo->outCountValue();
    run->catesLoadInfo()->addCounts(count > 0 ? count : 0, out > 0 ? out : 0, count > 0 ? 1 : 0, out > 0 ? 1 : 0,
                                    c->isCancelled() ? 0 : 1);
    if (c->downloadCategoryInfo->countValue() > 0 && run->db->updateCateInfo)
        run->db->updateCateInfo(c->downloadCategoryInfo, nullptr);
    c->downloadCategoryInfo->endLoadDate = now();
    c->loading = false;
    if (cb->withCategoryEnd) cb->withCategoryEnd(run, c, h);
    if (c->isHandleFinished()) {
        run->removeHandle(c);
        if (run->isHandleFinished()) allEnd(run, cb);
    }
}

void QXAppSiteMg::itemFinished(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                               const QXCycleCallbacksPtr& cb) {
    auto c = h->categoryHandle.lock();
    if (!c) return;
    const auto& info = h->downloadItemInfo;
    if (info->lasturl) c->downloadCategoryInfo->addURL(c->downloadCategoryInfo->urls, *info->lasturl);
    else if (h->downloadTopic && h->downloadTopic->request() && h->downloadTopic->request()->finalURL())
        c->downloadCategoryInfo->addURL(c->downloadCategoryInfo->unAllocUrls, *h->downloadTopic->request()->finalURL());
    if (info->count > 0) c->downloadCategoryInfo->addCount(info->count);
    if (cb->withCategoryItemFinished) cb->withCategoryItemFinished(run, h);
    if (h->issued) {
        // Requests issued ahead already moved the walk on, unless it waited for a free slot.
        --run->inFlight;
        if (!run->walkPaused.exchange(false)) return;
    }
    c->nextItem();
    _downloadCategoryAllItem(run, c, cb);
}

void QXAppSiteMg::itemEnd(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                          const QXCycleCallbacksPtr& cb) {
    auto c = h->categoryHandle.lock();
    const auto& info = h->downloadItemInfo;
    if (c && info->outCount > 0) {
        c->downloadCategoryInfo->addOutCount(info->outCount);
        if (info->lasturl) c->downloadCategoryInfo->addURL(c->downloadCategoryInfo->outUrls, *info->lasturl);
    }
    if (info && run->db->updateCateInfo) run->db->updateCateInfo(nullptr, info);
    const bool before = c && c->isHandleFinished();
    h->finished();
    const bool after = c && c->isHandleFinished();
    if (cb->withCategoryItemEnd) cb->withCategoryItemEnd(run, h);
    if (c && !before && after) categoryEnd(run, c, h, cb);
}

void QXAppSiteMg::_downloadCategoryAllItem(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& c,
                                           const QXCycleCallbacksPtr& cb) {
    // Sources that end at once come back here through their callbacks; keep
    // the call depth flat by looping instead.
    for (auto& frame : t_walking)
        if (frame.cursor == c.get()) {
            frame.again = true;
            return;
        }
    t_walking.push_back({c.get(), false});
    const std::size_t slot = t_walking.size() - 1;
    do {
        t_walking[slot].again = false;
        auto item = c->item();
        if (!item || !c->downloadCategory || c->itemCount() == 0) {
            categoryFinished(run, c, cb);
            if (c->isHandleFinished()) categoryEnd(run, c, nullptr, cb);
            break;
        }
        if (run->isCancelled() || c->isCancelled()) {
            c->autoCancelInQueueItemToEnd(true);
            run->updateCurrentCategoryHandleIndex(c->index());
            c->nextItem();
            categoryFinished(run, c, cb);
            if (c->isHandleFinished()) categoryEnd(run, c, nullptr, cb);
            break;
        }
        c->first = false;
        auto h = QXEDownloadItemHandle::make(item, c->index(), c, run->isBackgroundTask());
        h->db = run->db;
        run->updateCurrentCategoryHandleIndex(c->index());
        std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
        h->begin([weakSelf, run, c, cb](QXEDownloadItemHandle& handle, bool loading, bool success) {
            auto self = weakSelf.lock();
            if (!self) return;
            auto hp = handle.shared_from_this();
            if (!loading && success && handle.downloadTopic && !handle.isCancelled()) {
                self->_downloadCurrentCommonItem(run, c, hp, cb);
                return;
            }
            handle.finished();
            // A patch check may answer on its own thread; the walk goes on on the run's queue.
            corvik::QXDispatch::ASYN(run->walkQueue, [weakSelf, run, c, cb] {
                auto again = weakSelf.lock();
                if (!again) return;
                c->nextItem();
                again->_downloadCategoryAllItem(run, c, cb);
            });
        });
    } while (t_walking[slot].again);
    t_walking.pop_back();
}

bool QXAppSiteMg::_downloadCurrentCommonItem(const QXDownloadQueueHandlePtr& run,
                                             const QXEDownloadCategoryHandlePtr& c,
                                             const QXEDownloadItemHandlePtr& h, const QXCycleCallbacksPtr& cb) {
    auto endAtOnce = [&] {
        if (cb->withCategoryItemStart) cb->withCategoryItemStart(run, h);
        itemFinished(run, h, cb);
        itemEnd(run, h, cb);
        return false;
    };
    auto item = h->downloadItem;
    if (!item) return endAtOnce();
    const bool inApp = item->isInnerNews() || item->isAppParserFeed();
    if (item->defaultConfig() == 1 && item->defaultConfigType() == 20) return endAtOnce();
    if (inApp && !site_) return endAtOnce();
    if (h->downloadTopic && !h->downloadTopic->site()) h->downloadTopic->updateSite(site_);
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    std::weak_ptr<QXDownloadQueueHandle> weakRun = run;
    std::weak_ptr<QXEDownloadCategoryHandle> weakC = c;
    std::weak_ptr<QXEDownloadItemHandle> weakH = h;
    corvik::QXDispatch::ASYN(run->walkQueue, [weakSelf, weakRun, weakC, weakH, cb] {
        auto self = weakSelf.lock();
        auto r = weakRun.lock();
        auto cc = weakC.lock();
        auto hh = weakH.lock();
        if (self && r && cc && hh) self->_downloadCurrentItem(r, cc, hh, cb);
    });
    return true;
}

void QXAppSiteMg::endUnfetched(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                               const QXCycleCallbacksPtr& cb) {
    if (auto s = h->downloadItem) {
        if (s->inDownloadQueueCount() < 2) {
            s->setDownloadState(5);
            s->setDownloadAddResult(std::nullopt);
            s->decrementInDownloadQueueCount();
            s->setDownloadState(6);
        } else {
            s->decrementInDownloadQueueCount();
        }
    }
    h->downloadItemInfo->endLoadDate = now();
    if (cb->withCategoryItemStart) cb->withCategoryItemStart(run, h);
    itemFinished(run, h, cb);
    itemEnd(run, h, cb);
}

void QXAppSiteMg::_downloadCurrentItem(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& c,
                                       const QXEDownloadItemHandlePtr& h, const QXCycleCallbacksPtr& cb) {
    auto s = h->downloadItem;
    auto o = h->downloadTopic;
    if (s && cb->itemCancel && cb->itemCancel(s)) return endUnfetched(run, h, cb);
    if (h->isCancelled() || run->isCancelled() || c->isCancelled()) return endUnfetched(run, h, cb);
    if (!s || !o || !o->request() || !o->site()) return endUnfetched(run, h, cb);
    auto request = o->request();
    if (s->del && *s->del != 0) {
        if (!(run->db->downloadItemDelFlagIgnore && run->db->downloadItemDelFlagIgnore(s)))
            return endUnfetched(run, h, cb);
    }
    const bool noNetwork = qxUpdateNetChecked() && !qxUpdateHaveNet();
    if (noNetwork && (run->isUserInfoBackgroundLoop() || run->isUserInfoGroup())) return endUnfetched(run, h, cb);
    bool tooSoon = false;
    if (s->isInnerNews() && !run->force && s->lastdate && request->interval >= 2)
        tooSoon = qxUpdateNow() - *s->lastdate - static_cast<double>(request->interval) < 0;
    if (!tooSoon) {
        const bool cellularAllowed = request->allowsCellularAccess && s->allowsCellularAccess();
        if (!cellularAllowed && !qxUpdateHaveWiFi() && qxUpdateIsCellular()) return endUnfetched(run, h, cb);
    }
    if (run->isCancelled()) return endUnfetched(run, h, cb);
    if (itemCancelTest(run, h, cb) || tooSoon) return endUnfetched(run, h, cb);
    const auto state = s->downloadState();
    if (state == 2 || state == 3 || state == 4) return endUnfetched(run, h, cb);
    if (state == 6 && !s->shouldDownload(0)) return endUnfetched(run, h, cb);
    if (s->reloadingPatch) return endUnfetched(run, h, cb);
    // A host that asked for a pause is left alone until then; not an error of the feed.
    if (auto address = request->url(); address && QXHostGate::shared().pausedForURL(*address))
        return endUnfetched(run, h, cb);

    auto& info = *h->downloadItemInfo;
    if (s->name) info.name = s->name;
    else if (c->downloadCategory && c->downloadCategory->name) info.name = c->downloadCategory->name;
    if (request->name) info.r_name = request->name;
    else if (o->title()) info.r_name = o->title();
    info.cateid = s->cateid;
    if (auto current = run->category()) info.cateval = current->cateval;
    info.r_url = request->url();
    if (s->conf) info.conf = s->conf;
    h->contentType = s->content_type ? *s->content_type : request->content_type;
    info.startLoadDate = now();
    s->setDownloadAddResult(std::nullopt);
    s->setDownloadState(2);
    if (run->isUserInfoBackground() &&
        (s->downloadConnectTimeout() > 0 || s->downloadConnectInvalid() > 0 || s->downloadRCodeInvalid() > 0))
        request->timeout = 15.0f;
    else if (run->isUserInfoSubscribe())
        request->timeout = 45.0f;
    if (!h->userInfo) h->userInfo.emplace();
    if (!s->rid) {
        h->userInfo->set("ITEM_SUBSCRIBE", pf::Value(1));
        h->userInfo->set("ITEM_SHOULD_UPDATE", pf::Value(1));
        if (request->interval >= 60) s->ttl = request->interval / 60;
    }
    if (cb->withCategoryItemStart) cb->withCategoryItemStart(run, h);
    h->fillExist = run->modelshouldFillExist();
    h->subType = request->subType;
    h->netUpAtIssue = qxUpdateHaveNet() || !qxUpdateNetChecked();
    issueRequest(run, c, h, cb);
    h->issued = true;
    // Fetch ahead: the next source is decided while this one downloads.
    if (++run->inFlight < run->maxInFlight) {
        c->nextItem();
        _downloadCategoryAllItem(run, c, cb);
    } else {
        run->walkPaused = true;
    }
}

}  // namespace lunvex
