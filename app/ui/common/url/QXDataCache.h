#pragma once
// QXDataCache: the process-wide HTTP data cache over the named key-value
// cache "QXHTTPCache" in the caches folder. Response objects are kept under
// their URL (and the MD5 of URL + parameters' JSON when there are
// parameters); a second set of calls keys data, headers, whole items and URL
// responses by request. Any thread may call any operation.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/common/url/QXHTTPCacheItem.h"
#include "foundation/cache/KeyValueCache.h"
#include "foundation/http/URLRequest.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXDataCache : public pf::Object {
public:
    static constexpr const char* kCacheName = "QXHTTPCache";
    // The disk part's cap unless the shell sets another.
    static constexpr std::int64_t kDefaultDiskBytes = 256ll << 20;

    // The shared instance, made once (also under concurrent first calls).
    static std::shared_ptr<QXDataCache> Cache();
    // Every way of making a data cache yields the shared instance.
    static std::shared_ptr<QXDataCache> init() { return Cache(); }
    std::string className() const override { return "QXDataCache"; }

    const pf::KeyValueCachePtr& dataCache() const { return dataCache_; }
    std::string cacheDirctory() const;

    static std::string cacheKeyWithURL(const std::optional<std::string>& URLString, const pf::Value& parameters);

    void setHttpCache(const pf::Value& object, const std::optional<std::string>& URLString,
                      const pf::Value& parameters, bool diskOnly);
    void setHttpCache(const pf::Value& object, const std::optional<std::string>& URLString,
                      const pf::Value& parameters) {
        setHttpCache(object, URLString, parameters, false);
    }
    pf::Value httpCacheForURL(const std::optional<std::string>& URLString, const pf::Value& parameters);
    std::int64_t getAllHttpCacheSize();
    // Empties the disk part; objects already in memory stay there.
    void removeAllHttpCache();

    void setSingleResponseDataCache(const pf::Value& object, const pf::URLRequest& request);
    pf::Value getSingleResponseDataCache(const pf::URLRequest& request);
    void setSingleResponseHeaderCache(const pf::Value& object, const pf::URLRequest& request);
    pf::Value getSingleResponseHeaderCache(const pf::URLRequest& request);
    void setResponseCacheData(const pf::Value& data, const pf::URLRequest& request);
    void setResponseCacheHeader(const pf::Value& header, const pf::URLRequest& request);
    void setResponseCache(const pf::Value& item, const pf::URLRequest& request);
    QXHTTPCacheItemPtr getResponseCache(const pf::URLRequest& request);
    void setURLResponseCache(const pf::Value& response, const pf::URLRequest& request);
    QXURLResponseObjectPtr getURLResponseCache(const pf::URLRequest& request);

    // Binds the network facade's cache get and set blocks to this cache
    // (made once at start-up by the shell).
    static void bindNetworkCenter();

private:
    QXDataCache();
    pf::KeyValueCachePtr dataCache_;
};

}  // namespace lunvex
