// The object's paging questions, loading pages, web page information and the
// update engine's download of its page.
#include <atomic>

#include "YWKit/Network/QXWebURLProtocol.h"
#include "app/feeds/parser/BBSXMLParser.h"
#include "app/site/center/QXSite.h"
#include "app/site/download/DUZBase.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/parsers/BBSXMLRuleParser.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXRunVariables.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {
namespace qxe_object_download_detail {

std::int64_t qodNextLoading(QXEObjectPage& p, std::int64_t first) {
    if (p.currentpage >= 0) return p.currentpage + 1;
    if (p.startpage >= 0) return p.startpage + 1;
    return first + 1;
}

std::int64_t qodPrevLoading(QXEObjectPage& p, std::int64_t first) {
    if (p.currentpage >= 1) return p.currentpage - 1;
    if (p.currentpage == 0) return 0;
    return p.startpage >= 0 ? p.startpage : first;
}

std::int64_t qodResetLoading(QXEObjectPage& p, std::int64_t first) { return p.startpage >= 0 ? p.startpage : first; }

// A page without its own next or previous link still has the any-page one.
std::shared_ptr<DUZRequest> qodNextOrAny(const QXEObjectPage& p) { return p.nextpage() ? p.nextpage() : p.anypage(); }
std::shared_ptr<DUZRequest> qodPrevOrAny(const QXEObjectPage& p) { return p.prevpage() ? p.prevpage() : p.anypage(); }

}  // namespace qxe_object_download_detail
}  // namespace

using namespace qxe_object_download_detail;

// ---- paging questions -----------------------------------------------------------

void QXEObject::setCurrentpage(std::int64_t n) { page()->currentpage = n; }

std::shared_ptr<DUZRequest> QXEObject::nextpage() { return qodNextOrAny(*page()); }
std::shared_ptr<DUZRequest> QXEObject::prevpage() { return qodPrevOrAny(*page()); }
std::shared_ptr<DUZRequest> QXEObject::anypage() { return page()->anypage(); }
bool QXEObject::haveNextPage() { return page()->nextpage() != nullptr; }
bool QXEObject::havePrevPage() { return page()->prevpage() != nullptr; }
bool QXEObject::haveNextAnyPage() { return page()->haveNextAnyPage(); }
bool QXEObject::havePrevAnyPage() { return page()->havePrevAnyPage(); }

std::shared_ptr<DUZRequest> QXEObject::child_nextpage() { return qodNextOrAny(*child_page()); }
std::shared_ptr<DUZRequest> QXEObject::child_prevpage() { return qodPrevOrAny(*child_page()); }
std::shared_ptr<DUZRequest> QXEObject::child_anypage() { return child_page()->anypage(); }
bool QXEObject::haveChildNextPage() { return child_page()->nextpage() != nullptr; }
bool QXEObject::haveChildPrevPage() { return child_page()->prevpage() != nullptr; }
bool QXEObject::haveChildNextAnyPage() { return child_page()->haveNextAnyPage(); }
bool QXEObject::haveChildPrevAnyPage() { return child_page()->havePrevAnyPage(); }

std::int64_t QXEObject::child_currentpage() {
    auto& p = child_page();
    if (p->currentpage >= 0) return p->currentpage;
    if (p->startpage >= 0) return p->startpage;
    return firstPageOfSite();
}
void QXEObject::setChild_currentpage(std::int64_t n) {
    auto& p = child_page();
    if (p->currentpage != n) p->currentpage = n;
}
std::int64_t QXEObject::child_startpage() {
    auto& p = child_page();
    return p->startpage >= 0 ? p->startpage : firstPageOfSite();
}
std::int64_t QXEObject::child_totalpage() {
    const std::int64_t t = child_page()->totalpage();
    return t > 0 ? t : 1;
}
std::int64_t QXEObject::child_totalitems() { return std::max<std::int64_t>(child_page()->totalitems, 0); }
std::int64_t QXEObject::child_itemperpage() { return std::max<std::int64_t>(child_page()->itemperpage, 0); }

// ---- loading pages -------------------------------------------------------------------

std::int64_t QXEObject::get_UILoadingPage_next() { return qodNextLoading(*page(), firstPageOfSite()); }
void QXEObject::UILoadingPage_prev() { loadingpage = qodPrevLoading(*page(), firstPageOfSite()); }
void QXEObject::UILoadingPage_reset() { loadingpage = qodResetLoading(*page(), firstPageOfSite()); }
std::int64_t QXEObject::get_UIChildLoadingPage_next() { return qodNextLoading(*child_page(), firstPageOfSite()); }
void QXEObject::UIChildLoadingPage_prev() { child_loadingpage = qodPrevLoading(*child_page(), firstPageOfSite()); }
void QXEObject::UIChildLoadingPage_reset() { child_loadingpage = qodResetLoading(*child_page(), firstPageOfSite()); }

// ---- web page information and run variables ------------------------------------------------

std::optional<pf::Dictionary> QXEObject::httpRequestHeader() const {
    if (!fromurl_) return std::nullopt;
    pf::Dictionary header;
    header.set("Referer", pf::Value(*fromurl_));
    return header;
}

std::optional<pf::Dictionary> QXEObject::httpRequestUserInfo() const {
    std::optional<pf::Dictionary> info;
    if (auto header = httpRequestHeader()) {
        info.emplace();
        info->set("header", pf::Value(*header));
    }
    if (request_ && request_->web == 1) {
        if (!info) info.emplace();
        info->set("js_open", pf::Value(static_cast<std::int64_t>(1)));
    }
    return info;
}

void QXEObject::cleanRunVar() {
    // Run variables are merged, never replaced: an empty merge keeps the node's own.
    if (request_) request_->setRunVariables(pf::Dictionary{});
    if (childRequest_) childRequest_->setRunVariables(pf::Dictionary{});
    page()->cleanRunVar();
    child_page()->cleanRunVar();
}

void QXEObject::cleanLocalRunVar() {
    if (request_) request_->runVariables().setLocalVariables(nullptr);
    if (childRequest_) childRequest_->runVariables().setLocalVariables(nullptr);
    page()->cleanLocalRunVar();
    child_page()->cleanLocalRunVar();
    if (inlineObjectMaps_)
        for (const auto& [group, objects] : *inlineObjectMaps_)
            if (objects.isDictionary())
                for (const auto& [key, value] : objects.asDictionary())
                    if (auto o = value.asObjectOf<QXEObject>(); o && o.get() != this) o->cleanLocalRunVar();
    for (auto& image : images_)
        if (image && image->videoObject && image->videoObject.get() != this) image->videoObject->cleanLocalRunVar();
}

// ---- download ---------------------------------------------------------------------------

QXEObject::BasePtr QXEObject::requestBase() const {
    std::lock_guard g(requestBaseLock_);
    return requestBase_;
}

void QXEObject::cancelDownloadRequest() {
    BasePtr base;
    {
        std::lock_guard g(requestBaseLock_);
        base = std::move(requestBase_);
        requestBase_.reset();
    }
    if (base) base->cancelDownload();
}

void QXEObject::downloadRequestHandle(const std::shared_ptr<pf::DispatchQueue>& queue, DataFinishedBlock dataFinished,
                                      OutGroupAddBlock outGroupAdd, GroupBlock group, OutCallBlock outCall, CancelBlock cancel,
                                      DownloadCompletion completion) {
    auto self = std::static_pointer_cast<QXEObject>(shared_from_this());
    if (!request_) {
        if (completion) completion(self, nullptr, nullptr, std::nullopt, false, false, false);
        pf::log::write("[" + className() + "]downloadRequest is nil!");
        return;
    }
    auto site = request_->site();
    if (!site) {
        if (completion) completion(self, nullptr, nullptr, std::nullopt, false, false, false);
        pf::log::write("[" + className() + "]downloadRequest site is nil!");
        return;
    }
    cancelDownloadRequest();

    auto base = DUZBase::create();
    base->request = request_->copyRequest();
    base->objName = objName();
    base->setSite(site);
    base->setResultHandleQueue(queue);
    base->userInfo().set("cp_site", pf::Value(site));
    {
        std::lock_guard g(requestBaseLock_);
        requestBase_ = base;
    }
    if (configDownloadRequest) configDownloadRequest(base->request);

    // The base keeps itself alive through its own block until it reports
    // (a cancel drops the block), so a report still comes when the object is gone.
    auto keep = std::make_shared<BasePtr>(base);
    std::weak_ptr<QXEObject> weak = self;
    base->download([weak, keep, dataFinished, outGroupAdd, group, outCall, cancel, completion](
                       const DUZBase::Ptr& b, const std::optional<pf::Data>& data, const yw::QXWebURLProtocolPtr& webURL, bool ok,
                       const std::optional<std::string>& message) -> pf::Value {
        BasePtr held = std::move(*keep);
        keep->reset();
        auto object = weak.lock();
        std::shared_ptr<QXSite> site = b->userInfo().get("cp_site").asObjectOf<QXSite>();
        if (!site && b->request) site = b->request->site();
        b->userInfo().set("downloaddate", pf::Value(pf::Date::now()));
        auto finish = [&] {
            b->userInfo().clear();
            b->setResultHandleQueue(nullptr);
        };
        if (!object || object->requestBase() != b) {
            if (completion) completion(object, b, webURL, std::nullopt, false, true, false);
            finish();
            b->request.reset();
            return pf::Value();
        }
        if (dataFinished) dataFinished(object, b, data, webURL, ok, message);
        auto current = object->requestBase();
        const bool cancelled = b->isCanceled() || !current || current->isCanceled();
        std::optional<OutList> outputs;
        bool stopped = false, parsed = false;
        if (data && !cancelled && site) {
            auto req = b->request;
            const bool simulate = req && req->ctx_simulate == 1 ? true : site->webEncode;
            auto pageData = DUZData::dataFromNSData(data, req ? req->finalURL() : std::nullopt,
                                                    webURL ? webURL->responseEncodingIANAName() : std::nullopt, std::nullopt,
                                                    simulate);
            auto parser = pageData ? site->getParserVObject(object, *pageData) : nullptr;
            std::weak_ptr<QXEObject> weakObject = object;
            auto askCancel = [&stopped, &cancel, weakObject]() {
                if (stopped) return true;
                if (cancel) {
                    stopped = cancel();
                } else if (weakObject.expired()) {
                    stopped = true;
                }
                return stopped;
            };
            if (req && req->subType == 1) {
                if (parser && parser->parserTypeValue() == BBSXMLRuleParser::ParserTypeValue()) {
                    auto feed = BBSXMLParser::initWithData(*data, req->finalURL());
                    if (feed && feed->isValidParser()) {
                        auto add = [&](const pf::ObjectPtr& element) {
                            if (!element) return stopped;
                            if (outGroupAdd && outGroupAdd(object, nullptr, element)) stopped = true;
                            return stopped;
                        };
                        feed->rss_parser([&](BBSXMLParser&, const QXEItemChannelPtr& c) { return add(c); },
                                         [&](BBSXMLParser&, const QXEModelPtr& m) { return add(m); },
                                         [&](BBSXMLParser&) { return askCancel(); }, nullptr);
                    }
                }
            } else if (parser) {
                parser->parser(
                    [&] { return askCancel(); },
                    [&](DUZCommonParser&, const std::shared_ptr<QXEObject>& made) {
                        if (outGroupAdd && outGroupAdd(object, made, nullptr)) stopped = true;
                        return stopped;
                    },
                    [&](DUZCommonParser&, const std::shared_ptr<QXEOutObject>& out, const std::shared_ptr<QXEGroupObject>& g, bool a,
                        bool f) {
                        if (group && group(out, g, a, f)) stopped = true;
                        return stopped;
                    },
                    [&](DUZCommonParser&, const OutList& before, const std::shared_ptr<QXEOutObject>& out) {
                        if (outCall && outCall(before, out)) stopped = true;
                        return stopped;
                    },
                    [&](DUZCommonParser&, const OutList& outs, bool) { outputs = outs; });
            }
            parsed = true;
        }
        if (completion) completion(object, b, webURL, outputs, parsed, false, stopped);
        finish();
        {
            std::lock_guard g(object->requestBaseLock_);
            if (object->requestBase_ == b) object->requestBase_.reset();
        }
        (void)held;
        return pf::Value();
    });
}

}  // namespace lunvex
