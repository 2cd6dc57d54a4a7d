// The run-time side of a plug-in descriptor: loading the installed document
// into memory, the map of registered sites, presence and automatic release.
#include <filesystem>

#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/rules/SiteDocument.h"
#include "corvik/QXDispatchQueue.h"
#include "foundation/crypto/Digest.h"

namespace lunvex {

namespace {
namespace site_xml_info_sites_detail {

bool sameSite(const DUZSiteOnlyPlugPtr& site, const std::string& name, std::int64_t type) {
    return site && site->plugId() && site->plugName() == name && site->plugType() == type;
}

}  // namespace site_xml_info_sites_detail
}  // namespace

using namespace site_xml_info_sites_detail;

QXSiteXMLInfo::~QXSiteXMLInfo() {
    // The sites outlive nothing of ours: release them without posting (no owner left to name).
    std::map<std::string, DUZSiteOnlyPlugPtr> sites;
    {
        std::lock_guard lock(sitesMutex_);
        sites.swap(registerMap_);
    }
    for (auto& [id, site] : sites) {
        site->canUnRigesterFromPlug(true);
        site->setPlug(nullptr);
        site->setRegistered(false);
        site->unRegisterToPlug();
    }
}

std::vector<DUZSiteOnlyPlugPtr> QXSiteXMLInfo::sitesCopy() const {
    std::lock_guard lock(sitesMutex_);
    std::vector<DUZSiteOnlyPlugPtr> sites;
    sites.reserve(registerMap_.size());
    for (const auto& [id, site] : registerMap_) sites.push_back(site);
    return sites;
}

std::size_t QXSiteXMLInfo::registeredCount() const {
    std::lock_guard lock(sitesMutex_);
    return registerMap_.size();
}

bool QXSiteXMLInfo::registerSite(const DUZSiteOnlyPlugPtr& site) {
    if (!sameSite(site, name, type) || site->registerState() != 0) return false;
    site->setRegisterState(1);
    {
        std::lock_guard lock(sitesMutex_);
        registerMap_[*site->plugId()] = site;
    }
    site->setPlug(std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this()));
    site->setRegistered(true);
    site->registerToPlug();
    site->setRegisterState(0);
    std::weak_ptr<QXSiteXMLInfo> weak = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    site->setPresentCountChanged([weak](std::int64_t value) {
        if (auto self = weak.lock()) self->private_autoMG(value);
    });
    return true;
}

bool QXSiteXMLInfo::unRegisterSite(const DUZSiteOnlyPlugPtr& site) {
    if (!sameSite(site, name, type)) return false;
    DUZSiteOnlyPlugPtr removed;
    {
        std::lock_guard lock(sitesMutex_);
        auto it = registerMap_.find(*site->plugId());
        if (it != registerMap_.end()) {
            removed = it->second;
            registerMap_.erase(it);
        }
    }
    if (!removed) return false;
    site->setRegistered(false);
    site->unRegisterToPlug();
    site->setPlug(nullptr);
    if (removed != site) {
        // The map held another object under that id: it is gone as well.
        removed->setRegistered(false);
        removed->setPlug(nullptr);
    }
    private_autoMG(-1);
    return true;
}

bool QXSiteXMLInfo::isRegisterMap(const DUZSiteOnlyPlugPtr& site) {
    if (!sameSite(site, name, type)) return false;
    std::lock_guard lock(sitesMutex_);
    return registerMap_.count(*site->plugId()) > 0;
}

DUZSiteOnlyPlugPtr QXSiteXMLInfo::getSiteItemOnlyWithIdentifier(const std::optional<std::string>& plugId,
                                                                const std::string& siteName, std::int64_t siteType) {
    if (!plugId || siteName != name || siteType != type) return nullptr;
    std::lock_guard lock(sitesMutex_);
    auto it = registerMap_.find(*plugId);
    return it == registerMap_.end() ? nullptr : it->second;
}

void QXSiteXMLInfo::unRegisterToPlug() {
    for (;;) {
        DUZSiteOnlyPlugPtr site;
        {
            std::lock_guard lock(sitesMutex_);
            if (registerMap_.empty()) break;
            auto it = registerMap_.begin();
            site = it->second;
            registerMap_.erase(it);
        }
        site->canUnRigesterFromPlug(true);
        site->setPlug(nullptr);
        site->setRegistered(false);
        site->unRegisterToPlug();
    }
    private_autoMG(-99);
}

bool QXSiteXMLInfo::canUnRigesterFromPlug(bool force) const { return force || registeredCount() == 0; }

std::int64_t QXSiteXMLInfo::presentCount() const {
    std::int64_t total = 0;
    for (const auto& site : sitesCopy())
        if (auto count = site->presentCount()) total += *count;
    return total;
}

void QXSiteXMLInfo::private_autoMG(std::int64_t value) {
    if (value != -99 && presentCount() > 0) return;
    cleanPlug();
    cacheLoaded_ = false;
}

void QXSiteXMLInfo::cleanPlug() {
    if (!siteDoc()) return;
    setSiteDoc(nullptr);
    setSiteDocHash(std::nullopt);
}

void QXSiteXMLInfo::unsetupPlug() {
    forgetInstall();
    lateServerCheckDate.reset();
    serverVersion.reset();
    lateServerUpdateDate.reset();
    if (store_) {
        store_->setDataToCache(pf::Data(), *this);
        store_->saveSiteXMLInfoToCache(*this);
    }
    cleanPlug();
}

bool QXSiteXMLInfo::plugCacheDataExist() { return store_ && store_->siteXMLInfoDataExistCache(*this); }

bool QXSiteXMLInfo::private_updatePlugData(const pf::Data& data) {
    auto text = DUZUtils::ParserXMLContentFromData(data);
    if (!text || text->empty()) return false;
    std::optional<pf::Error> error;
    auto doc = SiteXMLString(text, DUZUtils::CacheDataKeyForParser(name, type).value_or(name), &error);
    if (!doc) {
        if (error) noteDocumentError(*error);
        return false;
    }
    setSiteDocHash(pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(*text))));
    setSiteDoc(doc);
    return true;
}

void QXSiteXMLInfo::synLoadXMInfo(const LoadBlock& block) {
    auto self = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    if (cacheLoaded_) {
        if (block) block(self, siteDoc() != nullptr);
        return;
    }
    std::lock_guard lock(loadMutex_);
    notsafe_loadXMInfo(true, block);
}

void QXSiteXMLInfo::asynLoadXMInfo(LoadBlock block) {
    auto self = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    if (cacheLoaded_) {
        if (block) block(self, siteDoc() != nullptr);
        return;
    }
    std::shared_ptr<corvik::QXDispatchQueue> queue;
    {
        std::lock_guard lock(mutex_);
        if (!queueLocker_) queueLocker_ = corvik::QXDispatchQueue::initSerial(true);
        queue = queueLocker_;
    }
    queue->dispatchAsync([self, block = std::move(block)] {
        std::lock_guard lock(self->loadMutex_);
        self->notsafe_loadXMInfo(true, block);
    });
}

void QXSiteXMLInfo::notsafe_loadXMInfo(bool syn, LoadBlock block) {
    auto self = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    auto report = [&](bool loaded) {
        if (block) block(self, loaded);
    };
    if (siteDoc()) {
        report(true);
        return;
    }
    if (isLocalUserPatch()) {
        applyUserPatchStage();
        report(siteDoc() != nullptr);
        return;
    }
    if (!plugCacheDataExist()) {
        report(false);
        return;
    }
    if (appBundleUpdated() && firstLocalUpdate_) {
        private_synLocalSetupOrUpdateFromAppBundle(
            [this](pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float>, bool succeeded,
                   std::int64_t code) {
                if (code == 0 && succeeded) {
                    setSiteDocHash(hash);
                    setSiteDoc(doc);
                }
            });
        report(siteDoc() != nullptr);
        return;
    }
    store_->siteXMLInfoDataValid(*this, syn, [self, block](std::optional<pf::Data> data) {
        // Gone between the check and the read: still an answer, so no caller waits forever.
        if (!data) {
            if (block) block(self, false);
            return;
        }
        bool loaded = self->private_updatePlugData(*data);
        if (block) block(self, loaded);
        self->cacheLoaded_ = true;
        if (self->firstLocalUpdate_ && self->shouldUpdateFromServer()) self->checkSiteInfo(nullptr);
    });
}

}  // namespace lunvex
