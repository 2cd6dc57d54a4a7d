#include "app/sources/manager/RSpotlightCenter.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <regex>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "corvik/QXDispatch.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

RSpotlightCenter& RSpotlightCenter::Center() {
    static auto* center = [] {
        auto* made = new RSpotlightCenter();
        made->addSimpleCSSearch("RSS Zaraza Lunvex", yw::localized("Making subscriptions (RSS / ATOM) easier"));
        auto defaults = pf::UserDefaults::standard();
        if (defaults->integerForKey(kUpdateVersionKey) != 1) {
            defaults->setInteger(1, kUpdateVersionKey);
            defaults->synchronize();
            corvik::QXDispatch::ASYN_Background([made] { made->removeAllRssModelFromCSSearch(); });
        }
        return made;
    }();
    return *center;
}

void RSpotlightCenter::removeCSSearchId(const std::string& id, const std::function<void(std::int64_t)>& completion) {
    if (id.empty()) {
        if (completion) completion(kRemoveNothing);
        return;
    }
    removeCSSearchIds({id}, completion);
}

void RSpotlightCenter::removeCSSearchDomainId(const std::string& domain,
                                              const std::function<void(std::int64_t)>& completion) {
    if (domain.empty()) {
        if (completion) completion(kRemoveNothing);
        return;
    }
    removeCSSearchDomainIds({domain}, completion);
}

void RSpotlightCenter::removeItemFromCSSearch(const std::string& subId, const std::string& domain,
                                              const std::function<void(std::int64_t)>& completion) {
    if (subId.empty() || domain.empty()) {
        if (completion) completion(kRemoveNothing);
        return;
    }
    removeCSSearchId(getItemIdDomain(domain, subId), completion);
}

void RSpotlightCenter::removeAllRssSourceFromCSSearch(const std::function<void(std::int64_t)>& completion) {
    removeCSSearchDomainId("rss", completion);
}

void RSpotlightCenter::removeRssFromCSSearch(const std::string& feedKey, std::int64_t modelId,
                                             const std::function<void(std::int64_t)>& completion) {
    removeItemFromCSSearch(std::to_string(modelId), articleDomain(feedKey), completion);
}

void RSpotlightCenter::removeAllRssModelFromCSSearch() { removeCSSearchDomainId("rss_md_", nullptr); }

bool RSpotlightCenter::addToCSSearchDomain(const std::string& domain, const std::string& subId,
                                           const std::string& title, const std::string&,
                                           const std::optional<std::string>&) {
    if (domain.empty() || subId.empty() || title.empty()) return false;
    // No index to take the item.
    return isIndexingAvailable();
}

bool RSpotlightCenter::addRssModelCSSearch(const std::string& feedKey, std::int64_t modelId, const std::string& title,
                                           const std::string& description,
                                           const std::optional<std::string>& thumbnailURL) {
    return addToCSSearchDomain(articleDomain(feedKey), std::to_string(modelId), title, description, thumbnailURL);
}

bool RSpotlightCenter::addSimpleCSSearch(const std::string& title, const std::string&) {
    // "appid:1" in the domain "app:"; no index to take it.
    return !title.empty() && isIndexingAvailable();
}

void RSpotlightCenter::reset(const std::function<void(const std::optional<pf::Error>&)>& completion) {
    addSimpleCSSearch("RSS Zaraza Lunvex", yw::localized("Making subscriptions (RSS / ATOM) easier"));
    if (completion) completion(std::nullopt);
}

pf::Error RSpotlightCenter::unavailableError() {
    return pf::Error::make(kRSpotlightErrorDomain, kRSpotlightUnavailable, "unavailable");
}

bool RSpotlightCenter::addRssSourceToCSSearch(const std::string&, const std::string&, const std::string&) {
    return false;
}

void RSpotlightCenter::removeRssSourceFromCSSearch(const std::string&,
                                                   const std::function<void(const pf::Error&)>& completion) {
    if (completion) completion(unavailableError());
}

void RSpotlightCenter::removeRssAllModelsFromCSSearch(const std::string&,
                                                      const std::function<void(std::int64_t)>& handler) {
    if (handler) handler(kRSpotlightUnavailable);
}

std::string RSpotlightCenter::firstDomainIdentifier(const std::string& domain) {
    return rootDomainIdentifier() + "_" + domain;
}

std::string RSpotlightCenter::articleDomain(const std::string& feedKey) { return yw::MD5String(feedKey); }

void RSpotlightCenter::removeCSSearchIds(const std::vector<std::string>& ids,
                                         const std::function<void(std::int64_t)>& completion) {
    const bool any = std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return !id.empty(); });
    if (completion) completion(any ? kRemoveDone : kRemoveNothing);
}

void RSpotlightCenter::removeCSSearchDomainIds(const std::vector<std::string>& domains,
                                               const std::function<void(std::int64_t)>& completion) {
    const bool any = std::any_of(domains.begin(), domains.end(), [](const std::string& d) { return !d.empty(); });
    if (completion) completion(any ? kRemoveDone : kRemoveNothing);
}

void RSpotlightCenter::removeRssSourceListAllModelsFromCSSearch(const std::vector<std::string>& feedKeys,
                                                                const std::function<void(std::int64_t)>& completion) {
    std::vector<std::string> domains;
    for (const auto& key : feedKeys) domains.push_back(articleDomain(key));
    removeCSSearchDomainIds(domains, completion);
}

namespace {
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Digits only, and within range.
std::optional<std::int64_t> articleNumber(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

bool RSpotlightCenter::handlekAppCSSearchableItemActivityIdentifier(const std::string& uniqueId,
                                                                    const OpenRoutes& routes) {
    bool handled = false;
    const auto feedPrefix = getPrefixDomain("rss");
    if (startsWith(uniqueId, feedPrefix)) {
        const auto rssId = uniqueId.substr(feedPrefix.size());
        if (!rssId.empty()) {
            if (routes.lookRssId) routes.lookRssId(rssId);
            handled = true;
        }
    }
    std::string articleId;
    const auto flatPrefix = getPrefixDomain("rss_md_");
    static const std::regex articlePattern("[a-z0-9]{16}id[:](\\d+)");
    std::smatch match;
    if (startsWith(uniqueId, flatPrefix)) {
        articleId = uniqueId.substr(flatPrefix.size());
    } else if (std::regex_search(uniqueId, match, articlePattern)) {
        articleId = match[1].str();
    } else {
        return startsWith(uniqueId, getPrefixDomain("app")) ? true : handled;
    }
    if (auto number = articleNumber(articleId)) {
        if (routes.rssModelId) routes.rssModelId(*number);
        return true;
    }
    return handled;
}

}  // namespace lunvex
