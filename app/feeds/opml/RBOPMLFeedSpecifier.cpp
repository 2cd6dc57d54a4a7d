#include "app/feeds/opml/RBOPMLFeedSpecifier.h"

#include <strings.h>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"

namespace lunvex {

RBOPMLFeedSpecifier::Text RBOPMLFeedSpecifier::fetchableFeedURL() const {
    if (!feedURL_) return std::nullopt;
    std::string url = yw::trim(*feedURL_);
    auto hasScheme = [&](const char* scheme, std::size_t n) {
        return url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0;
    };
    if (hasScheme("http://", 7) || hasScheme("https://", 8)) return url;
    return std::nullopt;
}

}  // namespace lunvex
