#pragma once
// What the feed records need of services that live elsewhere in the
// application (URL helpers of the common views, the site parser's patch).
// Until those services exist, these answers are the records' own: the
// simulated-news prefix and the patched site hosts are configuration values
// that start empty, so nothing matches them.
#include <optional>
#include <string>

#include "foundation/url/URL.h"

namespace lunvex {

struct QXENewsURLConfig {
    // The prefix of URLs the application makes up for items without a link.
    std::string simulateNewsPrefix;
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

// isSimulateNewsURL: the URL's text begins with the configured prefix.
bool isSimulateNewsURL(const pf::URL& url);
// isSameHTTPUrl: the scheme, lower-cased, is http or https.
bool isSameHTTPUrl(const pf::URL& url);
// ableSameDomain: equal lower-cased hosts, or hosts of one registrable domain
// (compared label by label from the end; a known second-level suffix such as
// "com.cn" needs one matching label more).
bool ableSameDomain(const pf::URL& url, const pf::URL& other);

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
