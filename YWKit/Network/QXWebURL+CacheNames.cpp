// Where a record's downloaded files live: body and header file names, the
// folder relative to a store, full paths through the record's cache, and the
// WebP-to-PNG conversion beside the cached body.
//
// Folder names and file name fragments that come from site rules or URLs are made
// safe as single path components here, so a record can never name a file
// outside its store.
#include <cctype>

#include "YWKit/Network/QXInUtils.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXWebRequestDownloadCache.h"
#include "YWKit/Network/QXWebURL.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/files/FileName.h"

namespace yw {
namespace {

// Caps that keep every file name of a record (identifier, "+", uuid, ".",
// extension, ".png" or ".cachedheaders") within 255 bytes.
constexpr std::size_t kMaxUUIDBytes = 160;
constexpr std::size_t kMaxExtensionBytes = 48;

}  // namespace

std::string QXWebURL::QXCacheSafeName(const std::string& name, std::size_t cap) { return pf::safeFileName(name, cap); }

std::optional<std::string> QXWebURL::fileIdentifier(const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    if (httpMethod() == 1) {
        auto uuid = postUUID();
        if (uuid && !uuid->empty()) {
            std::string safe = QXCacheSafeName(*uuid, kMaxUUIDBytes);
            if (!safe.empty()) return *id + "+" + safe;
        }
    }
    return id;
}

std::optional<std::string> QXWebURL::cacheURLLocalFileName() { return fileIdentifier(mUrlID()); }
std::optional<std::string> QXWebURL::cacheOriginURLLocalFileName() { return fileIdentifier(mOriginUrlID()); }

std::optional<std::string> QXWebURL::extensionFromURL(const std::optional<pf::URL>& url) const {
    if (!url) return std::nullopt;
    std::string last = url->lastPathComponent();
    auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0 || last == "/") return std::string();
    return last.substr(dot + 1);
}

std::string QXWebURL::extensionHTMLFromURL(const std::optional<pf::URL>& url) const {
    return extensionFromURL(url).value_or("html");
}

std::string QXWebURL::bodyExtension(const std::optional<pf::URL>& url) const {
    // An empty extension stays empty (the name then ends in "."): it is a
    // fragment of a name, not a name that needs the fallback.
    std::string ext = extensionHTMLFromURL(url);
    return ext.empty() ? ext : QXCacheSafeName(ext, kMaxExtensionBytes);
}

std::string QXWebURL::responseDataCacheURLLocalFileName() {
    return cacheURLLocalFileName().value_or("") + "." + bodyExtension(requestUrl());
}

std::string QXWebURL::responseHeaderCacheURLLocalFileName() {
    return cacheURLLocalFileName().value_or("") + ".cachedheaders";
}

std::string QXWebURL::responseImageDataCacheURLLocalFileName() {
    bool png = convertWebpToPng();
    return cacheURLLocalFileName().value_or("") + "." + bodyExtension(requestUrl()) + (png ? ".png" : "");
}

std::optional<std::string> QXWebURL::responseDataCacheOriginURLLocalFileName() {
    auto origin = originURL();
    if (!origin) return std::nullopt;
    auto id = cacheOriginURLLocalFileName();
    if (!id) return std::nullopt;
    return *id + "." + bodyExtension(origin);
}

std::optional<std::string> QXWebURL::responseHeaderCacheOriginURLLocalFileName() {
    auto id = cacheOriginURLLocalFileName();
    if (!id) return std::nullopt;
    return *id + ".cachedheaders";
}

bool QXWebURL::haveCacheOriginData() { return responseDataCacheOriginURLLocalFileName().has_value(); }
bool QXWebURL::haveCacheOriginHeader() { return responseHeaderCacheOriginURLLocalFileName().has_value(); }

namespace {
// A folder level: one plain name, never empty, so the layout keeps three levels.
std::string folderLevel(const std::string& name) {
    return QXWebURL::QXCacheSafeName(name);
}
}  // namespace

std::string QXWebURL::cacheRelativeUseSpacePath() const {
    return folderLevel(cacheDomain()) + "/" + folderLevel(cacheUseSpace());
}

std::string QXWebURL::cacheRelativeItemFolderPath() const {
    return cacheRelativeUseSpacePath() + "/" + folderLevel(cacheItemFolder());
}

std::string QXWebURL::cacheRelativeResponseDataPath() {
    return cacheRelativeItemFolderPath() + "/" + responseDataCacheURLLocalFileName();
}

std::string QXWebURL::cacheRelativeResponseHeaderPath() {
    return cacheRelativeItemFolderPath() + "/" + responseHeaderCacheURLLocalFileName();
}

std::string QXWebURL::cacheRelativeResponseDataPathFor(const pf::Value&) { return cacheRelativeResponseDataPath(); }
std::string QXWebURL::cacheRelativeResponseHeaderPathFor(const pf::Value&) { return cacheRelativeResponseHeaderPath(); }

std::optional<std::string> QXWebURL::cacheOriginRelativeResponseDataPath() {
    auto name = responseDataCacheOriginURLLocalFileName();
    if (!name) return std::nullopt;
    return cacheRelativeItemFolderPath() + "/" + *name;
}

std::optional<std::string> QXWebURL::cacheOriginRelativeResponseHeaderPath() {
    auto name = responseHeaderCacheOriginURLLocalFileName();
    if (!name) return std::nullopt;
    return cacheRelativeItemFolderPath() + "/" + *name;
}

std::optional<std::string> QXWebURL::cacheFullPath() {
    auto cache = downloadCache();
    if (!cache) return std::nullopt;
    return cache->pathToStoreCachedResponseDataForRequestWebURL(std::static_pointer_cast<QXWebURLProtocol>(shared_from_this()), false);
}

std::optional<std::string> QXWebURL::cacheOriginFullPath() {
    auto cache = downloadCache();
    if (!cache) return std::nullopt;
    return cache->pathToStoreCachedResponseDataForRequestWebURL(std::static_pointer_cast<QXWebURLProtocol>(shared_from_this()), true);
}

void QXWebURL::clearAllCacheFiles() {
    auto cache = downloadCache();
    if (cache) cache->removeCachedAllDataForWebURL(std::static_pointer_cast<QXWebURLProtocol>(shared_from_this()));
}

bool QXWebURL::convertWebpToPng() {
    if (asciiLower(extensionHTMLFromURL(requestUrl())) != "webp") return false;
    auto source = cacheFullPath();
    if (!source) return false;
    std::string target = *source + ".png";
    if (QXFileUtil::isFileExist(target)) return true;
    if (auto own = convertWebpToPngBlock(); own && own(*source, target)) return true;
    if (QXWebURLManager::manager().convertWebp(*source, target)) return true;
    if (QXInUtilsConvertWebp(*source, target)) return true;
    QXLog::file(__FILE__, __func__, __LINE__, "convert webp to png failed!");
    return false;
}

}  // namespace yw
