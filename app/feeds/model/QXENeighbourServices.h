#pragma once
// What the feed records need of services that live elsewhere in the
// application: the URL kinds and domain comparison of the common views, the
// outside sites the image referer rule and the parser patch know, and the
// site parser's patch. The site hosts are configuration values that start
// empty, so nothing matches them until they are set.
#include <optional>
#include <string>

#include "app/ui/common/url/URLClassification.h"
#include "app/ui/common/url/URLDomain.h"
#include "foundation/url/URL.h"

namespace lunvex {

struct QXENewsURLConfig {
    // The outside news site of the image referer rule: its image host, its
    // plain-http page prefix and the secure "www" prefix that replaces it.
    std::string refererImageHost;
    std::string refererPlainPagePrefix;
    std::string refererSecurePagePrefix;
    // The outside feed-generator service whose referer is never sent.
    std::string feedGeneratorHost;
    // The outside music site whose embedded image URLs the parser patch repairs.
    std::string musicSiteHost;

    static QXENewsURLConfig& shared();
};

// The site parser's repair of the music site's embedded image URLs. The
// parser patch is not part of the records: until it is installed the text
// comes back unchanged.
class QXEParserPatch {
public:
    virtual ~QXEParserPatch() = default;
    virtual std::string patchText(const std::string& text) = 0;
    static void install(QXEParserPatch* patch);
    static std::string apply(const std::string& text);
};

}  // namespace lunvex
