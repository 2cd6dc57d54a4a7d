#pragma once
// Small HTTP pieces of the sync layer: status tests, header vocabulary, HTTP
// dates, the Link paging header, conditional-GET validators and requests that
// carry Basic credentials.
#include <cstdint>
#include <optional>
#include <string>

#include "app/accounts/credentials/RBCredentials.h"
#include "foundation/http/HTTPURLResponse.h"
#include "foundation/http/URLRequest.h"
#include "foundation/value/Date.h"
#include "foundation/value/Dictionary.h"

namespace lunvex::accounts {

namespace HK {
inline constexpr const char* lastModified = "Last-Modified";
inline constexpr const char* etag = "Etag";
inline constexpr const char* contentType = "Content-Type";
inline constexpr const char* location = "location";
inline constexpr const char* links = "Link";
inline constexpr const char* date = "Date";
inline constexpr const char* userAgent = "User-Agent";
inline constexpr const char* authorization = "Authorization";
inline constexpr const char* ifModifiedSince = "If-Modified-Since";
inline constexpr const char* ifNoneMatch = "If-None-Match";
}  // namespace HK

namespace HTTPMethod {
inline constexpr const char* GET = "GET";
inline constexpr const char* POST = "POST";
inline constexpr const char* PUT = "PUT";
inline constexpr const char* PATCH = "PATCH";
inline constexpr const char* DELETE = "DELETE";
}  // namespace HTTPMethod

// The HTTP status of a response, 0 when there is none.
std::int64_t forcedStatusCode(const std::optional<pf::HTTPURLResponse>& response);
bool statusOk(const std::optional<pf::HTTPURLResponse>& response);
std::optional<std::string> hk_stringValueForHTTPHeaderField(const pf::HTTPURLResponse& response, const std::string& name);
// An RFC 7231 date (IMF-fixdate, RFC 850 or asctime), read with English
// month and day names whatever the user's locale.
std::optional<pf::Date> parseHTTPDate(const std::string& text);
std::optional<pf::Date> hk_date(const pf::HTTPURLResponse& response);

// The Feedbin API's date text: "yyyy-MM-dd'T'HH:mm:ss.SSSSSS'Z'" in GMT.
std::string feedbinDateString(const pf::Date& date);
std::optional<pf::Date> parseFeedbinDate(const std::string& text);

struct RBHTTPLinkPagingInfo {
    std::optional<std::string> nextPage, lastPage;
    RBHTTPLinkPagingInfo() = default;
    RBHTTPLinkPagingInfo(std::optional<std::string> next, std::optional<std::string> last)
        : nextPage(std::move(next)), lastPage(std::move(last)) {}
    // From the value of a Link header.
    static RBHTTPLinkPagingInfo fromLinkHeader(const std::optional<std::string>& value);
    // From the response's "Links" header, else its "Link" header.
    static RBHTTPLinkPagingInfo fromResponse(const pf::HTTPURLResponse& response);
    pf::Dictionary archive() const;
    static RBHTTPLinkPagingInfo unarchive(const pf::Dictionary& archive);
};

class RBHTTPConditionalGetInfo {
public:
    // Nothing when both are missing.
    static std::optional<RBHTTPConditionalGetInfo> make(std::optional<std::string> lastModified,
                                                        std::optional<std::string> etag);
    static std::optional<RBHTTPConditionalGetInfo> fromResponse(const pf::HTTPURLResponse& response);
    void addRequestHeadersToURLRequest(pf::URLRequest& request) const;
    const std::optional<std::string>& lastModified() const { return lastModified_; }
    const std::optional<std::string>& etag() const { return etag_; }
    bool operator==(const RBHTTPConditionalGetInfo& other) const = default;
    pf::Dictionary archive() const;
    static std::optional<RBHTTPConditionalGetInfo> unarchive(const pf::Dictionary& archive);

private:
    std::optional<std::string> lastModified_, etag_;
};

namespace RBConditionalGetKeys {
inline constexpr const char* subscriptions = "subscriptions";
inline constexpr const char* tags = "tags";
inline constexpr const char* taggings = "taggings";
inline constexpr const char* unreadEntries = "unreadEntries";
inline constexpr const char* starredEntries = "starredEntries";
}  // namespace RBConditionalGetKeys

// A request for url carrying the credentials (Basic for kind 0) and the
// validators; nothing without credentials.
std::optional<pf::URLRequest> requestWithCredentials(const pf::URL& url, const std::optional<RBCredentials>& credentials,
                                                     const std::optional<RBHTTPConditionalGetInfo>& conditional = std::nullopt);

}  // namespace lunvex::accounts
