#include "app/update/QXEItem.h"

#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/rules/DUZRequest.h"
#include "app/update/QXSitePatchMgProvider.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"

namespace lunvex {
namespace {

std::mutex g_patchProviderLock;
std::shared_ptr<QXESitePatchProvider> g_patchProvider;

bool g_patchProviderChosen = false;

std::mutex g_newsLock;
std::weak_ptr<QXNewsManager> g_news;

// The plug-in centre's patch managers serve unless a provider was chosen.
std::shared_ptr<QXESitePatchProvider> patchProvider() {
    std::lock_guard lock(g_patchProviderLock);
    if (!g_patchProviderChosen) {
        g_patchProvider = std::make_shared<QXSitePatchMgProvider>();
        g_patchProviderChosen = true;
    }
    return g_patchProvider;
}

}  // namespace

void setQXESitePatchProvider(std::shared_ptr<QXESitePatchProvider> provider) {
    std::lock_guard lock(g_patchProviderLock);
    g_patchProvider = std::move(provider);
    g_patchProviderChosen = true;
}

void setQXEItemNewsManager(const std::shared_ptr<QXNewsManager>& news) {
    std::lock_guard lock(g_newsLock);
    g_news = news;
}

std::shared_ptr<QXNewsManager> qxeItemNewsManager() {
    std::lock_guard lock(g_newsLock);
    return g_news.lock();
}

QXEItemPtr QXEItem::RSSItemWithUrlString(const std::string& address) {
    auto item = std::make_shared<QXEItem>();
    item->conftype = 10;
    item->conf = 1;
    item->content_type = 3;
    item->url = address;
    item->ver = std::string("1.0");
    item->bAllowsCellularAccess = 1;
    item->bAutoupdate = 1;
    item->bremindFlag = 1;
    return item;
}

std::optional<pf::Dictionary> QXEItem::defaultSiteInfo() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get("defaultSiteInfo");
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

OptText QXEItem::siteInfoText(const std::string& key) const {
    auto info = defaultSiteInfo();
    if (!info) return std::nullopt;
    const pf::Value& v = info->get(key);
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

bool QXEItem::isExpirableContentUrl() const {
    auto info = defaultSiteInfo();
    if (!info) return false;
    const pf::Value& v = info->get("perma");
    return v.isNumber() && v.integerValue() == -1;
}

bool QXEItem::isCheckUpdateContentItem() const {
    auto info = defaultSiteInfo();
    return info && info->get("checkContent").boolValue();
}

std::shared_ptr<QXEObject> QXEItem::object() {
    std::lock_guard lock(objectLock_);
    if (!object_) {
        object_ = defaultObject();
        if (object_) object_->configDownloadRequest = configQXEobjectDownloadRequest;
    }
    return object_;
}

bool QXEItem::objectExist() const {
    std::lock_guard lock(objectLock_);
    return object_ != nullptr;
}

void QXEItem::setObject(std::shared_ptr<QXEObject> object) {
    std::lock_guard lock(objectLock_);
    object_ = std::move(object);
}

void QXEItem::cleanQXEObject() {
    std::lock_guard lock(objectLock_);
    object_.reset();
}

void QXEItem::allowsCellularAccessChanged() {
    std::lock_guard lock(objectLock_);
    if (object_ && object_->request()) object_->request()->allowsCellularAccess = allowsCellularAccess();
}

std::shared_ptr<QXEObject> QXEItem::defaultObject() {
    if (!conftype) return nullptr;
    const std::int64_t kind = *conftype;
    std::shared_ptr<QXEObject> made;
    if (kind == 10 || kind == 11) {
        if (!url || url->empty()) return nullptr;
        if (kind == 11 && !DSIParserConditionName()) {
            pf::log::write("无效url in rss parser_name is nil");
            return nullptr;
        }
        made = DUZCenter::shared().plugObjClassForObjName("topic", 10, true);
        if (!made) made = QXEObject::initWithName("topic");
        made->set_title(name ? pf::Value(*name) : pf::Value());
        auto request = DUZRequest::requestFromUrl(url, std::nullopt, nullptr);
        if (kind == 10) {
            request->parser = std::string("xml_rss");
            request->type = 2;
            request->subType = 1;
        } else {
            request->parser = DSIParserConditionName();
            request->type = DUZRequest::getParserType(DSIParserType());
        }
        request->allowsCellularAccess = allowsCellularAccess();
        if (auto range = siteRange()) request->result_rangeString = range;
        made->setRequest(request);
    } else if (kind == 12 || kind == 13) {
        auto provider = patchProvider();
        if (!provider) return nullptr;
        made = provider->objectForPatch(*this);
        if (!made) return nullptr;
    } else {
        return nullptr;
    }
    if (rid) {
        made->set_oid(pf::Value(std::to_string(*rid)));
    } else {
        std::string identifier = made->request() ? made->request()->identifier() : std::string();
        std::string oid = "OID:" + std::to_string(kind);
        if (kind == 12 || kind == 13) oid += ":" + DSIParserPatch().value_or("");
        made->set_oid(pf::Value(oid + "_" + identifier));
    }
    return made;
}

void QXEItem::checkPatch(const PatchBlock& block) {
    if (!isSitePatch() && !isUserPatch()) {
        if (block) block(*this, false, true);
        return;
    }
    auto provider = patchProvider();
    if (!provider) {
        if (block) block(*this, false, false);
        return;
    }
    auto self = std::static_pointer_cast<QXEItem>(shared_from_this());
    provider->checkPatch(*this, [self, block](bool loading, bool success) {
        if (block) block(*self, loading, success);
    });
}

void QXEItem::checkPatch(const PatchBlock& block, bool asyn) {
    if (!asyn || isSitePatch() || isUserPatch()) return checkPatch(block);
    auto self = std::static_pointer_cast<QXEItem>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([self, block] {
        if (block) block(*self, false, true);
    });
}

void QXEItem::asynCheckPatch(const PatchBlock& block) {
    auto self = std::static_pointer_cast<QXEItem>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([self, block] { self->checkPatch(block, true); });
}

bool QXEItem::scriptError() const {
    if (!isSitePatch() && !isUserPatch()) return false;
    auto provider = patchProvider();
    return provider && provider->scriptError(*this);
}

void QXEItem::cleanPatch() {
    cleanQXEObject();
    if (auto provider = patchProvider()) provider->dropPatch(*this);
}

bool QXEItem::canReloadPatch() const {
    if (reloadingPatch.load()) return false;
    if (!isSitePatch() && !isUserPatch()) return false;
    const std::int64_t state = downloadState();
    return state < 1 || state > 3;
}

void QXEItem::reloadPatch(ReloadBlock block) {
    auto deliver = [block](bool busy, bool success) {
        if (block) corvik::QXDispatch::ASYN_MainForce([block, busy, success] { block(busy, success); });
    };
    if (!canReloadPatch() || reloadingPatch.exchange(true)) return deliver(true, false);
    auto self = std::static_pointer_cast<QXEItem>(shared_from_this());
    // Loading a patch reads files and may reach the network: never on the caller's (window) thread.
    corvik::QXDispatch::ASYN_Task([self, deliver] {
        auto provider = patchProvider();
        if (!provider) {
            self->reloadingPatch = false;
            return deliver(false, false);
        }
        provider->reloadPatch(*self, [self, deliver](bool busy, bool success) {
            self->cleanQXEObject();
            self->reloadingPatch = false;
            deliver(busy, success);
        });
    });
}

void QXEItem::nextCountChangeTo(const OptInt& count) {
    // Numbered, so the background hop compares counters, not the record's field.
    const std::uint64_t serial = ++nextCountSerial_;
    if (!rid || *rid <= 0) return;
    auto news = qxeItemNewsManager();
    auto owner = std::dynamic_pointer_cast<QXEItem>(weak_from_this().lock());
    if (!news || !owner) return;
    std::weak_ptr<QXEItem> weak = owner;
    std::weak_ptr<QXNewsManager> weakNews = news;
    const std::int64_t id = *rid;
    // A burst of changes writes once: only the hop of the last change saves.
    corvik::QXDispatch::ASYN_Background([weak, weakNews, count, serial, id] {
        auto self = weak.lock();
        auto mg = weakNews.lock();
        if (!self || !mg) return;
        // Check and write together, so a late earlier hop never writes over a later count.
        std::lock_guard lock(self->nextCountSaveLock_);
        if (self->nextCountSerial_.load() != serial) return;
        if (!mg->synItemRID(id, pf::Dictionary{{"nextCount", pf::Value(count.value_or(-1))},
                                               {"udate", pf::Value(pf::Date::now().secondsSince1970)}}))
            pf::log::write("save listNextCount failed!");
    });
}

OptText QXEItem::othersJSONString() const {
    if (!others) return std::nullopt;
    return yw::GQXJSONString(pf::Value(*others));
}

pf::Dictionary QXEItem::subUpdateDeletedArticles(std::int64_t, std::int64_t remaining, std::int64_t,
                                                 std::int64_t unaccess, std::int64_t) {
    totalModels = remaining > 0 ? remaining : 0;
    notAccessModels = remaining > 0 ? unaccess : 0;
    std::lock_guard lock(stateLock_);
    downloadAddResult_ = 0;
    return {};
}

}  // namespace lunvex
