#pragma once
// The plug-in centre's site icons: searches by site id or text key through
// the caches, the given icon addresses, each page's favicon and the pages'
// own icon links; the icons users chose for sources; the filter that keeps
// placeholder pictures out of list thumbnails.
//
// Threads: searches start on a background queue and download through the
// centre's download front; the entry points answer on the main queue, the
// core search on the thread where it decided. At most 120 searches run, one
// per key, and a key is not searched again within 120 seconds unless forced.
// Security: downloaded data must be announced as an image (a page only as
// text/html), at most 2 MB, and at most 1,024 pixels a side before it is
// decoded; pages are read only for their icon links.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"
#include "graphics/Image.h"

namespace lunvex {

class DUZCenter;

// An icon as a value of notification user information ("image").
class DUZIconImage : public pf::Object {
public:
    explicit DUZIconImage(pf::graphics::Image i) : image(std::move(i)) {}
    std::string className() const override { return "DUZIconImage"; }
    pf::graphics::Image image;
};

inline constexpr const char* kDUZUserSetIconPrefix = "_rss_app_user_set_icon_";
inline constexpr const char* kDUZIconAttemptTimeKey = "lateUpdateIcontimer";
inline constexpr std::size_t kDUZMaxIconSearches = 120;
inline constexpr std::size_t kDUZMaxIconBytes = 2u * 1024u * 1024u;
inline constexpr int kDUZMaxIconSide = 1024;

using OptIconImage = std::optional<pf::graphics::Image>;
// (site id, text key, icon address, data, image, busy, failed, cached)
using DUZIconSearchCompletion =
    std::function<void(const std::optional<std::string>& siteId, const std::optional<std::string>& uuid,
                       const std::optional<pf::URL>& iconURL, const std::optional<pf::Data>& data,
                       const OptIconImage& image, bool busy, bool failed, bool cached)>;
// (site address, site id, icon address, data, image, busy, failed, cached)
using DUZSiteIconCompletion =
    std::function<void(const std::optional<pf::URL>& siteURL, const std::optional<std::string>& siteId,
                       const std::optional<pf::URL>& iconURL, const std::optional<pf::Data>& data,
                       const OptIconImage& image, bool busy, bool failed, bool cached)>;
// (key or main address text, icon address, data, image, busy, cached)
using DUZKeyIconCompletion =
    std::function<void(const std::optional<std::string>& key, const std::optional<pf::URL>& iconURL,
                       const std::optional<pf::Data>& data, const OptIconImage& image, bool busy, bool cached)>;

// The core search; useLocal is carried and changes nothing.
void asynGetIconOfSiteId(DUZCenter& center, const std::optional<std::string>& siteId,
                         const std::optional<std::string>& uuid, const std::vector<pf::URL>& iconURLs,
                         const std::vector<pf::URL>& webURLs, const std::optional<std::string>& referer, bool force,
                         bool useLocal, DUZIconSearchCompletion completion);
// A site's icon by its id; starts on a background queue, answers on the main queue.
void asynGetIconOfSiteId(DUZCenter& center, const std::optional<std::string>& siteId,
                         const std::optional<pf::URL>& siteURL, const std::optional<pf::URL>& iconURL,
                         const std::vector<pf::URL>& otherURLs, const std::optional<std::string>& referer,
                         bool useLocal, DUZSiteIconCompletion completion);
void asynGetIconOfUUID(DUZCenter& center, const std::optional<std::string>& uuid, const std::vector<pf::URL>& otherURLs,
                       bool useLocal, DUZKeyIconCompletion completion);
void asynGetIconOfMainUrl(DUZCenter& center, const pf::URL& mainURL, bool isHTMLUrl,
                          const std::vector<pf::URL>& otherURLs, bool useLocal, DUZKeyIconCompletion completion);

// ---- caches
// The icon stored under an address or text key, as a thumbnail within 100 x 100 pixels.
OptIconImage cacheWebSiteIconImageForURLString(DUZCenter& center, const std::optional<std::string>& key);
void saveWebSiteIconImageToCache(DUZCenter& center, const OptIconImage& image, const std::optional<pf::Data>& data,
                                 const std::optional<std::string>& key);
// Stores the site's "icon" entry (an image as PNG); false without a site id.
bool saveSiteIconToCacheData(DUZCenter& center, const pf::Data& data, const std::optional<std::string>& siteId);
bool saveSiteIconToCacheData(DUZCenter& center, const pf::graphics::Image& image,
                             const std::optional<std::string>& siteId);
// The site's "icon" entry as a thumbnail of at most 120 pixels.
OptIconImage getSiteIconFromCache(DUZCenter& center, const std::optional<std::string>& siteId);

// ---- icons users chose
void saveUserSetIcon(DUZCenter& center, const pf::graphics::Image& image, const std::string& key);
// Images over 200 x 200 points are scaled to fit and stored back smaller.
OptIconImage getUserSetIconFromKey(DUZCenter& center, const std::string& key);
void clearAllUserSetIcons(DUZCenter& center);

// ---- list thumbnails
// true when the address must not become a list thumbnail.
bool filterListThumbnailForUrl(DUZCenter& center, const std::optional<std::string>& url);
// Makes the filter the feed parser's choice of list images (the centre does this when made).
void installListThumbnailFilter(DUZCenter& center);
// The browser's "not liked" images (none until the browser installs its answer).
void setNotLikeImageUrlCheck(std::function<bool(const std::string& url)> check);

// ---- checks, shared with the tests
// A thumbnail of the icon data within maxSide pixels, or nothing for data that is
// larger than 2 MB, not an image, or over 1,024 pixels a side (read from its header).
OptIconImage iconThumbnailFromData(const pf::Data& data, int maxSide);
// Whether the network is up; tests replace the check (nullptr restores it).
void setIconNetworkCheck(std::function<bool()> check);
// Forgets running searches (tests).
void resetIconSearchesForTesting();
std::size_t runningIconSearchCount();

}  // namespace lunvex
