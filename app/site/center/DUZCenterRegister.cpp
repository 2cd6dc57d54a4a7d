// The centre's plug registry: registrants (site entries and loaded sites)
// register with the descriptor of their plug-in through a plug-bound entry of
// their site id; the descriptor stays in the map while anyone uses it.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/DUZCenterPlugStore.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/plugins/SiteItemOnly.h"
#include "corvik/QXDispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {
namespace center_register_detail {

using PlugPtr = std::shared_ptr<QXSiteXMLInfo>;
using EntryPtr = std::shared_ptr<SiteItemOnly>;

struct PlugRegistry {
    // Recursive: a registrant's hook may look its plug up while the work holds the lock.
    std::recursive_mutex lock;
    std::map<std::string, PlugPtr> map;
    std::vector<PlugPtr> pending;
    std::shared_ptr<corvik::QXDispatchQueue> queue = corvik::QXDispatchQueue::initSerial(true);
    std::mutex factoryMutex;
    std::map<std::int64_t, DUZCenter::SiteFactory> factories;
};

// Never destroyed: the site-load queue may still run at exit.
PlugRegistry& registry() {
    static auto* made = new PlugRegistry;
    return *made;
}

bool identified(const DUZCenter::RegistrantPtr& r) { return r && r->plugId() && r->plugCacheName(); }

bool done(const DUZCenter::RegistrantPtr& r, bool reg) { return r && r->registered() == reg; }

std::string nameOf(const DUZCenter::RegistrantPtr& r) { return r ? r->plugName() : std::string("(null)"); }

std::int64_t loadedPlugCount(const PlugRegistry& reg) {
    return std::count_if(reg.map.begin(), reg.map.end(), [](const auto& pair) { return pair.second->siteDoc() != nullptr; });
}

// Lets a plug go: out of the map, through the pending list, unregistered.
void releasePlug(PlugRegistry& reg, const PlugPtr& plug) {
    for (auto it = reg.map.begin(); it != reg.map.end();) {
        if (it->second == plug) it = reg.map.erase(it);
        else ++it;
    }
    if (std::find(reg.pending.begin(), reg.pending.end(), plug) == reg.pending.end()) reg.pending.push_back(plug);
    while (!reg.pending.empty()) {
        auto first = reg.pending.front();
        first->setRegistered(false);
        first->setRegisterState(1);
        first->unRegisterToPlug();
        reg.pending.erase(reg.pending.begin());
        first->setRegisterState(0);
    }
}

struct Found {
    PlugPtr plug;
    EntryPtr entry;
};

Found findPlug(PlugRegistry& reg, bool registering, const DUZCenter::RegistrantPtr& r) {
    Found found;
    auto cacheName = r->plugCacheName();
    auto plugId = r->plugId();
    std::string name = r->plugName();
    std::int64_t type = r->plugType();
    if (name.empty() || !cacheName || !plugId) return found;
    if (auto it = reg.map.find(*cacheName); it != reg.map.end()) found.plug = it->second;
    if (!registering || found.plug) {
        if (found.plug)
            found.entry = std::dynamic_pointer_cast<SiteItemOnly>(found.plug->getSiteItemOnlyWithIdentifier(plugId, name, type));
    } else {
        auto waiting = std::find_if(reg.pending.begin(), reg.pending.end(),
                                    [&](const PlugPtr& p) { return p->name == name && p->type == type; });
        if (waiting != reg.pending.end()) {
            found.plug = *waiting;
            reg.pending.erase(waiting);
            reg.map[*cacheName] = found.plug;
            found.plug->setRegistered(true);
            found.plug->registerToPlug();
        } else {
            auto store = DUZCenterPlugStore::shared();
            found.plug = store->loadSiteXMLInfoFromCacheName(cacheName);
            if (!found.plug) {
                found.plug = std::make_shared<QXSiteXMLInfo>(name, type, r->plugServerUrl(), store);
                store->saveSiteXMLInfoToCache(*found.plug);
            }
            found.plug->setRegisterState(1);
            reg.map[*cacheName] = found.plug;
            found.plug->setRegistered(true);
            found.plug->setRegisterState(0);
            found.plug->registerToPlug();
        }
    }
    if (registering && found.plug && !found.entry) {
        found.entry = std::make_shared<SiteItemOnly>(name, type, *plugId, r->plugServerUrl());
        found.entry->addPlugXMLMessage();
        if (!found.plug->registerSite(found.entry)) found.entry = nullptr;
    }
    return found;
}

void dropEmptyEntry(Found& found) {
    if (found.entry && found.entry->canUnRigesterFromPlug(false)) {
        found.plug->unRegisterSite(found.entry);
        found.entry = nullptr;
    }
}

void processItem(PlugRegistry& reg, bool registering, const DUZCenter::RegistrantPtr& item,
                 const DUZCenter::RegistrantPtr& site, bool& itemOut, bool& siteOut) {
    auto found = findPlug(reg, registering, item);
    if (found.plug && found.entry) {
        auto count = loadedPlugCount(reg);
        bool together = site && site->plugId() == item->plugId() && site->plugName() == item->plugName() &&
                        site->plugType() == item->plugType();
        const auto& partner = together ? site : nullptr;
        if (registering) found.entry->registerSiteItem(item, partner, count);
        else found.entry->unRegisterSiteItem(item, partner, count);
        itemOut = true;
        if (together) siteOut = true;
        dropEmptyEntry(found);
    }
    if (!registering && found.plug && (!found.entry || itemOut || siteOut) && found.plug->canUnRigesterFromPlug(false))
        releasePlug(reg, found.plug);
}

void processSite(PlugRegistry& reg, bool registering, const DUZCenter::RegistrantPtr& site, bool& siteOut) {
    auto found = findPlug(reg, registering, site);
    if (found.plug && found.entry) {
        auto count = loadedPlugCount(reg);
        if (registering) found.entry->registerSiteItem(nullptr, site, count);
        else found.entry->unRegisterSiteItem(nullptr, site, count);
        dropEmptyEntry(found);
        siteOut = true;
    }
    if (!registering && found.plug && (!found.entry || siteOut) && found.plug->canUnRigesterFromPlug(false))
        releasePlug(reg, found.plug);
}

DUZCenter::RegisterCompletion loggingCompletion(const char* both, const char* one) {
    return [both, one](const DUZCenter::RegistrantPtr& item, bool itemOk, bool, const DUZCenter::RegistrantPtr& site,
                       bool siteOk, bool) {
        if (!itemOk && !siteOk)
            pf::log::write(std::string(both) + "site item[" + nameOf(item) + "] and site[" + nameOf(site) + "]反注册失败");
        else if (!itemOk) pf::log::write(std::string(one) + "site item[" + nameOf(item) + "]反注册失败");
        else if (!siteOk) pf::log::write(std::string(one) + "site[" + nameOf(site) + "]反注册失败");
    };
}

}  // namespace center_register_detail
}  // namespace

using namespace center_register_detail;

void DUZCenter::plugRegister(bool reg, bool syn, const RegistrantPtr& item, const RegistrantPtr& site,
                             RegisterCompletion completion) {
    bool itemAccepted = false, siteAccepted = false;
    if (item) {
        if (!identified(item)) pf::log::write("PLUG ITEM 错误[" + nameOf(item) + "]");
        else if (item->registerState() == 0) itemAccepted = true;
    }
    if (site) {
        if (!identified(site)) pf::log::write("PLUG 错误[" + nameOf(site) + "]");
        else if (site->registerState() == 0) siteAccepted = true;
    }
    if (itemAccepted) item->setRegisterState(1);
    if (siteAccepted) site->setRegisterState(1);
    auto reset = [item, site, itemAccepted, siteAccepted] {
        if (itemAccepted) item->setRegisterState(0);
        if (siteAccepted) site->setRegisterState(0);
    };
    auto direct = [&](bool itemDone, bool siteDone) {
        reset();
        if (completion) completion(item, itemDone, false, site, siteDone, false);
    };
    bool itemFlag = true;
    if (!itemAccepted && !siteAccepted) return direct(false, false);
    if (itemAccepted && !siteAccepted) {
        if (done(item, reg)) return direct(true, false);
    } else if (!itemAccepted) {
        if (done(site, reg)) return direct(false, true);
        itemFlag = false;
    } else if (done(item, reg) && done(site, reg)) {
        return direct(true, true);
    }
    auto work = [reg, item, site, itemFlag, reset, completion] {
        bool itemOut = false, siteOut = false;
        {
            auto& r = registry();
            std::lock_guard lock(r.lock);
            if (itemFlag) itemOut = done(item, reg);
            if (site) siteOut = done(site, reg);
            if (item && !itemOut && identified(item)) processItem(r, reg, item, site, itemOut, siteOut);
            if (site && !siteOut && identified(site)) processSite(r, reg, site, siteOut);
        }
        reset();
        if (completion) completion(item, itemOut, false, site, siteOut, false);
    };
    if (syn) registry().queue->dispatchSync(work);
    else registry().queue->dispatchAsync(work);
}

bool DUZCenter::registerSiteItem(const RegistrantPtr& item, const RegistrantPtr& site, RegisterCompletion completion) {
    bool result = false;
    plugRegister(true, true, item, site,
                 [&result, completion](const RegistrantPtr& i, bool iOk, bool a, const RegistrantPtr& s, bool sOk, bool b) {
                     result = iOk || sOk;
                     if (completion) completion(i, iOk, a, s, sOk, b);
                 });
    return result;
}

void DUZCenter::asynRegisterSiteItem(const RegistrantPtr& item, const RegistrantPtr& site, RegisterCompletion completion) {
    plugRegister(true, false, item, site, std::move(completion));
}

bool DUZCenter::unRegisterSiteItem(const RegistrantPtr& item, const RegistrantPtr& site, RegisterCompletion completion) {
    bool result = false;
    plugRegister(false, true, item, site,
                 [&result, completion](const RegistrantPtr& i, bool iOk, bool a, const RegistrantPtr& s, bool sOk, bool b) {
                     result = iOk || sOk;
                     if (completion) completion(i, iOk, a, s, sOk, b);
                 });
    return result;
}

void DUZCenter::asynUnRegisterSiteItem(const RegistrantPtr& item, const RegistrantPtr& site, RegisterCompletion completion) {
    plugRegister(false, false, item, site, std::move(completion));
}

void DUZCenter::setSiteFactory(std::int64_t plugType, SiteFactory factory) {
    auto& r = registry();
    std::lock_guard lock(r.factoryMutex);
    r.factories[plugType] = std::move(factory);
}

std::shared_ptr<QXSite> DUZCenter::getNewSiteFromSiteItem(const std::shared_ptr<SiteItem>& item) {
    if (!item) return nullptr;
    SiteFactory factory;
    {
        auto& r = registry();
        std::lock_guard lock(r.factoryMutex);
        if (auto it = r.factories.find(item->stype); it != r.factories.end()) factory = it->second;
    }
    if (factory)
        if (auto site = factory(item)) return site;
    return QXSite::siteWithItem(item);
}

void DUZCenter::qx_siteWithSiteItem(const std::shared_ptr<SiteItem>& item, const std::shared_ptr<QXSite>& site, bool syn,
                                    SiteComplete complete) {
    plugRegister(true, syn, item, site,
                 [this, item, site, complete](const RegistrantPtr&, bool itemOk, bool, const RegistrantPtr&, bool siteOk, bool) {
                     if (itemOk && siteOk) {
                         site->synLoadXMInfo([this, item, complete](const std::shared_ptr<QXSite>& loadedSite, bool loaded) {
                             bool keep = complete && complete(item, loadedSite, loaded);
                             if (!keep) asynUnRegisterSiteItem(item, loadedSite, loggingCompletion("[1]", "[1]"));
                         });
                         return;
                     }
                     if (!itemOk && !siteOk)
                         pf::log::write("site item[" + nameOf(item) + "] and site[" + nameOf(site) + "]注册失败");
                     else if (!itemOk) pf::log::write("site item[" + nameOf(item) + "]注册失败");
                     else pf::log::write("site[" + nameOf(site) + "]注册失败");
                     if (complete) complete(item, site, false);
                     asynUnRegisterSiteItem(item, site, loggingCompletion("[01]", "[0]"));
                 });
}

void DUZCenter::qx_siteWithSiteItemConfig(const std::shared_ptr<SiteItem>& item, const ConfigSite& config, bool syn,
                                          SiteComplete complete) {
    auto site = getNewSiteFromSiteItem(item);
    if (site && config) config(site);
    qx_siteWithSiteItem(item, site, syn, std::move(complete));
}

std::shared_ptr<DUZSiteOnlyPlugProtocol> DUZCenter::siteListManagerForItem(const RegistrantPtr& item) {
    if (!identified(item)) return nullptr;
    auto& r = registry();
    std::lock_guard lock(r.lock);
    auto it = r.map.find(*item->plugCacheName());
    if (it == r.map.end()) return nullptr;
    return it->second->getSiteItemOnlyWithIdentifier(item->plugId(), item->plugName(), item->plugType());
}

DUZCenter::RegistrantPtr DUZCenter::getRegisterSiteFromSiteItem(const RegistrantPtr& item) {
    auto entry = std::dynamic_pointer_cast<SiteItemOnly>(siteListManagerForItem(item));
    return entry ? entry->siteForItem(item) : nullptr;
}

std::shared_ptr<QXSiteXMLInfo> DUZCenter::registeredPlug(const std::string& cacheName) {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    auto it = r.map.find(cacheName);
    return it == r.map.end() ? nullptr : it->second;
}

std::size_t DUZCenter::registeredPlugCount() {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    return r.map.size();
}

std::size_t DUZCenter::pendingPlugCount() {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    return r.pending.size();
}

void DUZCenter::flushPendingPlugs() {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    r.pending.clear();
}

void DUZCenter::printMap() {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    std::string map, list;
    for (const auto& [key, plug] : r.map) map += key + "=" + plug->plugInfo() + " ";
    for (const auto& plug : r.pending) list += plug->plugInfo() + " ";
    pf::log::write("map:" + map + "\n");
    pf::log::write("list:" + list + "\n");
}

}  // namespace lunvex
