#pragma once
// Domain endings, host groups and site addresses by a label-counting rule
// over built-in generic and country endings. Site rules and the site
// database group hosts with it; cookie, credential and no-trace scoping stay
// on the network layer's public-suffix rules and never use these.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/url/URL.h"

namespace lunvex {

bool IsTopDomainSuffix(const std::optional<std::string>& label);
bool IsCountryDomainSuffix(const std::optional<std::string>& label);

bool sameHostDomain(const pf::URL& url, const pf::URL& other);
bool ableSameDomain(const pf::URL& url, const pf::URL& other);
std::string hostMinPart(const pf::URL& url);
std::string hostMinGoupPart(const pf::URL& url);
void Test_HostMinGoupPart();

// Called with each new item; answering true stops the walk.
using URLGroupItemBlock = std::function<bool(const std::string& item)>;
std::optional<std::vector<std::string>> ableHosts(const pf::URL& url, const URLGroupItemBlock& itemBlock, bool sort);
std::vector<std::string> _componts(const std::string& host, const URLGroupItemBlock& itemBlock, bool sort);
std::optional<std::vector<std::string>> allGroupList(const pf::URL& url, bool withScheme, bool makeHttps,
                                                     const URLGroupItemBlock& itemBlock);
std::optional<std::vector<std::string>> allGroupList(const pf::URL& url, bool withScheme, bool makeHttps);
std::optional<std::vector<std::string>> allGroupList(const pf::URL& url);

std::optional<std::string> baseSiteURL(const pf::URL& url, bool withPort, const std::optional<std::string>& path,
                                       bool withScheme, bool rootDomain);
std::optional<pf::URL> baseSiteURL(const pf::URL& url, bool withPort, const std::optional<std::string>& path);
std::optional<pf::URL> baseSiteURL(const pf::URL& url, bool withPort);
std::optional<pf::URL> baseSiteURL(const pf::URL& url);
std::optional<pf::URL> baseRootSiteURL(const pf::URL& url);
std::optional<pf::URL> pathSiteURL(const pf::URL& url);
std::optional<pf::URL> defautlFaviconURL(const pf::URL& url);
std::optional<pf::URL> defautlFaviconHttpsURL(const pf::URL& url);
bool isEqualIgnoreFrame(const pf::URL& url, const std::optional<pf::URL>& other);
bool isEqualIgnoreFrameScheme(const pf::URL& url, const std::optional<pf::URL>& other);
std::string reverseHost(const pf::URL& url);

}  // namespace lunvex
