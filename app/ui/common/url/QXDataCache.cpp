#include "app/ui/common/url/QXDataCache.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Network/Category/NSURLRequest+QXNet.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "foundation/files/Folders.h"
#include "foundation/value/JSON.h"

namespace lunvex {

QXDataCache::QXDataCache() {
    pf::KeyValueCache::Limits limits;
    limits.diskBytes = kDefaultDiskBytes;
    dataCache_ = pf::KeyValueCache::open(kCacheName, pf::folders::cachesDir(), limits);
    if (dataCache_) dataCache_->setAllowedClasses({"QXHTTPCacheItem", "NSHTTPURLResponse"});
}

std::shared_ptr<QXDataCache> QXDataCache::Cache() {
    // Never destroyed: other threads may still use it while the process exits.
    static const auto* shared = new std::shared_ptr<QXDataCache>(new QXDataCache());
    return *shared;
}

std::string QXDataCache::cacheDirctory() const {
    return (std::filesystem::path(pf::folders::cachesDir()) / kCacheName).string();
}

std::string QXDataCache::cacheKeyWithURL(const std::optional<std::string>& URLString, const pf::Value& parameters) {
    std::string url = URLString.value_or("");
    bool hasParameters = parameters.isDictionary() && !parameters.asDictionary().empty();
    if (!hasParameters) return url;
    auto json = pf::jsonSerialize(parameters);
    return yw::MD5String(url + json.value_or(""));
}

void QXDataCache::setHttpCache(const pf::Value& object, const std::optional<std::string>& URLString,
                               const pf::Value& parameters, bool diskOnly) {
    std::string key = cacheKeyWithURL(URLString, parameters);
    if (!dataCache_ || key.empty() || object.isNull()) return;
    dataCache_->setObject(object, key, diskOnly);
}

pf::Value QXDataCache::httpCacheForURL(const std::optional<std::string>& URLString, const pf::Value& parameters) {
    std::string key = cacheKeyWithURL(URLString, parameters);
    if (!dataCache_ || key.empty()) return pf::Value();
    return dataCache_->objectForKey(key);
}

std::int64_t QXDataCache::getAllHttpCacheSize() { return dataCache_ ? dataCache_->totalDiskSize() : 0; }

void QXDataCache::removeAllHttpCache() {
    if (dataCache_) dataCache_->removeAllDiskObjects();
}

namespace {
namespace qx_data_cache_detail {

void store(const pf::KeyValueCachePtr& cache, const std::optional<std::string>& key, const pf::Value& object) {
    if (!cache || !key || key->empty()) return;
    cache->setObject(object, *key);
}

pf::Value load(const pf::KeyValueCachePtr& cache, const std::optional<std::string>& key) {
    if (!cache || !key || key->empty()) return pf::Value();
    return cache->objectForKey(*key);
}

}  // namespace qx_data_cache_detail
}  // namespace

void QXDataCache::setSingleResponseDataCache(const pf::Value& object, const pf::URLRequest& request) {
    qx_data_cache_detail::store(dataCache_, yw::cacheDataKey(request), object);
}

pf::Value QXDataCache::getSingleResponseDataCache(const pf::URLRequest& request) {
    return qx_data_cache_detail::load(dataCache_, yw::cacheDataKey(request));
}

void QXDataCache::setSingleResponseHeaderCache(const pf::Value& object, const pf::URLRequest& request) {
    qx_data_cache_detail::store(dataCache_, yw::cacheHeaderKey(request), object);
}

pf::Value QXDataCache::getSingleResponseHeaderCache(const pf::URLRequest& request) {
    return qx_data_cache_detail::load(dataCache_, yw::cacheHeaderKey(request));
}

void QXDataCache::setResponseCacheData(const pf::Value& data, const pf::URLRequest& request) {
    auto key = yw::cacheKey(request);
    if (!dataCache_ || !key || key->empty()) return;
    auto item = qx_data_cache_detail::load(dataCache_, key).asObjectOf<QXHTTPCacheItem>();
    item = item ? item->copy() : std::make_shared<QXHTTPCacheItem>();
    item->key = *key;
    item->data = data;
    item->date = pf::Value(pf::Date::now());
    dataCache_->setObject(pf::Value(pf::ObjectPtr(item)), *key);
}

void QXDataCache::setResponseCacheHeader(const pf::Value& header, const pf::URLRequest& request) {
    auto key = yw::cacheKey(request);
    if (!dataCache_ || !key || key->empty()) return;
    auto item = qx_data_cache_detail::load(dataCache_, key).asObjectOf<QXHTTPCacheItem>();
    item = item ? item->copy() : std::make_shared<QXHTTPCacheItem>();
    item->key = *key;
    item->header = header;
    item->date = pf::Value(pf::Date::now());
    dataCache_->setObject(pf::Value(pf::ObjectPtr(item)), *key);
}

void QXDataCache::setResponseCache(const pf::Value& item, const pf::URLRequest& request) {
    if (!item.asObjectOf<QXHTTPCacheItem>()) return;
    qx_data_cache_detail::store(dataCache_, yw::cacheKey(request), item);
}

QXHTTPCacheItemPtr QXDataCache::getResponseCache(const pf::URLRequest& request) {
    return qx_data_cache_detail::load(dataCache_, yw::cacheKey(request)).asObjectOf<QXHTTPCacheItem>();
}

void QXDataCache::setURLResponseCache(const pf::Value& response, const pf::URLRequest& request) {
    if (!response.asObjectOf<QXURLResponseObject>()) return;
    qx_data_cache_detail::store(dataCache_, yw::cacheResponseKey(request), response);
}

QXURLResponseObjectPtr QXDataCache::getURLResponseCache(const pf::URLRequest& request) {
    return qx_data_cache_detail::load(dataCache_, yw::cacheResponseKey(request)).asObjectOf<QXURLResponseObject>();
}

void QXDataCache::bindNetworkCenter() {
    auto center = yw::QXAFNetworkCenter::Center();
    center->setCacheGetBlock([](const std::string& URLString, const pf::Value& parameters) {
        return QXDataCache::Cache()->httpCacheForURL(URLString, parameters);
    });
    center->setCacheSetBlock([](const std::string& URLString, const pf::Value& parameters,
                                const pf::Value& responseObject) {
        QXDataCache::Cache()->setHttpCache(responseObject, URLString, parameters);
    });
}

}  // namespace lunvex
