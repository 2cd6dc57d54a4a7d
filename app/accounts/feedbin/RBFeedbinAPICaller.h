#pragma once
// RBFeedbinAPICaller: version 2 of the Feedbin REST API for one account.
// Every operation builds one request (Basic credentials, conditional-GET
// validators, JSON body), sends it through the account's transport and hands
// records and a TransportError to its completion on the main queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/account/RBAccountMetaData.h"
#include "app/accounts/credentials/RBCredentials.h"
#include "app/accounts/feedbin/RBFeedbinRecords.h"
#include "app/accounts/transport/RBTransport.h"

namespace lunvex::accounts {

inline constexpr const char* kFeedbinAPICallerDomain = "RBFeedbinAPICaller";
inline constexpr const char* kFeedbinDefaultBaseURL = "https://api.feedbin.com/v2/";

class RBFeedbinAPICaller : public std::enable_shared_from_this<RBFeedbinAPICaller> {
public:
    template <class T>
    using ListCompletion = std::function<void(std::optional<std::vector<T>>, const TransportError&)>;
    using IDsCompletion = std::function<void(std::optional<std::vector<std::int64_t>>, const TransportError&)>;
    using ErrorCompletion = std::function<void(const TransportError&)>;
    using EntriesPageCompletion = std::function<void(std::optional<std::vector<RBFeedbinEntry>>,
                                                     std::optional<std::string> nextPage, const TransportError&)>;
    using LastFetchCompletion = std::function<void(std::optional<std::vector<RBFeedbinEntry>>, std::optional<std::string> nextPage,
                                                   std::optional<pf::Date> date, std::optional<std::int64_t> lastPage,
                                                   const TransportError&)>;

    explicit RBFeedbinAPICaller(std::shared_ptr<RBTransport> transport);

    pf::URL feedbinBaseURL;
    std::optional<RBCredentials> credentials;
    std::weak_ptr<RBAccountMetaData> accountMetadata;

    void suspend();
    void resume() { suspended_ = false; }
    bool suspended() const { return suspended_; }
    void cleanAllConditionalGet();
    // The number of the query item named exactly "page".
    static std::optional<std::int64_t> extractPageNumber(const std::string& url);
    // Until this time nothing is sent (the service asked so with Retry-After).
    std::optional<pf::Date> blockedUntil() const {
        double until = blockedUntil_.load();
        return until > 0 ? std::optional<pf::Date>(pf::Date{until}) : std::nullopt;
    }

    void validateCredentials(std::function<void(std::optional<RBCredentials>, const TransportError&)> completion);
    void importOPML(pf::Data opml, std::function<void(std::optional<RBFeedbinImportResult>, const TransportError&)> completion);
    void retrieveOPMLImportResult(std::int64_t importID,
                                  std::function<void(std::optional<RBFeedbinImportResult>, const TransportError&)> completion);
    void retrieveTags(ListCompletion<RBFeedbinTag> completion);
    void renameTag(const std::string& oldName, const std::string& newName, ErrorCompletion completion);
    void retrieveSubscriptions(ListCompletion<RBFeedbinSubscription> completion);
    void createSubscription(const std::string& url,
                            std::function<void(std::optional<RBCreateSubscriptionResult>, const TransportError&)> completion);
    void renameSubscription(const std::string& subscriptionID, const std::string& newName, ErrorCompletion completion);
    void deleteSubscription(const std::string& subscriptionID, ErrorCompletion completion);
    void retrieveTaggings(ListCompletion<RBFeedbinTagging> completion);
    void createTagging(std::int64_t feedID, const std::string& name,
                       std::function<void(std::optional<std::int64_t>, const TransportError&)> completion);
    void deleteTagging(const std::string& taggingID, ErrorCompletion completion);
    void retrieveEntriesFromArticleIDs(const std::vector<std::int64_t>& ids, ListCompletion<RBFeedbinEntry> completion);
    void retrieveEntriesFromFeedID(const std::string& feedID, EntriesPageCompletion completion);
    void retrieveEntriesFromLastArticleFetch(LastFetchCompletion completion);
    void retrieveEntriesFromPageUrl(const std::string& url, EntriesPageCompletion completion);
    void retrieveUnreadEntries(IDsCompletion completion);
    void createUnreadEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion);
    void deleteUnreadEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion);
    void retrieveStarredEntries(IDsCompletion completion);
    void createStarredEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion);
    void deleteStarredEntries(const std::vector<std::int64_t>& ids, ErrorCompletion completion);

private:
    using Reply = std::function<void(const TransportResponse&, const pf::Value&, const TransportError&)>;
    pf::URL urlFor(const std::string& path, const std::string& query = "") const;
    // Checks credentials and the Retry-After pause; answers false (and has
    // called fail on the main queue) when nothing may be sent.
    bool mayRequest(const std::function<void(const TransportError&)>& fail);
    std::optional<pf::URLRequest> makeRequest(const pf::URL& url, const char* conditionalKey) const;
    Reply guardedReply(Reply reply);
    void getJSON(pf::URLRequest request, TransportJsonHandler handler, Reply reply, TransportOptions options = {});
    void sendBody(pf::URLRequest request, const std::string& method, pf::Data body, TransportJsonHandler handler,
                  Reply reply, TransportOptions options = {});
    void noteReply(const TransportResponse& response);
    void storeConditionalGet(const char* key, const TransportResponse& response);
    void changeEntries(const char* path, const std::string& method, RBFeedbinEntryIDList body, ErrorCompletion completion);
    void retrieveIDs(const char* path, const char* key, IDsCompletion completion);
    void entriesPage(const pf::URL& url, bool withDateAndLast, LastFetchCompletion completion);

    std::shared_ptr<RBTransport> transport_;
    // Read when requests are made (any thread) and set from replies (main).
    std::atomic<bool> suspended_{false};
    std::atomic<double> blockedUntil_{0};  // seconds since 1970, 0 for none
};

// A Retry-After value (seconds or an HTTP date) as the time it ends.
std::optional<pf::Date> retryAfterDate(const std::string& value, const pf::Date& now);

}  // namespace lunvex::accounts
