#include "app/site/center/DUZCenter.h"

#include <algorithm>
#include <filesystem>

#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "YWKit/Network/QXWebpImage.h"

#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Folders.h"

namespace lunvex {

DUZCenter& DUZCenter::shared() {
    // Never destroyed: work of the centre's queues (a registration ending after
    // its site's check, an unregistering) still reaches it and its caches while
    // the process exits.
    static auto* center = new DUZCenter;
    return *center;
}

std::string DUZCenter::signatureValue() const {
    auto v = pf::UserDefaults::standard()->stringForKey("DUZCenterSignature");
    return v && !v->empty() ? *v : std::string("Zaraza Lunvex");
}

bool DUZCenter::didSimulate(const std::string& pid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return simulated_.count(pid) > 0;
}

void DUZCenter::addSimulated(const std::string& pid) {
    std::lock_guard<std::mutex> lock(mutex_);
    simulated_.insert(pid);
}

std::string DUZCenter::uploadFolder() const { return (std::filesystem::path(pf::folders::libraryDir()) / "uploads").string(); }

void DUZCenter::addPickedUploadFile(const std::string& path) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    std::lock_guard<std::mutex> lock(mutex_);
    picked_.insert(ec ? path : canonical.string());
}

std::optional<std::string> DUZCenter::checkedUploadPath(const std::string& path, pf::ErrorOut error) const {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = pf::Error::make(kDUZUploadErrorDomain, 1, "Upload refused for \"" + path + "\": " + why);
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty path");
    if (path.find('\0') != std::string::npos) return refuse("NUL in path");
    namespace fs = std::filesystem;
    fs::path p(path);
    for (const auto& part : p)
        if (part == "..") return refuse("\"..\" in path");
    if (!p.is_absolute()) p = fs::path(uploadFolder()) / p;
    std::error_code ec;
    // Symlinks are resolved, so a link out of the folder is seen for what it points at.
    fs::path resolved = fs::weakly_canonical(p, ec);
    if (ec) return refuse("cannot resolve");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (picked_.count(resolved.string())) return resolved.string();
    }
    fs::path folder = fs::weakly_canonical(uploadFolder(), ec);
    if (ec) return refuse("no upload folder");
    auto rel = resolved.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == ".." || rel == ".") return refuse("outside the upload folder");
    return resolved.string();
}

}  // namespace lunvex

// ---------------------------------------------------------------------------
// Caches and the object type registry.


namespace lunvex {

namespace duz_center_detail {
constexpr std::size_t kPlugsInlineThreshold = 204800;
constexpr std::uint64_t kPlugsDataFreeSpace = 943718400;
constexpr std::size_t kMaxImageBytes = 20u * 1024u * 1024u;
constexpr int kMaxImageSide = 8192;

std::string madeFolder(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p.string();
}

std::shared_ptr<DUZCache> openCache(std::shared_ptr<DUZCache>& slot, std::mutex& m, DUZCache::Options options) {
    std::lock_guard lock(m);
    if (!slot) {
        options.allowedClasses = engineArchiveClasses();
        slot = DUZCache::open(std::move(options));
    }
    return slot;
}

bool isWebP(const pf::Data& d) {
    return d.size() >= 12 && std::equal(d.begin(), d.begin() + 4, "RIFF") && std::equal(d.begin() + 8, d.begin() + 12, "WEBP");
}

// Width and height from a PNG, GIF, JPEG or WebP header, read without decoding.
std::optional<std::pair<int, int>> headerSize(const pf::Data& d) {
    auto be16 = [&](std::size_t i) { return (d[i] << 8) | d[i + 1]; };
    auto le16 = [&](std::size_t i) { return d[i] | (d[i + 1] << 8); };
    auto be32 = [&](std::size_t i) {
        return static_cast<std::int64_t>((std::uint32_t(d[i]) << 24) | (d[i + 1] << 16) | (d[i + 2] << 8) | d[i + 3]);
    };
    if (d.size() >= 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return std::make_pair(static_cast<int>(std::min<std::int64_t>(be32(16), INT32_MAX)),
                              static_cast<int>(std::min<std::int64_t>(be32(20), INT32_MAX)));
    if (d.size() >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F') return std::make_pair(le16(6), le16(8));
    if (isWebP(d) && d.size() >= 30) {
        if (std::equal(d.begin() + 12, d.begin() + 16, "VP8X"))
            return std::make_pair(1 + (d[24] | (d[25] << 8) | (d[26] << 16)), 1 + (d[27] | (d[28] << 8) | (d[29] << 16)));
        if (std::equal(d.begin() + 12, d.begin() + 16, "VP8 ")) return std::make_pair(le16(26) & 0x3fff, le16(28) & 0x3fff);
        if (std::equal(d.begin() + 12, d.begin() + 16, "VP8L") && d.size() >= 25) {
            std::uint32_t b = d[21] | (d[22] << 8) | (d[23] << 16) | (std::uint32_t(d[24]) << 24);
            return std::make_pair(int(1 + (b & 0x3fff)), int(1 + ((b >> 14) & 0x3fff)));
        }
    }
    if (d.size() >= 4 && d[0] == 0xff && d[1] == 0xd8) {
        std::size_t i = 2;
        while (i + 9 < d.size()) {
            if (d[i] != 0xff) return std::nullopt;
            const int marker = d[i + 1];
            const std::size_t len = static_cast<std::size_t>(be16(i + 2));
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
                return std::make_pair(be16(i + 7), be16(i + 5));
            i += 2 + len;
        }
    }
    return std::nullopt;
}
}  // namespace duz_center_detail

DUZCenter::DUZCenter() {
    registerEngineObjectTypes(*this);
    installListThumbnailFilter(*this);
}

std::string DUZCenter::plugsFolderPath() {
    return duz_center_detail::madeFolder(std::filesystem::path(pf::folders::libraryDir()) / "com.qx.appconfigs" / "plugs");
}
std::string DUZCenter::plugsDataFolderPath() {
    return duz_center_detail::madeFolder(std::filesystem::path(pf::folders::cachesDir()) / "plugsCaches");
}
std::string DUZCenter::engineConfigCacheFolderPath() {
    return duz_center_detail::madeFolder(std::filesystem::path(pf::folders::libraryDir()) / "com.qx.appconfigs" / "egConfig");
}

std::shared_ptr<DUZCache> DUZCenter::plugsCache() {
    DUZCache::Options o;
    o.folder = plugsFolderPath();
    o.memory = false;
    o.inlineThreshold = duz_center_detail::kPlugsInlineThreshold;
    o.trimInterval = 1800;
    return duz_center_detail::openCache(plugsCache_, cacheMutex_, std::move(o));
}

std::shared_ptr<DUZCache> DUZCenter::plugsDataCache() {
    DUZCache::Options o;
    o.folder = plugsDataFolderPath();
    o.freeDiskSpaceLimit = duz_center_detail::kPlugsDataFreeSpace;
    o.trimInterval = 500;
    return duz_center_detail::openCache(plugsDataCache_, cacheMutex_, std::move(o));
}

std::shared_ptr<DUZCache> DUZCenter::engineConfigCache() {
    DUZCache::Options o;
    o.folder = engineConfigCacheFolderPath();
    o.trimInterval = 1200;
    return duz_center_detail::openCache(engineConfigCache_, cacheMutex_, std::move(o));
}

void DUZCenter::resetCachesForTesting() {
    std::lock_guard lock(cacheMutex_);
    plugsCache_.reset();
    plugsDataCache_.reset();
    engineConfigCache_.reset();
}

std::string DUZCenter::plugCacheKeyFrom(const std::string& dataName, const std::string& siteId) { return siteId + "_" + dataName; }

bool DUZCenter::savePlugCacheData(const pf::Value& value, const std::string& dataName, const std::string& siteId) {
    if (dataName.empty() || siteId.empty()) return false;
    auto cache = plugsDataCache();
    if (!cache) return false;
    cache->setObject(value, plugCacheKeyFrom(dataName, siteId));
    return true;
}

pf::Value DUZCenter::plugCacheData(const std::string& dataName, const std::string& siteId) {
    if (dataName.empty() || siteId.empty()) return {};
    auto cache = plugsDataCache();
    return cache ? cache->objectForKey(plugCacheKeyFrom(dataName, siteId)) : pf::Value();
}

std::optional<pf::Array> DUZCenter::plugCacheArrayData(const std::string& dataName, const std::string& siteId) {
    pf::Value v = plugCacheData(dataName, siteId);
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<pf::Value> DUZCenter::plugCacheNumber(const std::string& dataName, const std::string& siteId) {
    pf::Value v = plugCacheData(dataName, siteId);
    if (!v.isNumber()) return std::nullopt;
    return v;
}

std::optional<pf::Data> DUZCenter::plugCacheNSData(const std::string& dataName, const std::string& siteId) {
    if (dataName.empty() || siteId.empty()) return std::nullopt;
    auto cache = plugsDataCache();
    if (!cache || !cache->containsObjectForKey(plugCacheKeyFrom(dataName, siteId))) return std::nullopt;
    pf::Value v = cache->objectForKey(plugCacheKeyFrom(dataName, siteId));
    if (!v.isData()) return std::nullopt;
    return v.asData();
}

void DUZCenter::removePlugCacheFromPrefix(const std::string& siteId) {
    if (siteId.empty()) return;
    if (auto cache = plugsDataCache()) cache->removeAllPrefixKey(siteId + "_");
}

void DUZCenter::plugsDataCache_setObject(const pf::Value& value, const std::string& key) {
    if (auto cache = plugsDataCache()) cache->setObject(value, key);
}
pf::Value DUZCenter::plugsCache_objectForKey(const std::string& key) {
    auto cache = plugsDataCache();
    return cache ? cache->objectForKey(key) : pf::Value();
}
void DUZCenter::plugsDataCache_setMMObject(const pf::Value& value, const std::string& key) {
    if (auto cache = plugsDataCache()) cache->setMMObject(value, key);
}
pf::Value DUZCenter::plugsDataCache_MMObjectForKey(const std::string& key) {
    auto cache = plugsDataCache();
    return cache ? cache->MMObjectForKey(key) : pf::Value();
}
void DUZCenter::cleanDisk() {
    if (auto cache = plugsDataCache()) cache->removeAllDiskObjects();
}
void DUZCenter::removeSitePlugParser(const std::string& name, std::int64_t type) {
    auto key = DUZUtils::CacheDataKeyForParser(name, type);
    if (!key) return;
    if (auto cache = plugsCache()) cache->removeObjectForKey(*key);
}
void DUZCenter::removeAllSiteCache() {
    if (auto cache = plugsCache()) cache->removeAllObjects();
    if (auto cache = plugsDataCache()) cache->removeAllObjects();
}

std::optional<pf::Data> DUZCenter::PNGDataFromImageData(const pf::Data& data, pf::ErrorOut error) {
    namespace d = duz_center_detail;
    auto refuse = [&](std::int64_t code, const std::string& why) -> std::optional<pf::Data> {
        if (error) *error = pf::Error::make(kDUZCacheErrorDomain, code, why);
        return std::nullopt;
    };
    if (data.empty()) return refuse(10, "no image data");
    if (data.size() > d::kMaxImageBytes) return refuse(11, "image larger than 20 MB");
    auto size = d::headerSize(data);
    if (!size) return refuse(12, "not a known image format");
    if (size->first <= 0 || size->second <= 0 || size->first > d::kMaxImageSide || size->second > d::kMaxImageSide)
        return refuse(13, "image larger than 8192 pixels a side");
    if (d::isWebP(data)) {
        auto webp = yw::QXWebpImage::imageWithWebpData(data);
        if (!webp) return refuse(14, "unreadable WebP image");
        return webp->PNGRepresentation();
    }
    return data;
}

void DUZCenter::registerPlugObjClass(ObjectFactory factory, const std::string& objName, std::uint64_t type) {
    if (!factory || objName.empty()) return;
    std::lock_guard lock(registryMutex_);
    plugObjRegisterMap_.try_emplace(std::make_pair(objName, type), TypeEntry{std::move(factory), type});
}

std::shared_ptr<QXEObject> DUZCenter::plugObjClassForObjName(const std::string& objName, std::uint64_t type, bool userDefault) {
    if (objName.empty()) return nullptr;
    ObjectFactory factory;
    {
        std::lock_guard lock(registryMutex_);
        auto it = plugObjRegisterMap_.find(std::make_pair(objName, type));
        if (it == plugObjRegisterMap_.end()) {
            it = plugObjRegisterMap_.find(std::make_pair(objName, std::uint64_t{99}));
            if (it != plugObjRegisterMap_.end()) type = 99;
        }
        if (it != plugObjRegisterMap_.end()) {
            factory = it->second.factory;
            type = it->second.siteType;
        }
    }
    return QXEObjectSubClass(factory, objName, type, userDefault);
}

std::shared_ptr<QXEObject> DUZCenter::QXEObjectSubClass(const ObjectFactory& factory, const std::string& objName,
                                                         std::uint64_t type, bool userDefault) {
    std::shared_ptr<QXEObject> object = factory ? factory() : nullptr;
    if (!object) {
        if (!userDefault) return nullptr;
        object = std::make_shared<QXEObject>();
    }
    object->setObjName(objName);
    object->setSiteType(type);
    return object;
}

}  // namespace lunvex
