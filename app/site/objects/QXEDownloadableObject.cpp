#include "app/site/objects/QXEDownloadableObject.h"

#include <typeinfo>
#include <utility>

#include "YWKit/Network/QXWebURLProtocol.h"
#include "app/site/center/QXSite.h"
#include "app/site/download/DUZBase.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/url/PercentEncoding.h"

namespace lunvex {

namespace {
namespace qxe_downloadable_object_detail {

// The host of the application-to-page script event addresses.
constexpr const char* kQdoAppToWebJSEventHost = "qxeapptojs.event";

bool qdoIsEventURL(const DUZRequest& request) {
    auto url = request.URL();
    return url && url->host().value_or("") == kQdoAppToWebJSEventHost;
}

std::optional<std::string> qdoDecodedCookie(const pf::Value& value) {
    if (!value.isString()) return std::nullopt;
    auto text = pf::url::removingPercentEncoding(value.asString());
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// The web page's answer ("c", "cv", "u") onto the working copy's request.
void qdoApplyWebAnswer(DUZRequest& request, const pf::Dictionary& answer, const std::optional<std::string>& finalURL) {
    if (finalURL) {
        request.setFinalURL(finalURL);
    } else if (answer.get("u").isString()) {
        request.setFinalURL(answer.get("u").asString());
    }
    if (auto cookie = qdoDecodedCookie(answer.get("c"))) request.finalCookieString = cookie;
    if (answer.get("cv").isDictionary()) request.finaljsothers = answer.get("cv").asDictionary();
}

std::shared_ptr<DUZData> qdoHTMLData(const std::string& content) {
    auto data = std::make_shared<DUZData>();
    data->setHtml(content);
    return data;
}

// The objects of a group (made directly and by its wraps, nested groups
// included) of exactly the given class that have a data page.
void qdoCollectDataPages(const pf::ObjectPtr& entry, const std::type_info& type,
                         std::vector<std::shared_ptr<QXEDownloadableObject>>& out) {
    auto take = [&](const pf::ObjectPtr& o) {
        auto object = std::dynamic_pointer_cast<QXEDownloadableObject>(o);
        if (!object) return;
        const QXEDownloadableObject& ref = *object;
        if (typeid(ref) == type && object->page()->datapage()) out.push_back(object);
    };
    auto group = std::dynamic_pointer_cast<QXEGroupObject>(entry);
    if (!group) {
        take(entry);
        return;
    }
    for (const auto& o : group->outObjects) take(o);
    for (const auto& o : std::as_const(*group).wrapOutObjects()) {
        if (std::dynamic_pointer_cast<QXEGroupObject>(o)) {
            qdoCollectDataPages(o, type, out);
        } else {
            take(o);
        }
    }
}

pf::DispatchQueuePtr qdoParseQueue() { return pf::DispatchQueue::global(pf::QoS::Default); }

}  // namespace qxe_downloadable_object_detail
}  // namespace

using namespace qxe_downloadable_object_detail;

// ---- the content request ------------------------------------------------------------

pf::Value QXEWebContentRequest::get(const std::string& key) const {
    std::lock_guard g(lock_);
    if (key == "sourceObject") return source_ ? pf::Value(source_) : pf::Value();
    return values_.get(key);
}

void QXEWebContentRequest::set(const std::string& key, pf::Value value) {
    std::lock_guard g(lock_);
    if (key == "sourceObject") {
        source_ = value.asObjectOf<QXEObject>();
        return;
    }
    values_.set(key, std::move(value));
}

pf::Dictionary QXEWebContentRequest::values() const {
    std::lock_guard g(lock_);
    pf::Dictionary out = values_;
    if (source_) out.set("sourceObject", pf::Value(source_));
    return out;
}

bool QXEWebContentRequest::empty() const {
    std::lock_guard g(lock_);
    return values_.empty() && !source_ && !callblock_ && !block_;
}

void QXEWebContentRequest::clear() {
    CallBlock call;
    ConfigBlock config;
    QXEObjectPtr source;
    {
        std::lock_guard g(lock_);
        values_ = pf::Dictionary{};
        source = std::move(source_);
        source_.reset();
        call = std::move(callblock_);
        callblock_ = nullptr;
        config = std::move(block_);
        block_ = nullptr;
    }
    // The blocks and the working copy go after the lock is released: they may own this request.
}

QXEObjectPtr QXEWebContentRequest::sourceObject() const {
    std::lock_guard g(lock_);
    return source_;
}

QXEWebContentRequest::CallBlock QXEWebContentRequest::callblock() const {
    std::lock_guard g(lock_);
    return callblock_;
}

void QXEWebContentRequest::setCallblock(CallBlock block) {
    std::lock_guard g(lock_);
    callblock_ = std::move(block);
}

QXEWebContentRequest::ConfigBlock QXEWebContentRequest::block() const {
    std::lock_guard g(lock_);
    return block_;
}

void QXEWebContentRequest::setBlock(ConfigBlock block) {
    std::lock_guard g(lock_);
    block_ = std::move(block);
}

QXEWebContentRequestPtr QXEWebContentRequest::copyRequest() const {
    auto copy = std::make_shared<QXEWebContentRequest>();
    std::lock_guard g(lock_);
    copy->values_ = values_;
    copy->source_ = source_;
    return copy;
}

bool qxe_download_cancel(const QXEWebContentRequestPtr& cancel, const QXEObjectPtr& object) {
    if (!cancel) return false;
    bool result = false;
    if (auto block = cancel->block()) {
        pf::Dictionary outer;
        outer.set("getWebContent", pf::Value(cancel));
        result = block(object, outer);
    }
    cancel->clear();
    return result;
}

// ---- the object --------------------------------------------------------------------------

QXEDownloadableObject::~QXEDownloadableObject() {
    // No shared_from_this here: the interface cancel goes to the main queue with the working copy alone.
    QXEWebContentRequestPtr cancel, info;
    QXEObjectPtr working;
    std::shared_ptr<DUZBase> base, child;
    {
        std::lock_guard g(downloadLock_);
        cancel = std::move(interfaceDownloadCancel_);
        info = std::move(interfaceDownloadInfo_);
        working = std::move(interfaceDownloadObject_);
        base = std::move(downloader_);
        child = std::move(childDownloader_);
    }
    if (cancel) {
        if (pf::DispatchQueue::isMainThread()) {
            qxe_download_cancel(cancel, working);
        } else {
            pf::DispatchQueue::main()->async([cancel, working] { qxe_download_cancel(cancel, working); });
        }
    }
    if (info) info->clear();
    for (auto* b : {&base, &child}) {
        if (!*b) continue;
        (*b)->userInfo().clear();
        (*b)->cancelDownload();
    }
}

std::shared_ptr<QXEDownloadableObject> QXEDownloadableObject::selfPtr() {
    return std::static_pointer_cast<QXEDownloadableObject>(shared_from_this());
}

std::shared_ptr<DUZBase> QXEDownloadableObject::downloader() const {
    std::lock_guard g(downloadLock_);
    return downloader_;
}
std::shared_ptr<DUZBase> QXEDownloadableObject::childDownloader() const {
    std::lock_guard g(downloadLock_);
    return childDownloader_;
}
void QXEDownloadableObject::setChildDownloader(const std::shared_ptr<DUZBase>& base) {
    std::lock_guard g(downloadLock_);
    childDownloader_ = base;
}
QXEObjectPtr QXEDownloadableObject::interfaceDownloadObject() const {
    std::lock_guard g(downloadLock_);
    return interfaceDownloadObject_;
}
QXEWebContentRequestPtr QXEDownloadableObject::interfaceDownloadCancel() const {
    std::lock_guard g(downloadLock_);
    return interfaceDownloadCancel_;
}
QXEWebContentRequestPtr QXEDownloadableObject::interfaceDownloadInfo() const {
    std::lock_guard g(downloadLock_);
    return interfaceDownloadInfo_;
}

bool QXEDownloadableObject::isDownloading() const {
    std::lock_guard g(downloadLock_);
    return (downloader_ && downloader_->isDownloading()) || (childDownloader_ && childDownloader_->isDownloading()) ||
           interfaceDownloadObject_ != nullptr;
}

void QXEDownloadableObject::cancelDownload(bool clear) {
    std::shared_ptr<DUZBase> base;
    QXEObjectPtr working;
    {
        std::lock_guard g(downloadLock_);
        base = downloader_;
        if (clear) downloader_.reset();
        working = std::move(interfaceDownloadObject_);
        interfaceDownloadObject_.reset();
    }
    if (base) base->cancelDownload();
}

void QXEDownloadableObject::cancelChildDownload(bool clear) {
    std::shared_ptr<DUZBase> base;
    {
        std::lock_guard g(downloadLock_);
        base = childDownloader_;
        if (clear) childDownloader_.reset();
    }
    if (base) base->cancelDownload();
}

void QXEDownloadableObject::cancelInterfaceDownload() {
    QXEWebContentRequestPtr cancel, info;
    QXEObjectPtr working;
    {
        std::lock_guard g(downloadLock_);
        if (!interfaceDownloadCancel_) return;
        cancel = std::move(interfaceDownloadCancel_);
        interfaceDownloadCancel_.reset();
        working = std::move(interfaceDownloadObject_);
        interfaceDownloadObject_.reset();
        info = std::move(interfaceDownloadInfo_);
        interfaceDownloadInfo_.reset();
    }
    // The web side withdraws its fetch on the main thread.
    if (pf::DispatchQueue::isMainThread()) {
        qxe_download_cancel(cancel, working);
    } else {
        pf::DispatchQueue::main()->async([cancel, working] { qxe_download_cancel(cancel, working); });
    }
    if (info) info->clear();
}

void QXEDownloadableObject::download(const std::shared_ptr<DUZRequest>& given, const ConfigBlock& config, const DownloadBlock& block) {
    auto self = selfPtr();
    if (!given) {
        if (block) block(self, nullptr, nullptr, nullptr);
        return;
    }
    auto site = given->site();
    if (!site) {
        if (block) block(self, nullptr, nullptr, nullptr);
        pf::log::write("[" + className() + "]download request site is nil!");
        return;
    }
    if (auto old = [&] {
            std::lock_guard g(downloadLock_);
            auto b = std::move(downloader_);
            downloader_.reset();
            return b;
        }()) {
        old->cancelDownload();
    }

    QXEObjectPtr working = copyObject();
    auto request = given->copyRequest();
    if (!request->site()) request->setSite(site);
    working->setRequest(request);
    request->setBeto(working);
    site = working->request()->site() ? working->request()->site() : site;

    const std::int64_t web = given->web;
    const bool interface = config && (web == 2 || qdoIsEventURL(*given));
    std::weak_ptr<QXEDownloadableObject> weakSelf = self;
    if (interface) {
        auto content = std::make_shared<QXEWebContentRequest>();
        content->set("type", pf::Value(web == 2 ? "iframe_download" : "event_download"));
        content->set("timeout", pf::Value(static_cast<double>(request->timeout)));
        content->set("param", pf::Value(request->getRequestParams()));
        content->set("sourceObject", pf::Value(working));
        auto cancel = content->copyRequest();
        cancel->set("cancel", pf::Value(static_cast<std::int64_t>(1)));
        cancel->setBlock(config);
        QXEWebContentRequestPtr oldInfo;
        {
            std::lock_guard g(downloadLock_);
            oldInfo = std::move(interfaceDownloadInfo_);
            interfaceDownloadObject_ = working;
            interfaceDownloadCancel_ = cancel;
            interfaceDownloadInfo_ = content;
        }
        if (oldInfo) oldInfo->clear();

        std::weak_ptr<QXEObject> weakWorking = working;
        std::weak_ptr<QXEWebContentRequest> weakContent = content;
        content->setCallblock([weakSelf, weakWorking, weakContent, block, site](
                                  const std::optional<std::string>&, const std::optional<std::string>& finalURL,
                                  const std::optional<std::string>& html, const pf::Dictionary& result) {
            auto contentRequest = weakContent.lock();
            auto me = weakSelf.lock();
            auto wc = weakWorking.lock();
            if (me) {
                std::lock_guard g(me->downloadLock_);
                me->interfaceDownloadCancel_.reset();
            }
            const bool current = contentRequest && wc && contentRequest->sourceObject() == wc;
            if (!current) {
                if (me) {
                    std::lock_guard g(me->downloadLock_);
                    me->interfaceDownloadObject_.reset();
                }
                if (contentRequest) contentRequest->clear();
                return;
            }
            if (html && me) {
                qdoApplyWebAnswer(*wc->request(), result, finalURL);
                // The working copy goes with the parse: the object lets go of it below.
                qdoParseQueue()->async([weakSelf, wc, block, site, text = *html] {
                    auto me = weakSelf.lock();
                    if (!me) return;
                    auto data = qdoHTMLData(text);
                    auto parser = site ? site->getParserVObject(wc, *data) : nullptr;
                    if (block) block(me, wc, data, parser);
                });
            } else if (me) {
                if (block) block(me, wc, nullptr, nullptr);
            }
            if (me) {
                std::lock_guard g(me->downloadLock_);
                if (me->interfaceDownloadObject_ == wc) me->interfaceDownloadObject_.reset();
                if (me->interfaceDownloadInfo_ == contentRequest) me->interfaceDownloadInfo_.reset();
            }
            contentRequest->clear();
        });

        pf::Dictionary info = working->httpRequestUserInfo().value_or(pf::Dictionary{});
        info.set("getWebContent", pf::Value(content));
        if (config(working, info)) return;

        {
            std::lock_guard g(downloadLock_);
            if (interfaceDownloadCancel_ == cancel) interfaceDownloadCancel_.reset();
            if (interfaceDownloadInfo_ == content) interfaceDownloadInfo_.reset();
        }
        content->clear();
        if (web != 2) {
            pf::log::write("web download invalid, will exit");
            {
                std::lock_guard g(downloadLock_);
                if (interfaceDownloadObject_ == working) interfaceDownloadObject_.reset();
            }
            if (block) block(self, working, nullptr, nullptr);
            return;
        }
        pf::log::write("iframe download invalid, use stand download");
        std::lock_guard g(downloadLock_);
        if (interfaceDownloadObject_ == working) interfaceDownloadObject_.reset();
    }

    auto base = DUZBase::create();
    base->setSite(site);
    base->request = working->request();
    base->objName = objName();
    base->userInfo().set("cp_obj", pf::Value(working));
    base->userInfo().set("cp_site", pf::Value(site));
    // Pages are decoded and parsed off the main thread.
    base->setResultHandleQueue(qdoParseQueue());
    {
        std::lock_guard g(downloadLock_);
        downloader_ = base;
    }
    base->download(
        [weakSelf, block](const DUZBase::Ptr& b, const std::optional<pf::Data>& bytes, const yw::QXWebURLProtocolPtr& webURL, bool,
                          const std::optional<std::string>&) -> pf::Value {
            auto me = weakSelf.lock();
            const bool current = me && me->downloader() == b;
            if (current) {
                auto working = b->userInfo().get("cp_obj").asObjectOf<QXEObject>();
                auto site = b->userInfo().get("cp_site").asObjectOf<QXSite>();
                std::optional<std::string> encoding = webURL ? webURL->responseEncodingIANAName() : std::nullopt;
                if ((!encoding || encoding->empty()) && site) encoding = site->siteEncode;
                std::shared_ptr<DUZData> data;
                std::shared_ptr<DUZCommonParser> parser;
                if (bytes) data = DUZData::dataFromNSData(bytes, encoding, std::nullopt, site && site->webEncode);
                if (data && site && working) parser = site->getParserVObject(working, *data);
                if (block) block(me, working, data, parser);
            }
            b->userInfo().clear();
            if (me) {
                std::lock_guard g(me->downloadLock_);
                if (me->downloader_ == b) me->downloader_.reset();
            }
            return pf::Value(false);
        },
        [](const yw::QXWebURLProtocolPtr&) {}, true);
}

void QXEDownloadableObject::getObjectsWithRequest(const std::shared_ptr<DUZRequest>& request, const std::shared_ptr<QXSite>& site,
                                                  const pf::Dictionary& para, const ConfigBlock& config, bool datapage,
                                                  const ObjectsBlock& block) {
    std::weak_ptr<QXEDownloadableObject> weakSelf = selfPtr();
    download(request, config, [weakSelf, site, para, config, datapage, block](const QXEObjectPtr&, const QXEObjectPtr&,
                                                                             const std::shared_ptr<DUZData>&,
                                                                             const std::shared_ptr<DUZCommonParser>& parser) {
        if (auto me = weakSelf.lock()) me->handleWithParser(parser, site, para, config, datapage, block);
    });
}

void QXEDownloadableObject::handleWithParser(const std::shared_ptr<DUZCommonParser>& parser, const std::shared_ptr<QXSite>& site,
                                             const pf::Dictionary& para, const ConfigBlock& config, bool datapage,
                                             const ObjectsBlock& block) {
    std::optional<std::vector<pf::ObjectPtr>> groups;
    if (parser) {
        parser->parser([] { return false; }, nullptr, [](DUZCommonParser&, const auto&, const auto&, bool, bool) { return false; },
                       [&groups](DUZCommonParser&, const std::vector<std::shared_ptr<QXEOutObject>>&,
                                 const std::shared_ptr<QXEOutObject>& out) {
                           // Every finished output's groups are kept, in order.
                           if (out) {
                               if (!groups) groups.emplace();
                               groups->insert(groups->end(), out->groups().begin(), out->groups().end());
                           }
                           return false;
                       },
                       [](DUZCommonParser&, const auto&, bool) {});
    }
    if (!datapage && groups) {
        std::vector<std::shared_ptr<QXEDownloadableObject>> dataPages;
        for (const auto& entry : *groups) qdoCollectDataPages(entry, typeid(*this), dataPages);
        for (const auto& holder : dataPages) {
            // The data-page object keeps itself until its page has been delivered.
            holder->getObjectsWithRequest(holder->page()->datapage(), site, para, config, true,
                                          [holder, block](const std::optional<std::vector<pf::ObjectPtr>>& g, const QXEObjectPtr& o) {
                                              if (block) block(g, o);
                                          });
        }
    }
    if (block) block(groups, selfPtr());
}

void QXEDownloadableObject::downloadOrParseContent(const std::optional<std::string>& content, const std::shared_ptr<QXSite>& site,
                                                   const pf::Dictionary& para, const ConfigBlock& config, const ObjectsBlock& block) {
    std::weak_ptr<QXEDownloadableObject> weakSelf = selfPtr();
    if (!content) {
        downloadInterfaceConfig(config, [weakSelf, site, para, config, block](const QXEObjectPtr&, const QXEObjectPtr&,
                                                                             const std::shared_ptr<DUZData>&,
                                                                             const std::shared_ptr<DUZCommonParser>& parser) {
            if (auto me = weakSelf.lock()) me->handleWithParser(parser, site, para, config, false, block);
        });
        return;
    }
    QXEObjectPtr working = copyObject();
    if (auto r = request()) {
        auto copy = r->copyRequest();
        if (!copy->site()) copy->setSite(r->site() ? r->site() : site);
        working->setRequest(copy);
    }
    if (para.get("webPara").isDictionary() && working->request()) {
        const pf::Dictionary web = para.get("webPara").asDictionary();
        auto& req = *working->request();
        if (auto cookie = qdoDecodedCookie(web.get("c"))) req.finalCookieString = cookie;
        if (web.get("cv").isDictionary()) req.finaljsothers = web.get("cv").asDictionary();
        if (web.get("u").isString()) req.setFinalURL(web.get("u").asString());
    }
    auto work = [weakSelf, working, text = *content, site, para, config, block] {
        auto me = weakSelf.lock();
        if (!me) return;
        auto data = qdoHTMLData(text);
        auto parser = site ? site->getParserVObject(working, *data) : nullptr;
        me->handleWithParser(parser, site, para, config, false, block);
    };
    if (pf::DispatchQueue::isMainThread()) {
        qdoParseQueue()->async(work);
    } else {
        work();
    }
}

}  // namespace lunvex
