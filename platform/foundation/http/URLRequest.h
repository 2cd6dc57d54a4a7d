#pragma once
// pf::URLRequest: what one HTTP request asks for. A plain value; the session
// copies it when a task is made.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/url/URL.h"
#include "foundation/value/Data.h"

namespace pf {

// Ordered header fields; names compare without regard to case.
class HTTPHeaders {
public:
    std::optional<std::string> value(std::string_view name) const;
    // Replaces every field of that name (an empty optional removes them).
    void set(std::string_view name, std::optional<std::string> value);
    // Joins with ", " when the field is present already.
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name) { set(name, std::nullopt); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    void append(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

enum class URLRequestCachePolicy : int {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

struct URLRequest {
    URL url;
    std::string method = "GET";
    HTTPHeaders headers;
    // At most one body is used: body parts win, then a body file.
    Data body;
    std::string bodyFile;
    // A body sent piece after piece: bytes, or a file's contents, read only
    // while the body goes out (so large files are neither read nor copied
    // before the task runs).
    struct BodyPart {
        Data bytes;
        std::string filePath;  // used when set
    };
    std::vector<BodyPart> bodyParts;
    double timeoutInterval = 60.0;  // seconds without progress before -1001
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
    bool shouldHandleCookies = true;
    // The URL the "Cookie" header was chosen for by the caller's cookie rules.
    // A redirect to another origin drops a header carried over from the last
    // hop, but keeps one chosen for the new URL.
    std::optional<URL> cookieHeaderURL;

    URLRequest() = default;
    explicit URLRequest(URL u) : url(std::move(u)) {}
    static std::optional<URLRequest> withString(std::string_view urlText);

    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers.value(name); }
    void setValue(std::optional<std::string> value, std::string_view name) { headers.set(name, std::move(value)); }
    void addValue(std::string_view value, std::string_view name) { headers.add(name, value); }
};

// scheme, host and port, lower-cased, with the scheme's default port filled in.
std::string originOf(const URL& url);

}  // namespace pf
