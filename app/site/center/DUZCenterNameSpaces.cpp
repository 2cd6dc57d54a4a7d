// Name spaces, run-global objects and storage objects of the plug-in centre,
// all kept in engineConfigCache.
#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/rules/QXEVariables.h"
#include "foundation/crypto/Digest.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/url/URL.h"
#include "foundation/value/UUID.h"

namespace lunvex {

namespace {
namespace duz_center_ns_detail {
constexpr const char* kNameSpaceListKey = "en_all_name_space_id";

pf::DispatchQueuePtr storeQueue() {
    static pf::DispatchQueuePtr q = pf::DispatchQueue::create("com.qx.duz_center_store", pf::DispatchQueue::Attr::Serial,
                                                              pf::QoS::Background);
    return q;
}

std::string nowDescription() {
    auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S +0000", &tm);
    return buf;
}
}  // namespace duz_center_ns_detail
}  // namespace

std::string DUZCenter::getNewNameSpace() {
    std::string text = duz_center_ns_detail::nowDescription() + pf::uuidString();
    return "NSID_" + pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text)));
}

std::string DUZCenter::getSiteKey(const std::string& siteId, const std::string& nameSpace) {
    return "NSID_" + siteId + "_" + (nameSpace.size() > 5 ? nameSpace.substr(5) : std::string());
}

std::vector<std::string> DUZCenter::nameSpaceList() {
    std::lock_guard lock(nameSpaceMutex_);
    if (!nameSpaceList_) {
        nameSpaceList_.emplace();
        if (auto cache = engineConfigCache()) {
            auto stored = cache->objectForKey(duz_center_ns_detail::kNameSpaceListKey);
            if (stored.isArray())
                for (auto& v : stored.asArray())
                    if (v.isString() && cache->containsObjectForKey(v.asString())) nameSpaceList_->push_back(v.asString());
        }
    }
    return *nameSpaceList_;
}

void DUZCenter::saveNameSpaceList() {
    auto list = nameSpaceList();
    auto cache = engineConfigCache();
    if (!cache) return;
    if (list.empty()) {
        cache->removeObjectForKey(duz_center_ns_detail::kNameSpaceListKey);
        return;
    }
    pf::Array a;
    for (auto& s : list) a.emplace_back(s);
    cache->setObject(pf::Value(a), duz_center_ns_detail::kNameSpaceListKey);
}

void DUZCenter::namespacelistChanged(const std::string& nameSpace, bool state) {
    saveNameSpaceList();
    pf::Dictionary info;
    info.set("count", pf::Value(static_cast<std::int64_t>(nameSpaceList().size())));
    info.set("changed", pf::Value(nameSpace));
    info.set("state", pf::Value(state));
    pf::NotificationCenter::defaultCenter().post(kQXNameSpaceListChangedNotification, nullptr, info);
}

void DUZCenter::addNameSpace(const std::string& nameSpace, std::int64_t index) {
    {
        std::lock_guard lock(nameSpaceMutex_);
        nameSpaceList();
        auto& list = *nameSpaceList_;
        if (nameSpace.empty() || std::find(list.begin(), list.end(), nameSpace) != list.end()) return;
        if (index < 0 || index > static_cast<std::int64_t>(list.size())) list.push_back(nameSpace);
        else list.insert(list.begin() + index, nameSpace);
    }
    namespacelistChanged(nameSpace, true);
}

void DUZCenter::removeNameSpace(const std::string& nameSpace) {
    {
        std::lock_guard lock(nameSpaceMutex_);
        nameSpaceList();
        auto& list = *nameSpaceList_;
        auto it = std::find(list.begin(), list.end(), nameSpace);
        if (it == list.end()) return;
        list.erase(it);
    }
    namespacelistChanged(nameSpace, true);
}

std::shared_ptr<QXESuperGlobalVariables> DUZCenter::runGlobalObjectMade(const std::string& nameSpace, std::int64_t index) {
    if (nameSpace.empty()) return nullptr;
    std::shared_ptr<QXESuperGlobalVariables> object;
    {
        std::lock_guard lock(nameSpaceMutex_);
        auto it = userGlobalDictionary_.find(nameSpace);
        if (it != userGlobalDictionary_.end()) {
            object = it->second;
            index = -1;
        } else if (auto stored = getRunGlobalObjectCache(nameSpace)) {
            object = stored;
            userGlobalDictionary_[nameSpace] = object;
            index = -1;
        } else {
            object = std::make_shared<QXESuperGlobalVariables>();
            userGlobalDictionary_[nameSpace] = object;
        }
    }
    addNameSpace(nameSpace, index);
    return object;
}

std::shared_ptr<QXESuperGlobalVariables> DUZCenter::runGlobalObject(const std::string& nameSpace) { return runGlobalObjectMade(nameSpace, -1); }

std::shared_ptr<QXESuperGlobalVariables> DUZCenter::addRunGlobalObject(const std::string& nameSpace, std::int64_t index) {
    return runGlobalObjectMade(nameSpace, index);
}

std::shared_ptr<QXESuperGlobalVariables> DUZCenter::getRunGlobalObjectCache(const std::string& nameSpace) {
    if (nameSpace.empty()) return nullptr;
    auto cache = engineConfigCache();
    if (!cache) return nullptr;
    auto v = cache->objectForKey(nameSpace);
    return v.isObject() ? v.asObjectOf<QXESuperGlobalVariables>() : nullptr;
}

void DUZCenter::saveRunGlobalObject(const std::shared_ptr<QXESuperGlobalVariables>& object, const std::string& nameSpace, bool background) {
    if (!object || nameSpace.empty()) return;
    auto cache = engineConfigCache();
    if (!cache) return;
    if (!background) {
        cache->setObject(pf::Value(object), nameSpace);
        return;
    }
    {
        std::lock_guard lock(storeMutex_);
        ++pendingStores_;
    }
    duz_center_ns_detail::storeQueue()->async([this, cache, object, nameSpace] {
        cache->setObject(pf::Value(object), nameSpace);
        std::lock_guard lock(storeMutex_);
        --pendingStores_;
    });
}

void DUZCenter::delRunGlobalObjectWithNameSpace(const std::string& nameSpace, bool background) {
    auto cache = engineConfigCache();
    if (!cache || nameSpace.empty()) return;
    if (!background) {
        cache->removeObjectForKey(nameSpace);
        return;
    }
    {
        std::lock_guard lock(storeMutex_);
        ++pendingStores_;
    }
    duz_center_ns_detail::storeQueue()->async([this, cache, nameSpace] {
        cache->removeObjectForKey(nameSpace);
        std::lock_guard lock(storeMutex_);
        --pendingStores_;
    });
}

void DUZCenter::delRunGlobalObject(const std::string& nameSpace) {
    bool inMemory = false;
    {
        std::lock_guard lock(nameSpaceMutex_);
        inMemory = userGlobalDictionary_.erase(nameSpace) > 0;
    }
    if (inMemory) delRunGlobalObjectWithNameSpace(nameSpace, true);
    removeNameSpace(nameSpace);
}

void DUZCenter::setRunGlobalObject(const std::string& nameSpace, const pf::Array& values, const std::vector<std::string>& keys) {
    if (nameSpace.empty() || keys.empty() || values.empty() || keys.size() != values.size()) return;
    auto object = runGlobalObject(nameSpace);
    if (!object) return;
    auto& web = object->web();
    int changes = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const pf::Value& v = values[i];
        if (v.isNull()) {
            if (!web.get(keys[i]).isNull()) {
                web.remove(keys[i]);
                ++changes;
            }
            continue;
        }
        pf::Value present = web.get(keys[i]);
        if (present.isNull() || present.type() != v.type() || !(present == v)) {
            web.set(keys[i], v);
            ++changes;
        }
    }
    if (changes > 0) saveRunGlobalObject(object, nameSpace, true);
}

void DUZCenter::setRunGlobalObject(const std::string& nameSpace, const pf::Value& value, const std::string& key) {
    setRunGlobalObject(nameSpace, pf::Array{value}, std::vector<std::string>{key});
}

void DUZCenter::setRunGlobalObjectOthers(const std::string& nameSpace, const pf::Value& value, const std::string& key) {
    if (key.empty()) return;
    auto object = runGlobalObject(nameSpace);
    if (!object) return;
    if (value.isNull()) object->web().remove(key);
    else object->web().set(key, value);
}

pf::Value DUZCenter::getRunGlobalObjectWebValue(const std::string& nameSpace, const std::string& key) {
    if (nameSpace.empty() || key.empty()) return pf::Value();
    auto object = runGlobalObject(nameSpace);
    return object ? object->web().get(key) : pf::Value();
}

void DUZCenter::setBrowser(const std::string& nameSpace, const std::optional<std::string>& pageURL, const pf::Value& others) {
    if (nameSpace.empty()) return;
    std::optional<pf::URL> url;
    if (pageURL) url = pf::URL::parse(*pageURL);

    auto hostOf = [&]() -> pf::Value {
        if (!url || !url->host() || url->host()->empty()) return pf::Value();
        return pf::Value(*url->host());
    };
    pf::Array values{hostOf(), pageURL ? pf::Value(*pageURL) : pf::Value(), others};
    std::vector<std::string> keys{"host", "url", "others"};
    if (pageURL && !(url && url->isFileURL())) {
        values.push_back(pf::Value(*pageURL));
        values.push_back(hostOf());
        keys.push_back("lasturl");
        keys.push_back("lasthost");
    }
    setRunGlobalObject(nameSpace, values, keys);
}

void DUZCenter::clearRunGrlobalObjectAllHistory() {
    for (auto& ns : nameSpaceList())
        setRunGlobalObject(ns, pf::Array{pf::Value(), pf::Value(), pf::Value(), pf::Value()},
                           std::vector<std::string>{"host", "url", "lasturl", "lasthost"});
}

std::shared_ptr<QXEStorage> DUZCenter::setGlobalStorageObject(const std::shared_ptr<QXEStorage>& storage, const std::string& siteId,
                                                              const std::string& nameSpace) {
    if (siteId.empty()) return nullptr;
    auto cache = engineConfigCache();
    if (!cache) return nullptr;
    std::string key = getSiteKey(siteId, nameSpace);
    auto present = cache->objectForKey(key);
    if (!present.isNull()) {
        auto kept = present.isObject() ? present.asObjectOf<QXEStorage>() : nullptr;
        if (kept && storage && kept->updateFromObject(storage, true) > 0) cache->setObject(pf::Value(kept), key);
        return kept;
    }
    if (!storage) return nullptr;
    cache->setObject(pf::Value(storage), key);
    return storage;
}

std::shared_ptr<QXEStorage> DUZCenter::getGlobalStorageObject(const std::string& siteId, const std::string& nameSpace) {
    if (siteId.empty()) return nullptr;
    auto cache = engineConfigCache();
    if (!cache) return nullptr;
    auto v = cache->objectForKey(getSiteKey(siteId, nameSpace));
    return v.isObject() ? v.asObjectOf<QXEStorage>() : nullptr;
}

void DUZCenter::flushBackgroundStores() {
    duz_center_ns_detail::storeQueue()->sync([] {});
}

}  // namespace lunvex
