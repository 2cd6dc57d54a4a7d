#include "app/site/plugins/DUZCenterPlugStore.h"

#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenter.h"
#include "corvik/QXDispatchQueue.h"

namespace lunvex {

DUZCenterPlugStore::DUZCenterPlugStore() { pf::Coding::registerClass(QXSiteXMLInfo::kClassName, &QXSiteXMLInfo::initWithCoder); }

std::shared_ptr<DUZCenterPlugStore> DUZCenterPlugStore::shared() {
    // Never destroyed: background checks may reach it while the process exits.
    static auto* store = new std::shared_ptr<DUZCenterPlugStore>(new DUZCenterPlugStore());
    return *store;
}

bool DUZCenterPlugStore::siteXMLInfoDataExistCache(const QXSiteXMLInfo& info) {
    auto key = info.cacheDataKey();
    auto cache = DUZCenter::shared().plugsCache();
    return key && cache && cache->containsObjectForKey(*key);
}

bool DUZCenterPlugStore::setDataToCache(const pf::Data& data, const QXSiteXMLInfo& info) {
    auto key = info.cacheDataKey();
    auto cache = DUZCenter::shared().plugsCache();
    if (!key || !cache) return false;
    if (data.empty()) {
        cache->removeObjectForKey(*key);
        return true;
    }
    return cache->setObject(pf::Value(data), *key);
}

void DUZCenterPlugStore::saveSiteXMLInfoToCache(const QXSiteXMLInfo& info) {
    auto key = info.cacheKey();
    auto cache = DUZCenter::shared().plugsCache();
    if (!key || !cache) return;
    // The descriptor itself: a copy would leave out the server install date.
    auto object = std::const_pointer_cast<pf::Object>(info.weak_from_this().lock());
    if (object) cache->setObject(pf::Value(object), *key);
}

void DUZCenterPlugStore::siteXMLInfoDataValid(const QXSiteXMLInfo& info, bool syn, DataBlock block) {
    auto key = info.cacheDataKey();
    if (!key || !block) return;
    auto read = [key = *key, block = std::move(block)] {
        std::optional<pf::Data> data;
        if (auto cache = DUZCenter::shared().plugsCache()) {
            auto value = cache->objectForKey(key);
            if (value.isData()) data = value.asData();
        }
        block(std::move(data));
    };
    if (syn) read();
    else corvik::QXDispatchQueue::globalQueue()->dispatchAsync(std::move(read));
}

std::shared_ptr<QXSiteXMLInfo> DUZCenterPlugStore::loadSiteXMLInfoFromCacheName(const std::optional<std::string>& cacheName) {
    auto cache = DUZCenter::shared().plugsCache();
    if (!cacheName || !cache) return nullptr;
    auto info = cache->objectForKey(*cacheName).asObjectOf<QXSiteXMLInfo>();
    if (info) info->setStore(shared_from_this());
    return info;
}

bool DUZCenterPlugStore::siteXMLInfoObjExistCache(const QXSiteXMLInfo& info) {
    auto key = info.cacheKey();
    auto cache = DUZCenter::shared().plugsCache();
    return key && cache && cache->containsObjectForKey(*key);
}

void DUZCenterPlugStore::removeSitePlug(const QXSiteXMLInfo& info, bool all) {
    auto cache = DUZCenter::shared().plugsCache();
    if (!cache) return;
    if (auto key = info.cacheKey()) cache->removeObjectForKey(*key);
    // The raw rule data lives in the plugs cache as well: "all" drops it there.
    if (all)
        if (auto key = info.cacheDataKey()) cache->removeObjectForKey(*key);
}

}  // namespace lunvex
