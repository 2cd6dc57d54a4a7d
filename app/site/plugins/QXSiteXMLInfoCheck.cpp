// The descriptor's update check: the local stage (user patch or bundle), then
// the server stage, off the calling thread, with its setup-state reports.
#include <memory>

#include "app/site/plugins/DUZServerPlugFetch.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "corvik/QXDispatchQueue.h"

namespace lunvex {

bool QXSiteXMLInfo::shouldCheck() {
    return shouldFromBundleUpdate() || shouldUpdateFromServer() || shouldFromLocalPatchUpdate();
}

void QXSiteXMLInfo::setServerFetch(ServerFetch fetch) {
    std::lock_guard lock(mutex_);
    serverFetch_ = std::move(fetch);
}

std::int64_t QXSiteXMLInfo::applyUserPatchStage() {
    std::int64_t result = 0;
    private_synLocalSetupOrUpdateFromAppLocalUserPatch(
        [&](pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float>, bool changed,
            std::int64_t code) {
            result = code;
            if (changed) {
                setSiteDocHash(hash);
                setSiteDoc(doc);
                if (code != 0) versionChangedMsg();
            } else if (doc && !siteDoc()) {
                setSiteDocHash(hash);
                setSiteDoc(doc);
            }
        });
    return result;
}

std::int64_t QXSiteXMLInfo::applyBundleStage(bool keep, const CheckBlock& intermediate) {
    std::int64_t result = 0;
    private_synLocalSetupOrUpdateFromAppBundle([&](pf::xml::DocumentPtr doc, std::optional<std::string> hash,
                                                   std::optional<float>, bool succeeded, std::int64_t code) {
        result = code;
        if (code == 0 && succeeded && (keep || isPresent())) {
            setSiteDocHash(hash);
            setSiteDoc(doc);
        }
        if (code == -1 || code < -8) return;
        if (intermediate) intermediate(succeeded, false);
        if (code == 0 && plugVersion) versionChangedMsg();
    });
    return result;
}

void QXSiteXMLInfo::backgroundCheckSiteInfo(bool keep, bool force, CheckBlock block) {
    if (isChecking() || !shouldCheck() || backgroundChecking_.exchange(true)) {
        if (block) block(false, true);
        return;
    }
    backgroundCheckingCancelled_ = false;
    std::weak_ptr<QXSiteXMLInfo> weak = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    corvik::QXDispatchQueue::globalQueue()->dispatchAsync([weak, keep, force, block = std::move(block)] {
        auto self = weak.lock();
        if (!self) {
            if (block) block(false, true);
            return;
        }
        self->checkStages(keep, force, block);
    });
}

void QXSiteXMLInfo::checkStages(bool keep, bool force, const CheckBlock& block) {
    plugCheckStateChanged(1);
    if (isLocalUserPatch()) {
        applyUserPatchStage();
        plugCheckStateChanged(2);
        backgroundChecking_ = false;
        plugCheckStateChanged(0);
        if (block) block(false, true);
        return;
    }
    applyBundleStage(keep, block);
    plugCheckStateChanged(2);
    ServerFetch fetch;
    {
        std::lock_guard lock(mutex_);
        fetch = serverFetch_;
    }
    if (!fetch) fetch = DUZServerPlugFetch::centerFetch();
    std::weak_ptr<QXSiteXMLInfo> weak = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    private_setupOrUpdateFromServer(keep, force, fetch, [weak, block](bool succeeded, std::int64_t code) {
        auto self = weak.lock();
        if (!self) {
            if (block) block(succeeded, true);
            return;
        }
        if (code >= 0 && self->store_) self->store_->saveSiteXMLInfoToCache(*self);
        self->backgroundChecking_ = false;
        self->plugCheckStateChanged(0);
        if (block) block(succeeded, true);
        if (code == 0 && self->plugVersion) self->versionChangedMsg();
    });
}

void QXSiteXMLInfo::checkSiteInfo(InfoCheckBlock block) {
    auto self = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    if (isChecking() || !shouldCheck()) {
        if (block) block(self, false, true);
        return;
    }
    backgroundCheckSiteInfo(true, true, [weak = std::weak_ptr<QXSiteXMLInfo>(self), block](bool ok, bool finished) {
        auto info = weak.lock();
        if (block) block(info, ok, finished);
    });
}

void QXSiteXMLInfo::active(ActiveBlock block) {
    auto self = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    if (isChecking() || !shouldCheck() || loadStatus_ == 0 || siteDoc()) {
        if (block) block(self, siteDoc() != nullptr);
        return;
    }
    const bool keep = block != nullptr;
    auto reported = std::make_shared<std::atomic<bool>>(false);
    backgroundCheckSiteInfo(keep, false, [weak = std::weak_ptr<QXSiteXMLInfo>(self), block, reported](bool, bool finished) {
        if (!block) return;
        auto info = weak.lock();
        bool loaded = info && info->siteDoc();
        if (!finished && !loaded) return;
        if (reported->exchange(true)) return;
        block(info, loaded);
    });
}

}  // namespace lunvex
