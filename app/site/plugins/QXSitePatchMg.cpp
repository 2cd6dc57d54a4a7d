#include "app/site/plugins/QXSitePatchMg.h"

#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"

namespace lunvex {

namespace qx_site_patch_mg {
std::mutex& centreLock() {
    static auto* m = new std::mutex();
    return *m;
}
std::shared_ptr<QXSitePatchCentre>& centreSlot() {
    static auto* slot = new std::shared_ptr<QXSitePatchCentre>();
    return *slot;
}
bool& centreChosen() {
    static bool chosen = false;
    return chosen;
}
}  // namespace qx_site_patch_mg

void setQXSitePatchCentre(std::shared_ptr<QXSitePatchCentre> centre) {
    std::lock_guard lock(qx_site_patch_mg::centreLock());
    qx_site_patch_mg::centreSlot() = std::move(centre);
    qx_site_patch_mg::centreChosen() = true;
}

std::shared_ptr<QXSitePatchCentre> qxSitePatchCentre() {
    std::lock_guard lock(qx_site_patch_mg::centreLock());
    if (!qx_site_patch_mg::centreChosen()) {
        qx_site_patch_mg::centreSlot() = std::make_shared<DUZCenterPatchCentre>();
        qx_site_patch_mg::centreChosen() = true;
    }
    return qx_site_patch_mg::centreSlot();
}

DUZCenterPatchCentre::DUZCenterPatchCentre() {
    auto& center = DUZCenter::shared();
    center.setSiteFactory(20, [](const std::shared_ptr<SiteItem>& item) -> std::shared_ptr<QXSite> {
        return QXSite::siteWithItem<QXSitePatch>(item);
    });
    center.setSiteFactory(21, [](const std::shared_ptr<SiteItem>& item) -> std::shared_ptr<QXSite> {
        return QXSite::siteWithItem<QXSiteUserPatch>(item);
    });
}

DUZSitePlugPtr DUZCenterPatchCentre::patchEntry(const std::string& patch, const std::optional<std::string>& name,
                                                const std::optional<std::string>& siteId, bool user) {
    auto entry = user ? SiteItem::initWithUserPatch(patch, std::nullopt) : SiteItem::initWithPatch(patch, name);
    if (entry && siteId) entry->sid = siteId;
    return entry;
}

void DUZCenterPatchCentre::synSiteWithSiteItem(const DUZSitePlugPtr& entry,
                                               const std::function<void(const std::shared_ptr<QXSite>&)>& configSite,
                                               const SiteComplete& complete) {
    auto item = std::dynamic_pointer_cast<SiteItem>(entry);
    if (!item) return;
    DUZCenter::shared().qx_synSiteWithSiteItem(
        item, configSite,
        [complete](const std::shared_ptr<SiteItem>& i, const std::shared_ptr<QXSite>& site, bool loaded) {
            return complete ? complete(i, site, loaded) : true;
        });
}

void DUZCenterPatchCentre::asynUnRegisterSiteItem(const DUZSitePlugPtr& entry, const std::shared_ptr<QXSite>& site) {
    DUZCenter::shared().asynUnRegisterSiteItem(entry, site);
}

QXSitePatchMg::QXSitePatchMg(std::string patch, bool user) : patch_(std::move(patch)), user_(user) {}

std::shared_ptr<QXSitePatchMg> QXSitePatchMg::initWithPatch(const std::string& patch,
                                                            const std::optional<std::string>& name,
                                                            const std::optional<std::string>& siteId, bool user,
                                                            LoadBlock loadBlock) {
    auto manager = std::make_shared<QXSitePatchMg>(patch, user);
    if (auto centre = qxSitePatchCentre()) {
        const auto sid = siteId && siteId->size() > 1 ? siteId : std::nullopt;
        manager->item_ = centre->patchEntry(patch, user ? std::nullopt : name, sid, user);
    }
    manager->loadSite(std::move(loadBlock));
    return manager;
}

QXSitePatchMg::~QXSitePatchMg() {
    std::shared_ptr<QXSite> site;
    DUZSitePlugPtr item;
    {
        std::lock_guard lock(mutex_);
        site = std::move(itemSite_);
        item = std::move(item_);
    }
    if (site && item)
        if (auto centre = qxSitePatchCentre()) centre->asynUnRegisterSiteItem(item, site);
}

DUZSitePlugPtr QXSitePatchMg::item() const {
    std::lock_guard lock(mutex_);
    return item_;
}

std::shared_ptr<QXSite> QXSitePatchMg::site() const {
    std::lock_guard lock(mutex_);
    return itemSite_;
}

void QXSitePatchMg::loadSite(LoadBlock block) {
    siteLoading_ = true;
    auto centre = qxSitePatchCentre();
    auto entry = item();
    std::weak_ptr<QXSitePatchMg> weak = weak_from_this();
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto finish = [weak, block, once](const std::shared_ptr<QXSite>& site, bool loaded) {
        if (once->exchange(true)) return;
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (loaded) self->itemSite_ = site;
        }
        self->siteLoadState_ = loaded && site ? 1 : -1;
        self->siteLoading_ = false;
        if (block) block(self, loaded && site);
    };
    if (!centre || !entry) {
        finish(nullptr, false);
        return;
    }
    centre->synSiteWithSiteItem(
        entry, [](const std::shared_ptr<QXSite>&) {},
        [finish](const DUZSitePlugPtr&, const std::shared_ptr<QXSite>& site, bool loaded) {
            finish(site, loaded);
            return true;
        });
    // The load is synchronous: a centre that returned without answering failed it.
    finish(nullptr, false);
}

void QXSitePatchMg::checkPatch(StateBlock block) {
    if (site()) {
        if (block) block(false, true);
        return;
    }
    // Claimed here so two threads asking at once start one load.
    bool idle = false;
    if (!siteLoading_.compare_exchange_strong(idle, true)) {
        if (block) block(true, false);
        return;
    }
    loadSite([block](const std::shared_ptr<QXSitePatchMg>&, bool loaded) {
        if (block) block(false, loaded);
    });
}

void QXSitePatchMg::updatePatch(StateBlock block) {
    std::shared_ptr<QXSiteXMLInfo> plug;
    if (auto loaded = std::dynamic_pointer_cast<DUZSitePlugProtocol>(site())) plug = loaded->plug();
    if (!plug)
        if (auto entry = item()) plug = entry->plug();
    if (!plug) {
        if (block) block(false, false);
        return;
    }
    plug->checkSiteInfo([block](const std::shared_ptr<QXSiteXMLInfo>& info, bool, bool) {
        if (block) block(false, info && info->siteDoc() != nullptr);
    });
}

}  // namespace lunvex
