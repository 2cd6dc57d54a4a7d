#include "app/site/center/DUZCenterIcons.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>

#include "YWKit/Network/Client/NetworkReachabilityManager.h"
#include "YWKit/UI/Category/UIImage+EX.h"
#include "app/feeds/parser/FeedTextServices.h"
#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterDownload.h"
#include "app/site/parsers/BBSHTMLParser.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/rules/DUZRequest.h"
#include "corvik/QXDispatch.h"
#include "foundation/files/Folders.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace duz_center_icons {

constexpr double kIconTimeout = 25.0;
constexpr double kSearchPause = 120.0;
constexpr int kSiteIconSide = 120;
constexpr int kWebIconSide = 100;
constexpr double kUserIconSide = 200.0;

struct Searches {
    std::mutex mutex;
    std::set<std::string> running;
    std::function<bool()> networkCheck;
    std::function<bool(const std::string&)> notLiked;
    std::shared_ptr<DUZCache> webIcons;
};

// Never destroyed: downloads may finish while the program exits.
Searches& searches() {
    static auto* s = new Searches();
    return *s;
}

bool haveNet() {
    std::function<bool()> check;
    {
        std::lock_guard lock(searches().mutex);
        check = searches().networkCheck;
    }
    if (check) return check();
    // Only a monitor that knows the network is down counts as offline (an
    // unknown reading must not let failed searches repeat without a pause).
    return yw::NetworkReachabilityManager::sharedManager()->networkReachabilityStatus() !=
           yw::NetworkReachabilityStatus::NotReachable;
}

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The image loader's cache of icons by address or key: memory and disk.
std::shared_ptr<DUZCache> webIconCache() {
    auto& s = searches();
    std::lock_guard lock(s.mutex);
    if (!s.webIcons) {
        DUZCache::Options o;
        o.folder = (std::filesystem::path(pf::folders::cachesDir()) / "siteIconImages").string();
        o.memory = true;
        s.webIcons = DUZCache::open(std::move(o));
    }
    return s.webIcons;
}

std::optional<pf::URL> favicon(const pf::URL& page, bool https) {
    if (!page.host() || page.host()->empty()) return std::nullopt;
    std::string scheme = page.scheme().value_or("");
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    if (https) scheme = "https";
    std::string text = scheme + "://" + *page.host();
    // The https form of a plain-http page keeps no port: the port belongs to the http service.
    if (page.port() && !(https && page.scheme() != "https")) text += ":" + std::to_string(*page.port());
    return pf::URL::parse(text + "/favicon.ico");
}

void addOnce(std::vector<pf::URL>& list, const std::optional<pf::URL>& url) {
    if (url && std::find(list.begin(), list.end(), *url) == list.end()) list.push_back(*url);
}

struct PixelSize {
    int width = 0, height = 0;
    bool prepared = false;
};

void onSizePrepared(GdkPixbufLoader*, int width, int height, gpointer data) {
    auto* size = static_cast<PixelSize*>(data);
    size->width = width;
    size->height = height;
    size->prepared = true;
}

// The pixel size from the image's header; the loader is fed in small pieces
// and stopped as soon as it knows the size, before any pixels are decoded.
std::optional<PixelSize> headerPixelSize(const pf::Data& data) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    PixelSize size;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &size);
    constexpr std::size_t kPiece = 1024;
    for (std::size_t at = 0; at < data.size() && !size.prepared; at += kPiece) {
        const std::size_t n = std::min(kPiece, data.size() - at);
        if (!gdk_pixbuf_loader_write(loader, data.data() + at, n, nullptr)) break;
    }
    if (!size.prepared) gdk_pixbuf_loader_close(loader, nullptr);
    // Closing a loader that has not seen the whole image reports an error; ignore it.
    else {
        GError* ignored = nullptr;
        gdk_pixbuf_loader_close(loader, &ignored);
        if (ignored) g_error_free(ignored);
    }
    g_object_unref(loader);
    if (!size.prepared) return std::nullopt;
    return size;
}

bool mimeIsImage(const std::string& mime) {
    std::string m = mime;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return m.find("image") != std::string::npos;
}

bool mimeIsPage(const std::string& mime) {
    std::string m = mime;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return m.find("text/html") != std::string::npos;
}

bool announcedSizeOk(const yw::QXURLResponse& response) {
    return response.response.expectedContentLength < 0 ||
           static_cast<std::uint64_t>(response.response.expectedContentLength) <= kDUZMaxIconBytes;
}

std::optional<pf::Data> pngOf(const pf::graphics::Image& image) {
    if (image.isNull()) return std::nullopt;
    std::optional<pf::Error> error;
    pf::Data png = image.encode(pf::graphics::ImageFormat::Png, 90, &error);
    if (error || png.empty()) return std::nullopt;
    return png;
}

pf::Dictionary notificationInfo(const std::string& siteId, const OptIconImage& image,
                                const std::optional<pf::Data>& data, const std::optional<pf::URL>& url) {
    pf::Dictionary info;
    info.set("siteid", pf::Value(siteId));
    if (image && !image->isNull()) info.set("image", pf::Value(std::make_shared<DUZIconImage>(*image)));
    if (data) info.set("imageData", pf::Value(*data));
    if (url) info.set("imageUrl", pf::Value(url->absoluteString()));
    return info;
}

void postSiteIcon(const std::string& siteId, const pf::Dictionary& info) {
    auto name = DUZUtils::SiteIconMessageForId(siteId);
    if (!name) return;
    pf::NotificationCenter::defaultCenter().post(*name, nullptr, info);
}

struct Chain : std::enable_shared_from_this<Chain> {
    std::vector<pf::URL> icons, pages;
    std::size_t iconIndex = 0, pageIndex = 0;
    std::optional<std::string> referer;
    std::function<void(const std::optional<pf::URL>&, const std::optional<pf::Data>&, const OptIconImage&)> finish;

    void next() {
        auto self = shared_from_this();
        auto front = DUZCenterDownload::shared();
        if (iconIndex < icons.size()) {
            const pf::URL url = icons[iconIndex++];
            auto allow = [](const DUZCenterDownload::RequestPtr&, const yw::QXURLResponse& r) {
                return mimeIsImage(r.response.mimeType) && announcedSizeOk(r);
            };
            front->downloadDataFromURL(
                url, referer, kIconTimeout, true, true, {}, allow,
                [self, url](const DUZCenterDownload::RequestPtr& r, const std::optional<pf::Data>& data,
                            const std::optional<pf::Error>&) {
                    // Decoding and page reading stay off the main thread.
                    corvik::QXDispatch::ASYN_Task([self, r, url, data] { self->tookIcon(r, url, data); }, true);
                });
            return;
        }
        if (pageIndex < pages.size()) {
            const pf::URL url = pages[pageIndex++];
            auto allow = [](const DUZCenterDownload::RequestPtr&, const yw::QXURLResponse& r) {
                return (mimeIsImage(r.response.mimeType) || mimeIsPage(r.response.mimeType)) && announcedSizeOk(r);
            };
            front->downloadDataFromURL(
                url, referer, kIconTimeout, true, true, {}, allow,
                [self, url](const DUZCenterDownload::RequestPtr& r, const std::optional<pf::Data>& data,
                            const std::optional<pf::Error>&) {
                    corvik::QXDispatch::ASYN_Task([self, r, url, data] { self->tookPage(r, url, data); }, true);
                });
            return;
        }
        finish(std::nullopt, std::nullopt, std::nullopt);
    }

    static bool answered(const DUZCenterDownload::RequestPtr& r) {
        if (!r) return false;
        const auto status = r->responseStatusCode();
        return status >= 200 && status <= 399;
    }

    void tookIcon(const DUZCenterDownload::RequestPtr& r, const pf::URL& url, const std::optional<pf::Data>& data) {
        if (answered(r) && data)
            if (auto image = iconThumbnailFromData(*data, kSiteIconSide)) return finish(url, data, image);
        next();
    }

    void tookPage(const DUZCenterDownload::RequestPtr& r, const pf::URL& url, const std::optional<pf::Data>& data) {
        if (answered(r) && data && data->size() <= kDUZMaxIconBytes) {
            if (auto image = iconThumbnailFromData(*data, kSiteIconSide)) return finish(url, data, image);
            // A page: its icon links are tried before the next page.
            auto parser = BBSHTMLParser::parserWithString(std::string(data->begin(), data->end()));
            if (parser) {
                parser->source = DUZRequest::requestFromUrl(url.absoluteString(), std::nullopt, nullptr);
                if (parser->source) parser->source->setFinalURL(url.absoluteString());
                if (auto links = parser->getShortcutICONURLList())
                    for (const auto& link : *links) {
                        auto u = pf::URL::parse(link);
                        if (u && (u->scheme() == "http" || u->scheme() == "https")) addOnce(icons, u);
                    }
            }
        }
        next();
    }
};

}  // namespace duz_center_icons

OptIconImage iconThumbnailFromData(const pf::Data& data, int maxSide) {
    namespace d = duz_center_icons;
    if (data.empty() || data.size() > kDUZMaxIconBytes) return std::nullopt;
    auto size = d::headerPixelSize(data);
    if (!size || size->width <= 0 || size->height <= 0 || size->width > kDUZMaxIconSide ||
        size->height > kDUZMaxIconSide)
        return std::nullopt;
    auto image = yw::ThumbnailImageFromData(data, maxSide, false);
    if (!image || image->isNull()) return std::nullopt;
    return image;
}

void setIconNetworkCheck(std::function<bool()> check) {
    std::lock_guard lock(duz_center_icons::searches().mutex);
    duz_center_icons::searches().networkCheck = std::move(check);
}

void installListThumbnailFilter(DUZCenter& center) {
    DUZCenter* c = &center;
    setQXEThumbnailFilter([c](const std::string& url) { return !filterListThumbnailForUrl(*c, url); });
}

void setNotLikeImageUrlCheck(std::function<bool(const std::string& url)> check) {
    std::lock_guard lock(duz_center_icons::searches().mutex);
    duz_center_icons::searches().notLiked = std::move(check);
}

void resetIconSearchesForTesting() {
    auto& s = duz_center_icons::searches();
    std::lock_guard lock(s.mutex);
    s.running.clear();
    s.webIcons.reset();
}

std::size_t runningIconSearchCount() {
    auto& s = duz_center_icons::searches();
    std::lock_guard lock(s.mutex);
    return s.running.size();
}

void asynGetIconOfSiteId(DUZCenter& center, const std::optional<std::string>& siteIdIn,
                         const std::optional<std::string>& uuidIn, const std::vector<pf::URL>& iconURLs,
                         const std::vector<pf::URL>& webURLs, const std::optional<std::string>& referer, bool force,
                         bool /*useLocal*/, DUZIconSearchCompletion completion) {
    namespace d = duz_center_icons;
    const auto siteId = siteIdIn && !siteIdIn->empty() ? siteIdIn : std::nullopt;
    const auto uuid = uuidIn && !uuidIn->empty() ? uuidIn : std::nullopt;
    auto done = [completion](auto&&... args) {
        if (completion) completion(args...);
    };
    if ((!siteId && !uuid) || (iconURLs.empty() && webURLs.empty()))
        return done(siteIdIn, uuidIn, std::nullopt, std::nullopt, std::nullopt, false, true, false);

    auto chain = std::make_shared<d::Chain>();
    chain->icons = iconURLs;
    chain->pages = webURLs;
    chain->referer = referer;

    OptIconImage found;
    std::optional<pf::URL> foundURL;
    found = uuid ? cacheWebSiteIconImageForURLString(center, uuid) : getSiteIconFromCache(center, siteId);
    if (!found) {
        for (const auto& page : webURLs) {
            d::addOnce(chain->icons, d::favicon(page, false));
            d::addOnce(chain->icons, d::favicon(page, true));
        }
    }
    if (!found && uuid) {
        for (const auto* list : {&chain->icons, &chain->pages}) {
            for (const auto& url : *list)
                if ((found = cacheWebSiteIconImageForURLString(center, url.absoluteString()))) {
                    foundURL = url;
                    break;
                }
            if (found) break;
        }
    }
    if (found) {
        corvik::QXDispatch::ASYN_MainForce([completion, siteId, uuid, foundURL, found] {
            if (completion) completion(siteId, uuid, foundURL, std::nullopt, found, false, false, true);
            if (siteId) d::postSiteIcon(*siteId, d::notificationInfo(*siteId, found, std::nullopt, foundURL));
        });
        return;
    }

    const std::string cacheKey = siteId ? *siteId : *uuid;
    if (!force) {
        if (auto last = center.plugCacheNumber(kDUZIconAttemptTimeKey, cacheKey);
            last && d::nowSeconds() - last->doubleValue() < d::kSearchPause)
            return done(siteId, uuid, std::nullopt, std::nullopt, std::nullopt, false, false, false);
    }
    bool busy = false;
    {
        auto& s = d::searches();
        std::lock_guard lock(s.mutex);
        busy = s.running.size() >= kDUZMaxIconSearches || s.running.count(cacheKey) > 0;
        if (!busy) s.running.insert(cacheKey);
    }
    if (busy) return done(siteId, uuid, std::nullopt, std::nullopt, std::nullopt, true, false, false);

    DUZCenter* c = &center;
    chain->finish = [c, siteId, uuid, cacheKey, completion](const std::optional<pf::URL>& url,
                                                            const std::optional<pf::Data>& data,
                                                            const OptIconImage& image) {
        {
            auto& s = d::searches();
            std::lock_guard lock(s.mutex);
            s.running.erase(cacheKey);
        }
        const bool have = image.has_value();
        if (have || d::haveNet()) c->savePlugCacheData(pf::Value(d::nowSeconds()), kDUZIconAttemptTimeKey, cacheKey);
        if (have) {
            if (!siteId) {
                if (url) saveWebSiteIconImageToCache(*c, image, data, url->absoluteString());
                saveWebSiteIconImageToCache(*c, image, data, uuid);
            } else if (!data || !saveSiteIconToCacheData(*c, *data, siteId)) {
                saveSiteIconToCacheData(*c, *image, siteId);
            }
        }
        if (completion) completion(siteId, uuid, url, data, image, false, !have, false);
        if (siteId && have) {
            auto info = d::notificationInfo(*siteId, image, data, url);
            auto sid = *siteId;
            corvik::QXDispatch::ASYN_Main([sid, info] { d::postSiteIcon(sid, info); });
        }
    };
    chain->next();
}

void asynGetIconOfSiteId(DUZCenter& center, const std::optional<std::string>& siteId,
                         const std::optional<pf::URL>& siteURL, const std::optional<pf::URL>& iconURL,
                         const std::vector<pf::URL>& /*otherURLs*/, const std::optional<std::string>& referer,
                         bool useLocal, DUZSiteIconCompletion completion) {
    DUZCenter* c = &center;
    corvik::QXDispatch::ASYN_Task(
        [c, siteId, siteURL, iconURL, referer, useLocal, completion] {
            std::vector<pf::URL> icons, pages;
            if (iconURL) icons.push_back(*iconURL);
            if (siteURL) pages.push_back(*siteURL);
            asynGetIconOfSiteId(
                *c, siteId, std::nullopt, icons, pages, referer, false, useLocal,
                [siteURL, completion](const std::optional<std::string>& sid, const std::optional<std::string>&,
                                      const std::optional<pf::URL>& url, const std::optional<pf::Data>& data,
                                      const OptIconImage& image, bool busy, bool failed, bool cached) {
                    corvik::QXDispatch::ASYN_MainForce([=] {
                        if (completion) completion(siteURL, sid, url, data, image, busy, failed, cached);
                    });
                });
        },
        true);
}

void asynGetIconOfUUID(DUZCenter& center, const std::optional<std::string>& uuid, const std::vector<pf::URL>& otherURLs,
                       bool useLocal, DUZKeyIconCompletion completion) {
    DUZCenter* c = &center;
    corvik::QXDispatch::ASYN_Task(
        [c, uuid, otherURLs, useLocal, completion] {
            asynGetIconOfSiteId(*c, std::nullopt, uuid, {}, otherURLs, std::nullopt, false, useLocal,
                                [completion](const std::optional<std::string>&, const std::optional<std::string>& key,
                                             const std::optional<pf::URL>& url, const std::optional<pf::Data>& data,
                                             const OptIconImage& image, bool busy, bool, bool cached) {
                                    corvik::QXDispatch::ASYN_MainForce([=] {
                                        if (completion) completion(key, url, data, image, busy, cached);
                                    });
                                });
        },
        true);
}

void asynGetIconOfMainUrl(DUZCenter& center, const pf::URL& mainURL, bool isHTMLUrl,
                          const std::vector<pf::URL>& otherURLs, bool useLocal, DUZKeyIconCompletion completion) {
    std::vector<pf::URL> urls;
    if (isHTMLUrl) urls.push_back(mainURL);
    urls.insert(urls.end(), otherURLs.begin(), otherURLs.end());
    const std::string key = mainURL.absoluteString();
    asynGetIconOfUUID(
        center, key, urls, useLocal,
        [key, completion](const std::optional<std::string>&, const std::optional<pf::URL>& url,
                          const std::optional<pf::Data>& data, const OptIconImage& image, bool busy, bool cached) {
            if (completion) completion(key, url, data, image, busy, cached);
        });
}

OptIconImage cacheWebSiteIconImageForURLString(DUZCenter&, const std::optional<std::string>& key) {
    if (!key || key->empty()) return std::nullopt;
    auto cache = duz_center_icons::webIconCache();
    if (!cache) return std::nullopt;
    pf::Value v = cache->objectForKey(*key);
    if (!v.isData()) return std::nullopt;
    return iconThumbnailFromData(v.asData(), duz_center_icons::kWebIconSide);
}

void saveWebSiteIconImageToCache(DUZCenter&, const OptIconImage& image, const std::optional<pf::Data>& data,
                                 const std::optional<std::string>& key) {
    if (!key || key->empty()) return;
    std::optional<pf::Data> bytes = data;
    if (!bytes && image) bytes = duz_center_icons::pngOf(*image);
    if (!bytes) return;
    if (auto cache = duz_center_icons::webIconCache()) cache->setObject(pf::Value(*bytes), *key);
}

bool saveSiteIconToCacheData(DUZCenter& center, const pf::Data& data, const std::optional<std::string>& siteId) {
    if (!siteId || siteId->empty()) return false;
    // Kept as PNG, so every reader decodes the same format; data that is no
    // acceptable image stores nothing.
    auto image = iconThumbnailFromData(data, kDUZMaxIconSide);
    if (!image) return false;
    const bool isPNG = data.size() > 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
    std::optional<pf::Data> png = isPNG ? std::optional<pf::Data>(data) : duz_center_icons::pngOf(*image);
    if (!png) return false;
    return center.savePlugCacheData(pf::Value(*png), "icon", *siteId);
}

bool saveSiteIconToCacheData(DUZCenter& center, const pf::graphics::Image& image,
                             const std::optional<std::string>& siteId) {
    if (!siteId || siteId->empty()) return false;
    auto png = duz_center_icons::pngOf(image);
    if (!png) return false;
    return center.savePlugCacheData(pf::Value(*png), "icon", *siteId);
}

OptIconImage getSiteIconFromCache(DUZCenter& center, const std::optional<std::string>& siteId) {
    if (!siteId || siteId->empty()) return std::nullopt;
    auto data = center.plugCacheNSData("icon", *siteId);
    if (!data) return std::nullopt;
    return iconThumbnailFromData(*data, duz_center_icons::kSiteIconSide);
}

namespace duz_center_icons {
std::string userIconKey(const std::string& key) { return std::string(kDUZUserSetIconPrefix) + ":" + key; }
}  // namespace duz_center_icons

void saveUserSetIcon(DUZCenter& center, const pf::graphics::Image& image, const std::string& key) {
    auto cache = center.engineConfigCache();
    auto png = duz_center_icons::pngOf(image);
    if (!cache || !png || key.empty()) return;
    cache->setObject(pf::Value(*png), duz_center_icons::userIconKey(key));
}

OptIconImage getUserSetIconFromKey(DUZCenter& center, const std::string& key) {
    auto cache = center.engineConfigCache();
    if (!cache || key.empty()) return std::nullopt;
    pf::Value v = cache->objectForKey(duz_center_icons::userIconKey(key));
    if (!v.isData()) return std::nullopt;
    std::optional<pf::Error> error;
    auto image = pf::graphics::Image::decode(v.asData(), 1.0, &error);
    if (error || image.isNull()) return std::nullopt;
    const pf::Size size = image.size();
    const double side = duz_center_icons::kUserIconSide;
    if (size.width > side || size.height > side) {
        auto smaller = yw::resizedImageWithContentMode(image, yw::UIViewContentMode::ScaleAspectFit,
                                                       pf::Size{side, side}, yw::CGInterpolationQuality::High);
        if (smaller && !smaller->isNull()) {
            image = *smaller;
            saveUserSetIcon(center, image, key);
        }
    }
    return image;
}

void clearAllUserSetIcons(DUZCenter& center) {
    if (auto cache = center.engineConfigCache()) cache->removeAllPrefixKey(std::string(kDUZUserSetIconPrefix) + ":");
}

bool filterListThumbnailForUrl(DUZCenter&, const std::optional<std::string>& url) {
    if (!url || url->empty()) return false;
    const std::string& u = *url;
    // Placeholder pictures of news sites that would otherwise fill lists.
    static const char* kPlaceholder = "http://img.news-one.example/images/default_thumb.jpg";
    static const char* kUploadFolders[] = {"news-two.example/uploads/avatar/", "news-two.example/uploads/logo/"};
    static const char* kStaticHost = "news-three.example";
    static const char* kStaticFolder = "/static/images/";
    if (u == kPlaceholder) return true;
    for (const char* folder : kUploadFolders)
        if (u.find(folder) != std::string::npos) return true;
    if (u.find("://icons.") != std::string::npos || u.find("://static.") != std::string::npos) return true;
    if (u.find(kStaticHost) != std::string::npos && u.find(kStaticFolder) != std::string::npos) return true;
    std::function<bool(const std::string&)> notLiked;
    {
        std::lock_guard lock(duz_center_icons::searches().mutex);
        notLiked = duz_center_icons::searches().notLiked;
    }
    return notLiked ? notLiked(u) : false;
}

}  // namespace lunvex
