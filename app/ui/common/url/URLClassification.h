#pragma once
// URL kinds: the scheme kind, the extension kind and the path kind the
// browser's navigation decision acts on, the scheme lists, the store-link
// test and the one-line scheme and extension tests. Pure functions of the
// URL; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex {

// Configuration of the store-link test and the store's web page.
struct StoreLinkConfig {
    std::string domainSuffix = ".apple.com";  // with its leading dot
    std::string webHost = "apps.apple.com";
};
StoreLinkConfig storeLinkConfig();
void setStoreLinkConfig(StoreLinkConfig config);

std::vector<std::string> browser_common_scheme_whitelist();
std::vector<std::string> browser_custom_scheme_whitelist();
// The bundle's "LSApplicationQueriesSchemes" (read once; nullopt while missing).
std::optional<std::vector<std::string>> browser_appinfo_scheme_whitelist();
std::vector<std::string> browser_scheme_blacklist();
std::vector<std::string> browser_scheme_disablelist();

std::int64_t schemeType(const pf::URL& url);
std::int64_t extensionType(const pf::URL& url);
std::int64_t pathType(const pf::URL& url);

// The lower-cased last path extension ("" when none).
std::string qx_pathExtension(const pf::URL& url);
// Everything after the scheme's colon ("" without a colon).
std::string qx_resourceSpecifier(const pf::URL& url);

std::optional<std::int64_t> itunsAppId(const pf::URL& url);
bool isItunsAppStoreLinker(const pf::URL& url);
std::optional<pf::URL> SafariAppiTunesUrl(const pf::Value& appId);

bool isAboutBlank(const pf::URL& url);
bool isAboutSRCDoc(const pf::URL& url);
bool isAboutScheme(const pf::URL& url);
bool isFeedScheme(const pf::URL& url);
bool isHTTPUrl(const pf::URL& url);
bool isHTTPsUrl(const pf::URL& url);
bool isSameHTTPUrl(const pf::URL& url);
// The simulated-news prefix is a configuration value of the application's
// web service (an https address ending in "/"); the URLs the application
// makes up for items without a link begin with it.
std::string SimulateNewsURLPrefix();
void setSimulateNewsURLPrefix(std::string prefix);
bool isSimulateNewsURL(const pf::URL& url);
bool isJSURL(const pf::URL& url);
bool isOPMLFileUrl(const pf::URL& url);
bool isXMLUrl(const pf::URL& url);
bool isMDUrl(const pf::URL& url);

std::optional<std::string> p_host(const pf::URL& url);
std::string p_hostDefault(const pf::URL& url);
std::string telephoneStr(const pf::URL& url);
std::string mailStr(const pf::URL& url);
std::string smsStr(const pf::URL& url);

}  // namespace lunvex
