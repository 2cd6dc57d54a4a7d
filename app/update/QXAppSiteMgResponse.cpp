// What happens to a fetched source: the six blocks of its download, the
// channel and article steps, and the completion that records the response
// and either finishes the source or hands its articles to the save step.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/DUZRequest.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEObjectDownload.h"
#include "app/update/QXUpdateEnvironment.h"
#include "corvik/QXDispatch.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace qx_app_site_mg_response_detail {

// The channel a plug-in's news topic describes.
QXEItemChannelPtr channelFromTopic(const QXEDownloadItemHandle& h, QXEObject& g) {
    auto n = std::make_shared<QXEItemChannel>();
    if (const auto& s = h.downloadItem) {
        n->setRid(s->rid);
        n->setCateid(s->cateid);
        n->setGid(s->gid);
    }
    n->setTitle(g.title());
    n->setSubtitle(g.subtitle());
    if (const auto& sub = g.subtype()) {
        const std::string text = yw::trim(*sub);
        if (!text.empty()) {
            const std::int64_t ttl = rules::ruleInteger(text);
            if (ttl >= 1 && ttl - 1 <= 1313998) n->setTtl(ttl);
        }
    }
    OptText url = h.downloadItemInfo->r_url;
    if (!url) url = g.fromurl();
    if (!url && g.request()) url = g.request()->url();
    n->setUrl(url);
    n->setGuid(g.oid() ? g.oid() : url);
    OptText link = g.orignalurl();
    if (!link) {
        const pf::Value& v = g.others().get("htmllink");
        if (v.isString()) link = v.asString();
    }
    n->setLink(link);
    n->setPubdate(g.pdate());
    n->setUpdatedate(g.udate());
    n->setDesc(g.desc());
    n->setIcon(g.icon());
    n->setOtherinfo(g.jsonOthersString());
    return n;
}

}  // namespace qx_app_site_mg_response_detail

namespace {

std::optional<pf::Dictionary> pendingUpdateOf(const QXEDownloadItemHandle& h) {
    if (!h.userInfo) return std::nullopt;
    const pf::Value& v = h.userInfo->get("item_update_info");
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

void copyOthers(pf::Dictionary& pending, const std::optional<pf::Dictionary>& changes) {
    if (changes && changes->contains("others")) pending.set("others", changes->get("others"));
}

void restoreChannelLastdate(QXEItem& s, QXEDownloadItemHandle& h) {
    OptReal previous;
    if (h.userInfo) {
        const pf::Value& v = h.userInfo->get("channellastdate");
        if (v.isNumber()) previous = v.doubleValue();
        h.userInfo->remove("channellastdate");
    }
    s.setLastdate(previous);
}

void clearLists(QXEDownloadItemHandle& h) {
    h.downloadItemInfo->addResults.reset();
    h.downloadItemInfo->results.reset();
    h.downloadItemInfo->resultChannel.reset();
    if (h.downloadItem) h.downloadItem->cleanQXEObject();
}

}  // namespace

bool QXAppSiteMg::stopTest(const std::weak_ptr<QXDownloadQueueHandle>& weakRun,
                           const std::weak_ptr<QXEDownloadItemHandle>& weakItem) {
    auto run = weakRun.lock();
    auto h = weakItem.lock();
    if (!run || !h) return true;
    auto c = h->categoryHandle.lock();
    return h->isCancelled() || run->isCancelled() || (c && c->isCancelled());
}

void QXAppSiteMg::issueRequest(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr&,
                               const QXEDownloadItemHandlePtr& h, const QXCycleCallbacksPtr& cb) {
    auto s = h->downloadItem;
    QXEObjectDownloadOptions options;
    // Cache validators only for stored feeds whose last save kept them; a
    // preview or a forced load always takes the whole document.
    if (s->rid && !run->forceload()) {
        if (auto etag = s->validatorETag()) options.headers.emplace_back("If-None-Match", *etag);
        if (auto modified = s->validatorLastModified()) options.headers.emplace_back("If-Modified-Since", *modified);
        h->sentValidators = !options.headers.empty();
    }
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    std::weak_ptr<QXDownloadQueueHandle> weakRun = run;
    std::weak_ptr<QXEDownloadItemHandle> weakH = h;
    QXEObjectDownloadBlocks blocks;
    blocks.dataFinished = [weakH](const QXEObjectPtr&, const QXEDownloadBasePtr& base, const pf::Data&,
                                  const QXWebURL&) {
        auto hh = weakH.lock();
        if (!hh) return;
        hh->downloadItemInfo->endLoadDate = pf::Date{qxUpdateNow()};
        hh->downloadItemInfo->lasturl = base && base->request ? base->request->finalURL() : std::nullopt;
        if (hh->downloadItem) hh->downloadItem->setDownloadState(3);
    };
    blocks.outGroupAdd = [weakSelf, weakRun, weakH](const QXEObjectPtr&, const QXEObjectPtr& group,
                                                    const pf::ObjectPtr& parsed) {
        auto self = weakSelf.lock();
        auto r = weakRun.lock();
        auto hh = weakH.lock();
        if (!self || !r || !hh) return true;
        if (auto channel = std::dynamic_pointer_cast<QXEItemChannel>(parsed)) return self->channelStep(r, hh, channel);
        if (auto model = std::dynamic_pointer_cast<QXEModel>(parsed)) return self->articleStep(r, hh, model);
        // A plug-in's own objects: its news channel and its articles.
        if (std::dynamic_pointer_cast<QXENewsTopic>(group))
            return self->channelStep(r, hh, qx_app_site_mg_response_detail::channelFromTopic(*hh, *group));
        if (std::dynamic_pointer_cast<QXESubscribeTopic>(group) || std::dynamic_pointer_cast<QXEUserSubscribeTopic>(group))
            return self->stopTest(r, hh);
        if (std::dynamic_pointer_cast<QXENewsItem>(group) && group->valid())
            if (auto model = group->outNewsItemModel()) return self->articleStep(r, hh, model);
        return self->stopTest(r, hh);
    };
    blocks.group = [weakSelf, weakRun, weakH] {
        auto self = weakSelf.lock();
        return !self || self->stopTest(weakRun, weakH);
    };
    blocks.outCall = blocks.group;
    blocks.cancel = [weakSelf, weakRun, weakH, cb] {
        auto self = weakSelf.lock();
        if (!self || self->stopTest(weakRun, weakH)) return true;
        auto r = weakRun.lock();
        auto hh = weakH.lock();
        return !r || !hh || self->itemCancelTest(r, hh, cb);
    };
    blocks.completion = [weakSelf, weakRun, weakH, cb](const QXEObjectPtr&, const QXEDownloadBasePtr& base,
                                                       const std::shared_ptr<QXWebURL>& response, bool,
                                                       bool superseded, bool stopped) {
        if (base) base->clearResultQueue();
        auto self = weakSelf.lock();
        auto hh = weakH.lock();
        if (!self || !hh) return;
        self->completion(weakRun.lock(), hh, response ? response : std::make_shared<QXWebURL>(), superseded, stopped,
                         cb);
    };
    downloadRequestHandle(h->downloadTopic, run->walkQueue, std::move(blocks), std::move(options));
}

bool QXAppSiteMg::channelStep(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                              const QXEItemChannelPtr& n) {
    auto s = h->downloadItem;
    n->setRid(s->rid);
    n->setCateid(s->cateid);
    n->setGid(s->gid);
    h->downloadItemInfo->resultChannel = n;
    if (!h->userInfo) h->userInfo.emplace();
    bool shouldUpdate = h->userInfo->get("ITEM_SHOULD_UPDATE").integerValue() == 1;
    const bool valid = n->valid();
    h->userInfo->set("channelValid", pf::Value(valid));
    const bool feedConfig = s->conftype && (*s->conftype == 10 || *s->conftype == 11);
    if (!valid && feedConfig && !n->rid() && !shouldUpdate) {
        h->updateCancelled();
        return stopTest(run, h);
    }
    bool changed = true;
    if (!run->forceload() && feedConfig && s->totalAddedResult && *s->totalAddedResult != 0)
        changed = s->contentChangedFromChannel(*n);
    std::optional<pf::Dictionary> update = s->updateInfoFromChannel(*n);
    if (update && update->empty()) update.reset();
    if (!changed) {
        if (valid) {
            if (!update) update.emplace();
            if (s->lastdate) h->userInfo->set("channellastdate", pf::Value(*s->lastdate));
            const double now = qxUpdateNow();
            s->setLastdate(now);
            update->set("lastdate", pf::Value(now));
        }
        h->updateCancelled();
        h->downloadItemInfo->resulstIgnore = true;
        shouldUpdate = true;
    }
    if (run->db->downloadDiscoveryTopic && run->db->downloadDiscoveryTopic(s, h->downloadTopic, n)) {
        h->updateCancelled();
    } else if (run->db->saveDownloadDiscoveryTopic) {
        run->db->saveDownloadDiscoveryTopic(s, h->downloadTopic, n);
    }
    if (update && !update->empty()) {
        if (shouldUpdate && run->db->updateDownloadSourceItem) {
            if (!run->db->updateDownloadSourceItem(s, *update)) h->userInfo->set("item_update_info", pf::Value(*update));
        } else if (!shouldUpdate) {
            h->userInfo->set("item_update_info", pf::Value(*update));
        }
    }
    return stopTest(run, h);
}

bool QXAppSiteMg::articleStep(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                              const QXEModelPtr& m) {
    auto s = h->downloadItem;
    auto d = m->cacheDBObject();
    if (!m->canDBCache() || !m->webURL() || !d) return stopTest(run, h);
    m->setModelSourceType(0);
    d->setModeItemType(s->isDynRecommend() ? 3 : 1);
    h->downloadItemInfo->count += 1;
    if (s->isPVExpirableContentUrl() && (!d->dbPermaLink() || *d->dbPermaLink() == 1)) {
        d->dbOthers().remove("isPermaLink");
        d->setDbPermaLink(-1);
    }
    d->setDbUUID(d->makeUUID());
    if (run->db->downloadDiscoveryItem && run->db->downloadDiscoveryItem(s, m)) {
        h->updateCancelled();
        return stopTest(run, h);
    }
    d->setDbIfid(s->rid);
    d->setDbIfgid(s->gid);
    d->setDbIfcateid(s->cateid);
    d->setContentType(static_cast<std::uint64_t>(h->contentType));
    d->setDbDownloadDate(h->downloadItemInfo->endLoadDate);
    if (d->dbIfcateid() && (!d->dbType() || *d->dbType() != *d->dbIfcateid())) d->setDbType(*d->dbIfcateid());
    auto& results = h->downloadItemInfo->results;
    if (!results) results.emplace();
    if (std::find(results->begin(), results->end(), m) == results->end()) results->insert(results->begin(), m);
    return stopTest(run, h);
}

void QXAppSiteMg::completion(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& h,
                             const std::shared_ptr<QXWebURL>& w, bool superseded, bool stopped,
                             const QXCycleCallbacksPtr& cb) {
    auto s = h->downloadItem;
    auto c = h->categoryHandle.lock();
    auto& info = *h->downloadItemInfo;
    h->response = w;
    if (!info.endLoadDate) info.endLoadDate = pf::Date{qxUpdateNow()};
    const double t = info.endLoadDate->secondsSince1970;

    if (w->hostPaused && run) {
        // The host asked for a pause before this request left: not an error of the feed.
        endUnfetched(run, h, cb);
        clearLists(*h);
        return;
    }
    bool cancelled = superseded || stopped || !run || (c && c->isCancelled()) || run->isCancelled() ||
                     itemCancelTest(run, h, cb);
    const std::int64_t status = w->responseStatusCode;
    if (status == 304 && !cancelled) {
        // Not modified since the validators we sent: the unchanged-channel road.
        if (!h->userInfo) h->userInfo.emplace();
        if (s->lastdate) h->userInfo->set("channellastdate", pf::Value(*s->lastdate));
        pf::Dictionary pending = pendingUpdateOf(*h).value_or(pf::Dictionary());
        s->setLastdate(t);
        pending.set("lastdate", pf::Value(t));
        h->userInfo->set("item_update_info", pf::Value(std::move(pending)));
        h->updateCancelled();
        info.resulstIgnore = true;
        cancelled = true;
    }
    const OptText mime = w->responseMimeType;
    const OptText iana = w->responseEncodingIANAName;
    const auto& headers = w->responseHeader;
    const auto n = static_cast<std::int64_t>(info.results ? info.results->size() : 0);
    const bool netUp = h->netUpAtIssue && (qxUpdateHaveNet() || !qxUpdateNetChecked());
    const std::optional<pf::Error> lastError = (!stopped && n == 0) ? w->error : std::nullopt;
    std::optional<pf::Dictionary> pending = pendingUpdateOf(*h);

    if (!run || cancelled) {
        if (info.resulstIgnore) {
            auto changes = s->updateDownloadOtherState(0, 0, 0, 0, lastError, status, mime, iana, headers, netUp);
            s->updateDownloadDateRepeat(1);
            if (!pending) pending.emplace();
            copyOthers(*pending, changes);
        }
        if (pending && !pending->empty() && run && run->db->updateDownloadSourceItem)
            run->db->updateDownloadSourceItem(s, *pending);
        if (cancelled) {
            h->updateCancelled();
            s->setDownloadState(5);
        }
        info.cancelled = true;
        s->decrementInDownloadQueueCount();
        s->setDownloadState(6);
        if (run) {
            itemFinished(run, h, cb);
            itemEnd(run, h, cb);
        }
        clearLists(*h);
        return;
    }
    if (!pending) pending.emplace();
    const bool codeOk = status >= 200 && status <= 399;
    info.responseCodeOk = codeOk;
    std::int64_t connect = -1, timeout = -1, rcode = -1, data = -1;
    const std::int64_t code = w->error ? w->error->code : 0;
    if (n >= 1) {
        connect = timeout = rcode = data = 0;
        s->setLastError(std::nullopt);
    } else if (codeOk) {
        connect = 0;
        rcode = 0;
        if (code == pf::URLErrorTimedOut) timeout = 1;
        else timeout = 0, data = 1;
    } else if (!netUp) {
    } else if (code == pf::URLErrorTimedOut) {
        timeout = 1;
    } else if (code == pf::URLErrorCannotConnectToHost) {
        connect = 1;
        if (status == 0) rcode = 1;
    } else if (w->error && !headers && !iana && !mime) {
        connect = 1;
    } else {
        data = 1;
    }
    auto changes = s->updateDownloadOtherState(connect, timeout, rcode, data, n >= 1 ? std::nullopt : lastError,
                                               status, mime, iana, headers, netUp);
    copyOthers(*pending, changes);

    if (!codeOk && n == 0) {
        if (changes && !changes->empty() && run->db->updateDownloadSourceItem &&
            run->db->updateDownloadSourceItem(s, *changes)) {
            if (h->userInfo) h->userInfo->remove("item_update_info");
            pending.reset();
        }
        info.responseDataValid = false;
        itemFinished(run, h, cb);
        if (run->db->parserDownloadModelItems)
            run->db->parserDownloadModelItems(s, info.resultChannel, info.results.value_or(QXEModels{}));
        s->setDownloadAddResult(-1);
        s->decrementInDownloadQueueCount();
        s->setDownloadState(6);
        itemEnd(run, h, cb);
        clearLists(*h);
        return;
    }
    info.responseDataValid = true;
    info.responseCodeOk = true;
    if (info.lasturl && info.lasturl != s->lasturl) {
        s->lasturl = info.lasturl;
        pending->set("lasturl", pf::Value(*info.lasturl));
    }
    s->setLastdate(t);
    s->lasetresult = n;
    pending->set("lastdate", pf::Value(t));
    pending->set("lasetresult", pf::Value(n));
    itemFinished(run, h, cb);
    if (run->db->parserDownloadModelItems)
        run->db->parserDownloadModelItems(s, info.resultChannel, info.results.value_or(QXEModels{}));
    if (n == 0) {
        pending->remove("lastdate");
        restoreChannelLastdate(*s, *h);
        if (run->db->updateDownloadSourceItem && run->db->updateDownloadSourceItem(s, *pending)) {
            if (h->userInfo) h->userInfo->remove("item_update_info");
            pending.reset();
        }
        s->setDownloadAddResult(-1);
        s->decrementInDownloadQueueCount();
        s->setDownloadState(6);
        itemEnd(run, h, cb);
        return;
    }
    if (!s->rid) {
        info.outCount = n;
        s->lasetAddResult = n;
        s->setDownloadAddResult(0);
        s->totalAddedResult = s->totalAddedResult.value_or(0) + n;
        if (!info.results->empty() && info.results->front()) {
            s->setLupdateTitle(info.results->front()->showTitle());
            s->lupdateFirstId = -1;
            s->lupdateLastId = -1;
        }
        s->setFlastAddDate(t);
        s->decrementInDownloadQueueCount();
        s->setDownloadState(6);
        itemEnd(run, h, cb);
        clearLists(*h);
        return;
    }
    auto queue = saveQueue_;
    if (h->backgroundTask) queue = run->downloadQueue ? run->downloadQueue : saveQueue_;
    std::pair<std::uint64_t, std::uint64_t> range{0, 99999999};
    if (auto request = h->downloadTopic ? h->downloadTopic->request() : nullptr; request) {
        range = request->result_v_range();
        if (!request->result_v_rangeString) range = {0, 99999999};
    }
    std::weak_ptr<QXAppSiteMg> weakSelf = std::static_pointer_cast<QXAppSiteMg>(shared_from_this());
    std::weak_ptr<QXDownloadQueueHandle> weakRun = run;
    std::weak_ptr<QXEDownloadItemHandle> weakH = h;
    const bool fill = h->fillExist;
    corvik::QXDispatch::ASYN(queue, [weakSelf, weakRun, weakH, range, pending, t, fill, cb] {
        auto self = weakSelf.lock();
        auto r = weakRun.lock();
        auto hh = weakH.lock();
        if (self && r && hh) self->saveStep(r, hh, range, pending, t, fill, cb);
    });
}

}  // namespace lunvex
