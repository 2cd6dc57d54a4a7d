#pragma once
// RSpotlightCenter: the desktop search index of sources and articles. This
// desktop has none, so every request answers "unavailable"; the sources'
// indexing switches are still stored. Thread-safe; never destroyed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"

namespace lunvex {

inline constexpr const char* kRSpotlightErrorDomain = "RSpotlightCenter";
inline constexpr std::int64_t kRSpotlightUnavailable = -1;

class RSpotlightCenter {
public:
    // Made on first use: the application's item is offered to the index and
    // the flat article domain is cleared once (kUpdateVersionKey).
    static RSpotlightCenter& Center();
    bool available() const { return false; }
    // Answers whether the source was indexed.
    bool addRssSourceToCSSearch(const std::string& sid, const std::string& title, const std::string& description);
    void removeRssSourceFromCSSearch(const std::string& sid, const std::function<void(const pf::Error&)>& completion);
    // The handler gets the error code (kRSpotlightUnavailable here).
    void removeRssAllModelsFromCSSearch(const std::string& sid, const std::function<void(std::int64_t)>& handler);
    static pf::Error unavailableError();

    static bool isIndexingAvailable() { return false; }

    // Item naming: a domain word d gives the prefix "<d>id:", an item's unique
    // id "<d>id:<sub-id>" and the domain identifier "app.lunvex_<d>". A feed's
    // articles use the MD5 of its key ("s_<id>_s") as their domain word.
    static std::string rootDomainIdentifier() { return "app.lunvex"; }
    static std::string firstDomainIdentifier(const std::string& domain);
    static std::string getPrefixDomain(const std::string& domain) { return domain + "id:"; }
    static std::string getItemIdDomain(const std::string& domain, const std::string& subId) {
        return getPrefixDomain(domain) + subId;
    }
    static std::string articleDomain(const std::string& feedKey);

    // Remove codes: -1 the index answered without error (always here, as
    // there is no index), 0 with an error, -9 nothing to remove.
    static constexpr std::int64_t kRemoveDone = -1;
    static constexpr std::int64_t kRemoveNothing = -9;
    void removeCSSearchIds(const std::vector<std::string>& ids, const std::function<void(std::int64_t)>& completion);
    void removeCSSearchDomainIds(const std::vector<std::string>& domains,
                                 const std::function<void(std::int64_t)>& completion);
    void removeRssSourceListAllModelsFromCSSearch(const std::vector<std::string>& feedKeys,
                                                  const std::function<void(std::int64_t)>& completion);
    void removeCSSearchId(const std::string& id, const std::function<void(std::int64_t)>& completion);
    void removeCSSearchDomainId(const std::string& domain, const std::function<void(std::int64_t)>& completion);
    void removeItemFromCSSearch(const std::string& subId, const std::string& domain,
                                const std::function<void(std::int64_t)>& completion);
    void removeAllRssSourceFromCSSearch(const std::function<void(std::int64_t)>& completion);
    void removeRssFromCSSearch(const std::string& feedKey, std::int64_t modelId,
                               const std::function<void(std::int64_t)>& completion);
    // The older flat article domain.
    void removeAllRssModelFromCSSearch();

    // Adding answers whether an item went into the index: never here, and
    // never for an empty domain, sub-id or title.
    bool addToCSSearchDomain(const std::string& domain, const std::string& subId, const std::string& title,
                             const std::string& description, const std::optional<std::string>& thumbnailURL = {});
    bool addRssModelCSSearch(const std::string& feedKey, std::int64_t modelId, const std::string& title,
                             const std::string& description, const std::optional<std::string>& thumbnailURL = {});
    // The application's own item ("appid:1").
    bool addSimpleCSSearch(const std::string& title, const std::string& description);
    // Everything of the application out of the index, then its own item
    // back; without an index the completion comes at once with no error.
    void reset(const std::function<void(const std::optional<pf::Error>&)>& completion);
    void removeAllRssSourceAndModels(const std::function<void(const std::optional<pf::Error>&)>& completion) {
        reset(completion);
    }
    // The defaults key marking the one-time clean-up of the flat domain (1: done).
    static constexpr const char* kUpdateVersionKey = "update_RSpotlightCenter_ver";

    // Opening a search result by its unique id: a feed item goes to the
    // feed's list, an article item to the article, the application's own
    // item is accepted. Answers whether it was handled.
    struct OpenRoutes {
        std::function<void(const std::string& rssId)> lookRssId;
        std::function<void(std::int64_t articleId)> rssModelId;
    };
    static bool handlekAppCSSearchableItemActivityIdentifier(const std::string& uniqueId, const OpenRoutes& routes);
};

}  // namespace lunvex
