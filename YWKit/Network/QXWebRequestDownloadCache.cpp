#include "YWKit/Network/QXWebRequestDownloadCache.h"

#include <atomic>
#include <cctype>
#include <filesystem>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXInUtils.h"
#include "YWKit/Network/QXWebURL.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/Path.h"
#include "foundation/value/PropertyList.h"
#include "foundation/value/UUID.h"

namespace yw {
namespace fs = std::filesystem;
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::atomic<bool> g_launchClearFlag{false};
std::atomic<bool> g_sessionClearedAtLaunch{false};

std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

std::string parentOf(const std::string& path) { return fs::path(path).parent_path().string(); }

bool isFile(const std::string& path) {
    bool dir = false;
    return pf::FileManager::defaultManager().fileExistsAtPath(path, &dir) && !dir;
}

// Copies through a temporary file in the same folder and renames it into
// place, so the file is either the old one or the whole new one.
bool copyFileReplacing(const std::string& from, const std::string& to) {
    std::string tmp = to + ".tmp-" + pf::uuidString();
    std::error_code ec;
    if (!fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, to, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<pf::Dictionary> readHeaderFile(const std::string& path) {
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(path);
    if (!bytes) return std::nullopt;
    auto v = pf::plistParse(*bytes);
    if (!v || !v->isDictionary()) return std::nullopt;
    return v->asDictionary();
}

bool writeHeaderFile(const std::string& path, const pf::Dictionary& headers) {
    auto bytes = pf::plistSerialize(pf::Value(headers), pf::PropertyListFormat::XML);
    if (!bytes) return false;
    return pf::FileManager::defaultManager().createFileAtPath(path, &*bytes);
}

std::string stemOf(const std::string& path) { return asciiLower(fs::path(path).stem().string()); }

pf::Error cacheFailure(const char* name, const std::string& reason) {
    return pf::Error(name, 0, pf::Dictionary{{pf::kLocalizedDescriptionKey, pf::Value(reason)},
                                             {"NSLocalizedFailureReason", pf::Value(reason)}});
}

}  // namespace

// ---------------------------------------------------------------------------
// Work queue

pf::DispatchQueuePtr QXWebRequestDownloadCache_creation_queue() {
    static pf::DispatchQueuePtr q = pf::DispatchQueue::create("QXWebRequestDownloadCache_creation_queue");
    return q;
}
void Syn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block) {
    if (block) QXWebRequestDownloadCache_creation_queue()->sync(std::move(block));
}
void Asyn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block) {
    if (block) QXWebRequestDownloadCache_creation_queue()->async(std::move(block));
}
void Barrier_asyn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block) {
    if (block) QXWebRequestDownloadCache_creation_queue()->barrierAsync(std::move(block));
}
void Barrier_syn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block) {
    if (block) QXWebRequestDownloadCache_creation_queue()->barrierSync(std::move(block));
}

// ---------------------------------------------------------------------------
// Construction

std::recursive_mutex& QXWebRequestDownloadCache::defaultAccessLock() {
    static std::recursive_mutex m;
    return m;
}

QXWebRequestDownloadCache::QXWebRequestDownloadCache() {
    // The process-wide flag is taken before the storage path is set, so a
    // flag set before the first cache is made clears the session store once.
    mLuanchClearFlag_ = g_launchClearFlag.load();
    shouldRespectCacheControlHeaders_ = true;
    defaultCachePolicy_ = 2;
    std::string root = RequestCacheRootDir();
    QXFileUtil::createFullDirectoryIfNecessary(root);
    std::optional<pf::Error> err;
    if (!setStoragePath(root, &err) && err)
        QXLog::file(__FILE__, __func__, __LINE__, "%s", err->localizedDescription().c_str());
}

QXWebRequestDownloadCache::Ptr QXWebRequestDownloadCache::initWithStorageRelativePath(const std::optional<std::string>&,
                                                                                     bool clearSessionCache) {
    auto c = init();
    c->mLuanchClearFlag_ = clearSessionCache;
    if (auto s = c->sessionCacheFolderPath()) QXFileUtil::createFullDirectoryIfNecessary(*s);
    if (auto p = c->permanentCacheFolderPath()) QXFileUtil::createFullDirectoryIfNecessary(*p);
    return c;
}

QXWebRequestDownloadCache::Ptr QXWebRequestDownloadCache::shareDownloadCache() {
    static Ptr shared = initWithStorageRelativePath(std::nullopt, true);
    return shared;
}

void QXWebRequestDownloadCache::SetLuanchClearFlag(bool flag) { g_launchClearFlag = flag; }

// ---------------------------------------------------------------------------
// Folders

std::string QXWebRequestDownloadCache::AppCacheDir() {
    std::string dir = appCacheDir(pf::FileManager::defaultManager());
    QXFileUtil::createFullDirectoryIfNecessary(dir);
    return dir;
}
std::string QXWebRequestDownloadCache::RequestCacheRootDir() { return joinPath(AppCacheDir(), kQXRequestCacheFolderName); }
std::string QXWebRequestDownloadCache::SessionCacheFolderPath() { return joinPath(RequestCacheRootDir(), kQXSessionStoreName); }
std::string QXWebRequestDownloadCache::PermanentCacheFolderPath() {
    return joinPath(RequestCacheRootDir(), kQXPermanentStoreName);
}

std::optional<std::string> QXWebRequestDownloadCache::sessionCacheFolderPath() const {
    auto root = storagePath();
    if (!root) return std::nullopt;
    return joinPath(*root, kQXSessionStoreName);
}
std::optional<std::string> QXWebRequestDownloadCache::permanentCacheFolderPath() const {
    auto root = storagePath();
    if (!root) return std::nullopt;
    return joinPath(*root, kQXPermanentStoreName);
}
std::optional<std::string> QXWebRequestDownloadCache::sessionCacheFolderPathFor(const std::optional<std::string>& relative) const {
    auto f = sessionCacheFolderPath();
    if (!f || !relative) return std::nullopt;
    return joinInside(*f, *relative);
}
std::optional<std::string> QXWebRequestDownloadCache::permanentCacheFolderPathFor(const std::optional<std::string>& relative) const {
    auto f = permanentCacheFolderPath();
    if (!f || !relative) return std::nullopt;
    return joinInside(*f, *relative);
}

// ---------------------------------------------------------------------------
// Sizes

std::int64_t QXWebRequestDownloadCache::QXSessionCacheSize() { return QXFileUtil::folderSizeAtPath3(SessionCacheFolderPath()); }
std::int64_t QXWebRequestDownloadCache::QXPermanentCacheSize() {
    return QXFileUtil::folderSizeAtPath3(PermanentCacheFolderPath());
}

std::int64_t QXWebRequestDownloadCache::QXRequestCacheSize() {
    std::int64_t total = QXSessionCacheSize();
    std::string store = PermanentCacheFolderPath();
    auto entries = pf::FileManager::defaultManager().contentsOfDirectoryAtPath(store);
    if (entries)
        for (const auto& e : *entries) total += QXFileUtil::folderSizeAtPath3(joinPath(store, e));
    return total;
}

std::int64_t QXWebRequestDownloadCache::QXRequestCacheSizeAnd(std::int64_t* offlineSize) {
    std::int64_t total = QXSessionCacheSize(), offline = 0;
    std::string store = PermanentCacheFolderPath();
    auto entries = pf::FileManager::defaultManager().contentsOfDirectoryAtPath(store);
    if (entries) {
        for (const auto& e : *entries) {
            std::string p = joinPath(store, e);
            std::int64_t size = isFile(p) ? static_cast<std::int64_t>(fs::file_size(p)) : QXFileUtil::folderSizeAtPath3(p);
            if (e.find("_offline") != std::string::npos)
                offline += size;
            else
                total += size;
        }
    }
    if (offlineSize) *offlineSize = offline;
    return total;
}

// ---------------------------------------------------------------------------
// Storage path and policy

std::optional<std::string> QXWebRequestDownloadCache::storagePath() const {
    Lock g(accessLock());
    return storagePath_;
}

bool QXWebRequestDownloadCache::setStoragePath(const std::optional<std::string>& path, pf::ErrorOut error) {
    std::unique_lock<std::recursive_mutex> g(accessLock());
    if (path == storagePath_) return true;
    if (mLuanchClearFlag_ && !g_sessionClearedAtLaunch.exchange(true)) ClearCachedResponsesForStoragePolicy(0);
    storagePath_ = path;
    if (!path) return true;
    auto& fm = pf::FileManager::defaultManager();
    for (const std::string& folder :
         {*path, joinPath(*path, kQXSessionStoreName), joinPath(*path, kQXPermanentStoreName)}) {
        bool dir = false;
        if (fm.fileExistsAtPath(folder, &dir)) {
            if (dir) continue;
            g.unlock();
            if (error)
                *error = cacheFailure(kQXFileExistsAtCachePath, "Cannot create a directory for the cache at '" + folder +
                                                                   "', because a file already exists");
            return false;
        }
        fm.createDirectoryAtPath(folder, true);
        if (!fm.fileExistsAtPath(folder, &dir) || !dir) {
            g.unlock();
            if (error)
                *error = cacheFailure(kQXFailedToCreateCacheDirectory,
                                      "Failed to create a directory for the cache at '" + folder + "'");
            return false;
        }
    }
    return true;
}

std::int64_t QXWebRequestDownloadCache::defaultCachePolicy() const {
    Lock g(accessLock());
    return defaultCachePolicy_;
}
void QXWebRequestDownloadCache::setDefaultCachePolicy(std::int64_t policy) {
    Lock g(accessLock());
    defaultCachePolicy_ = policy;
}

// ---------------------------------------------------------------------------
// Paths

std::optional<std::string> QXWebRequestDownloadCache::joinInside(const std::string& store, const std::string& relative) {
    // Strictly below the store folder: an empty relative path names none of its files.
    if (relative.empty()) return std::nullopt;
    auto joined = pf::path::joinInside(store, relative);
    if (!joined) return std::nullopt;
    return pf::path::normalize(*joined);
}

std::optional<std::string> QXWebRequestDownloadCache::storeFolder(std::int64_t storagePolicy) const {
    return storagePolicy == 0 ? sessionCacheFolderPath() : permanentCacheFolderPath();
}

std::optional<std::string> QXWebRequestDownloadCache::storePath(const QXWebURLProtocolPtr& record,
                                                                const std::optional<std::string>& relative,
                                                                bool makeFolder) {
    if (!record || !relative) return std::nullopt;
    Lock g(accessLock());
    auto store = storeFolder(record->cacheStoragePolicy());
    if (!store) return std::nullopt;
    auto path = joinInside(*store, *relative);
    if (!path) {
        QXLog::file(__FILE__, __func__, __LINE__, "cache path leaves its store, refused: %s", relative->c_str());
        return std::nullopt;
    }
    if (makeFolder) QXFileUtil::createFullDirectoryIfNecessary(parentOf(*path));
    return path;
}

std::optional<std::string> QXWebRequestDownloadCache::pathToStoreCachedResponseDataForRequest(const QXWebURLProtocolPtr& record) {
    if (!record) return std::nullopt;
    return storePath(record, record->cacheRelativeResponseDataPath(), true);
}

std::optional<std::string> QXWebRequestDownloadCache::pathToStoreCachedResponseHeadersForRequest(
    const QXWebURLProtocolPtr& record) {
    if (!record) return std::nullopt;
    return storePath(record, record->cacheRelativeResponseHeaderPath(), true);
}

std::optional<std::string> QXWebRequestDownloadCache::pathToStoreCachedResponseDataForRequestWebURL(
    const QXWebURLProtocolPtr& record, bool origin) {
    if (!record) return std::nullopt;
    if (!origin) return pathToStoreCachedResponseDataForRequest(record);
    if (!record->haveCacheOriginData()) return std::nullopt;
    return storePath(record, record->cacheOriginRelativeResponseDataPath(), true);
}

std::optional<std::string> QXWebRequestDownloadCache::pathToStoreCachedResponseHeaderForRequestWebURL(
    const QXWebURLProtocolPtr& record, bool origin) {
    if (!record) return std::nullopt;
    if (!origin) return pathToStoreCachedResponseHeadersForRequest(record);
    if (!record->haveCacheOriginData()) return std::nullopt;
    return storePath(record, record->cacheOriginRelativeResponseHeaderPath(), true);
}

std::optional<std::string> QXWebRequestDownloadCache::pathToForURL(const QXWebURLProtocolPtr& record, bool header) {
    if (!record) return std::nullopt;
    Lock g(accessLock());
    if (!storagePath()) return std::nullopt;
    std::string relative = header ? record->cacheRelativeResponseHeaderPath() : record->cacheRelativeResponseDataPath();
    std::int64_t policy = record->cacheStoragePolicy();
    auto primaryStore = storeFolder(policy);
    auto secondaryStore = storeFolder(policy == 0 ? 1 : 0);
    if (!primaryStore || !secondaryStore) return std::nullopt;
    auto primary = joinInside(*primaryStore, relative);
    auto secondary = joinInside(*secondaryStore, relative);
    if (!primary || !secondary) return std::nullopt;
    if (isFile(*primary)) return primary;
    if (isFile(*secondary)) {
        QXFileUtil::createFullDirectoryIfNecessary(parentOf(*primary));
        if (!copyFileReplacing(*secondary, *primary)) return std::nullopt;
        return isFile(*primary) ? primary : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> QXWebRequestDownloadCache::pathToCachedResponseDataForRequest(const QXWebURLProtocolPtr& record) {
    return pathToForURL(record, false);
}
std::optional<std::string> QXWebRequestDownloadCache::pathToCachedResponseHeadersForRequest(const QXWebURLProtocolPtr& record) {
    return pathToForURL(record, true);
}

std::optional<std::string> QXWebRequestDownloadCache::pathToFileFrom(const QXWebURLProtocolPtr& record, bool header) {
    if (!record) return std::nullopt;
    Lock g(accessLock());
    std::string relative = header ? record->cacheRelativeResponseHeaderPath() : record->cacheRelativeResponseDataPath();
    for (auto store : {sessionCacheFolderPath(), permanentCacheFolderPath()}) {
        if (!store) continue;
        auto p = joinInside(*store, relative);
        if (p && isFile(*p)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> QXWebRequestDownloadCache::downloadCachePathFromQXWebURL(const QXWebURLProtocolPtr& record) {
    return shareDownloadCache()->pathToStoreCachedResponseDataForRequestWebURL(record, false);
}
std::optional<std::string> QXWebRequestDownloadCache::downloadCacheHeaderPathFromQXWebURL(const QXWebURLProtocolPtr& record) {
    return shareDownloadCache()->pathToStoreCachedResponseHeaderForRequestWebURL(record, false);
}
std::optional<std::string> QXWebRequestDownloadCache::downloadOriginCachePathFromQXWebURL(const QXWebURLProtocolPtr& record) {
    return shareDownloadCache()->pathToStoreCachedResponseDataForRequestWebURL(record, true);
}
std::optional<std::string> QXWebRequestDownloadCache::downloadOriginHeaderCachePathFromQXWebURL(
    const QXWebURLProtocolPtr& record) {
    return shareDownloadCache()->pathToStoreCachedResponseHeaderForRequestWebURL(record, true);
}

// ---------------------------------------------------------------------------
// Reading

std::optional<pf::Dictionary> QXWebRequestDownloadCache::cachedResponseHeadersForRequest(const QXWebURLProtocolPtr& record) {
    Lock g(accessLock());
    auto path = pathToCachedResponseHeadersForRequest(record);
    if (!path) return std::nullopt;
    return readHeaderFile(*path);
}

std::optional<pf::Data> QXWebRequestDownloadCache::cachedResponseDataForRequest(const QXWebURLProtocolPtr& record) {
    Lock g(accessLock());
    auto path = pathToCachedResponseDataForRequest(record);
    if (!path) return std::nullopt;
    return pf::FileManager::defaultManager().contentsAtPath(*path);
}

std::optional<QXURLResponse> QXWebRequestDownloadCache::cachedHTTPURLResponseForRequest(const QXWebURLProtocolPtr& record) {
    if (!record) return std::nullopt;
    auto headers = cachedResponseHeadersForRequest(record);
    if (!headers) return std::nullopt;
    pf::HTTPURLResponse r;
    if (auto u = record->url()) r.url = *u;
    r.statusCode = static_cast<int>(headers->get(kQXCacheStatusCodeKey).integerValue());
    for (const auto& [k, v] : *headers) r.headers.append(k, v.isString() ? v.asString() : v.description());
    return QXURLResponse(std::move(r));
}

bool QXWebRequestDownloadCache::isCachedDataCurrentForRequest(const QXWebURLProtocolPtr& record) {
    if (!record) return false;
    Lock g(accessLock());
    if (!storagePath()) return false;
    auto stored = cachedResponseHeadersForRequest(record);
    if (!stored) return false;
    if (!pathToCachedResponseDataForRequest(record)) return false;
    if (record->responseStatusCode() == 304) return true;
    auto fresh = record->responseHeader();
    if (fresh && record->complete()) {
        for (const char* key : {"Etag", "Last-Modified"}) {
            const pf::Value& mine = QXHeaderValue(*fresh, key);
            const pf::Value& theirs = QXHeaderValue(*stored, key);
            if (mine.isNull() || mine != theirs) return false;
        }
    }
    if (shouldRespectCacheControlHeaders()) {
        const pf::Value& expires = stored->get(kQXCacheExpiresKey);
        if (!expires.isNumber()) return false;
        return expires.doubleValue() >= pf::Date::now().secondsSince1970;
    }
    return true;
}

bool QXWebRequestDownloadCache::canUseCachedDataForRequest(const QXWebURLProtocolPtr& record) {
    if (!record) return false;
    auto origin = record->originURL();
    if (origin && origin == record->url() && record->redirectURL()) return false;
    std::int64_t policy = record->cachePolicy();
    if (policy == 1 || policy == 4) return false;
    if (policy == 5) return true;
    if (!cachedResponseHeadersForRequest(record) || !pathToCachedResponseDataForRequest(record)) return false;
    if (policy == 2) return true;
    if (policy == 3 && record->complete()) return true;
    if (policy == 0) return isCachedDataCurrentForRequest(record);
    return false;
}

// ---------------------------------------------------------------------------
// Writing and removing

bool QXWebRequestDownloadCache::isPrivateHeaderField(const std::string& name) {
    std::string lc = asciiLower(name);
    return lc == "set-cookie" || lc == "set-cookie2" || lc == "cookie" || lc == "authorization" ||
           lc == "proxy-authorization" || lc == "www-authenticate" || lc == "proxy-authenticate" ||
           lc == "authentication-info" || lc == "proxy-authentication-info";
}

bool QXWebRequestDownloadCache::storeResponseForRequest(const QXWebURLProtocolPtr& record, double maxAge) {
    if (!record) return false;
    Lock g(accessLock());
    auto headers = record->responseHeader();
    std::int64_t policy = record->cachePolicy();
    if (record->error() || !headers || policy == 1 || policy == 4) return false;
    std::int64_t status = record->responseStatusCode();
    if (status != 200 && status != 301 && status != 302 && status != 303 && status != 307) return false;
    if (shouldRespectCacheControlHeaders() && !serverAllowsResponseCachingForRequest(record)) return false;
    auto headerPath = pathToStoreCachedResponseHeadersForRequest(record);
    auto bodyPath = pathToStoreCachedResponseDataForRequest(record);
    if (!headerPath || !bodyPath) return false;
    if (stemOf(*headerPath) != stemOf(*bodyPath)) QXLog::file(__FILE__, __func__, __LINE__, "web page cache error.......");

    pf::Dictionary stored;
    for (const auto& [k, v] : *headers) {
        if (isPrivateHeaderField(k)) continue;
        if (asciiLower(k) == "content-encoding" && record->isResponseCompressed()) continue;
        stored.set(k, v);
    }
    if (auto expiry = ExpiryDateForRequest(record, maxAge)) stored.set(kQXCacheExpiresKey, pf::Value(expiry->secondsSince1970));
    stored.set(kQXCacheStatusCodeKey, pf::Value(status));
    // The body goes first: a header file then always has its body beside it.
    if (auto data = record->responseData()) {
        pf::FileManager::defaultManager().createFileAtPath(*bodyPath, &*data);
    } else if (auto downloaded = record->destinationDownloadPath(); downloaded && *downloaded != *bodyPath) {
        // The old body goes whether or not the copy works: it belongs to an
        // earlier response and must not be served under these headers.
        if (!isFile(*downloaded) || !copyFileReplacing(*downloaded, *bodyPath))
            pf::FileManager::defaultManager().removeItemAtPath(*bodyPath);
    }
    return writeHeaderFile(*headerPath, stored);
}

void QXWebRequestDownloadCache::updateExpiryForRequest(const QXWebURLProtocolPtr& record, double maxAge) {
    if (!record) return;
    Lock g(accessLock());
    auto path = pathToStoreCachedResponseHeadersForRequest(record);
    if (!path) return;
    auto stored = readHeaderFile(*path);
    if (!stored) return;
    auto expiry = ExpiryDateForRequest(record, maxAge);
    if (!expiry) return;
    stored->set(kQXCacheExpiresKey, pf::Value(expiry->secondsSince1970));
    writeHeaderFile(*path, *stored);
}

void QXWebRequestDownloadCache::removeCachedDataForURL(const std::optional<pf::URL>&, const QXWebURLProtocolPtr& record) {
    Lock g(accessLock());
    auto& fm = pf::FileManager::defaultManager();
    if (auto h = pathToCachedResponseHeadersForRequest(record)) fm.removeItemAtPath(*h);
    if (auto d = pathToCachedResponseDataForRequest(record)) fm.removeItemAtPath(*d);
}

void QXWebRequestDownloadCache::removeCachedDataForRequest(const QXWebURLProtocolPtr& record) {
    if (!record) return;
    auto current = record->currentRequest();
    removeCachedDataForURL(current ? std::optional<pf::URL>(current->url) : record->requestUrl(), record);
}

void QXWebRequestDownloadCache::removeCachedAllDataForWebURL(const QXWebURLProtocolPtr& record) {
    if (!record) return;
    Lock g(accessLock());
    auto& fm = pf::FileManager::defaultManager();
    // Both stores may hold a copy (a read copies between them): take every one.
    for (int i = 0; i < 2; ++i) {
        if (auto h = pathToFileFrom(record, true)) fm.removeItemAtPath(*h);
        if (auto d = pathToFileFrom(record, false)) fm.removeItemAtPath(*d);
    }
    if (auto od = pathToStoreCachedResponseDataForRequestWebURL(record, true)) fm.removeItemAtPath(*od);
    if (auto oh = pathToStoreCachedResponseHeaderForRequestWebURL(record, true)) fm.removeItemAtPath(*oh);
}

void QXWebRequestDownloadCache::ClearCachedResponsesForStoragePolicy(std::int64_t storagePolicy) {
    Asyn_QXWebRequestDownloadCacheCallBack([storagePolicy] {
        Lock g(defaultAccessLock());
        std::string store = storagePolicy == 0 ? SessionCacheFolderPath() : PermanentCacheFolderPath();
        auto& fm = pf::FileManager::defaultManager();
        bool dir = false;
        if (!fm.fileExistsAtPath(store, &dir) || !dir) return;
        auto entries = fm.contentsOfDirectoryAtPath(store);
        if (!entries) {
            QXLog::file(__FILE__, __func__, __LINE__, "%s: Listing cache directory failed at path '%s'",
                        kQXFailedToTraverseCacheDirectory, store.c_str());
            return;
        }
        for (const auto& e : *entries) {
            std::error_code ec;
            fs::remove_all(joinPath(store, e), ec);
            if (ec) {
                QXLog::file(__FILE__, __func__, __LINE__, "%s: Failed to remove cached data at path '%s'",
                            kQXFailedToRemoveCacheFile, store.c_str());
                return;
            }
        }
    });
}

void QXWebRequestDownloadCache::ClearAllCache() {
    ClearCachedResponsesForStoragePolicy(0);
    ClearCachedResponsesForStoragePolicy(1);
}

// ---------------------------------------------------------------------------
// Policy and expiry

bool QXWebRequestDownloadCache::serverAllowsResponseCachingForRequest(const QXWebURLProtocolPtr&) { return true; }

std::optional<pf::Date> QXWebRequestDownloadCache::ExpiryDateForRequest(const QXWebURLProtocolPtr& record, double maxAge) {
    if (!record) return std::nullopt;
    auto headers = record->responseHeader();
    pf::Dictionary h;
    // Header names in any letter case.
    if (headers) {
        const pf::Value& cc = QXHeaderValue(*headers, "Cache-Control");
        const pf::Value& ex = QXHeaderValue(*headers, "Expires");
        if (!cc.isNull()) h.set("Cache-Control", cc);
        if (!ex.isNull()) h.set("Expires", ex);
    }
    return QXInUtils::expiryDateForRequest(h, maxAge);
}

std::optional<pf::Date> QXWebRequestDownloadCache::dateFromRFC1123String(std::string_view text) {
    return QXInUtils::dateFromRFC1123String(text);
}

}  // namespace yw
