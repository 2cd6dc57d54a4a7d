#pragma once
// pf::URLSessionDelegate: the session-wide callbacks of a pf::URLSession.
// Every callback runs on the session's delegate queue. The decision
// callbacks hand their answer to a completion function, which may be called
// later and from any thread; the transfer waits for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/http/HTTPURLResponse.h"
#include "foundation/http/URLRequest.h"

namespace pf {

class URLSession;
class URLSessionTask;

enum class URLSessionResponseDisposition : int { Cancel = 0, Allow = 1, BecomeDownload = 2 };

enum class URLSessionAuthChallengeDisposition : int {
    UseCredential = 0,
    PerformDefaultHandling = 1,
    CancelAuthenticationChallenge = 2,
    RejectProtectionSpace = 3,
};

struct URLCredential {
    std::string user;
    std::string password;
};

struct URLAuthenticationChallenge {
    std::string protocol;              // "http" or "https"
    std::string host;
    int port = 0;
    std::string authenticationMethod;  // "Basic", "Digest", ...
    std::string realm;
    int previousFailureCount = 0;
};

using RedirectDecision = std::function<void(std::optional<URLRequest>)>;
using ChallengeDecision = std::function<void(URLSessionAuthChallengeDisposition, std::optional<URLCredential>)>;
using ResponseDecision = std::function<void(URLSessionResponseDisposition)>;

class URLSessionDelegate {
public:
    virtual ~URLSessionDelegate() = default;

    // A 3xx with a Location: follow `proposed` (possibly changed) or stop with
    // std::nullopt, which delivers the 3xx itself as the response.
    virtual void willPerformHTTPRedirection(URLSession&, URLSessionTask&, const HTTPURLResponse&, URLRequest proposed,
                                            RedirectDecision decide) {
        decide(std::move(proposed));
    }
    // Default handling answers no credential, so the 401/407 is delivered.
    virtual void didReceiveChallenge(URLSession&, URLSessionTask&, const URLAuthenticationChallenge&, ChallengeDecision decide) {
        decide(URLSessionAuthChallengeDisposition::PerformDefaultHandling, std::nullopt);
    }
    // Asked before any of the body is read.
    virtual void didReceiveResponse(URLSession&, URLSessionTask&, const HTTPURLResponse&, ResponseDecision decide) {
        decide(URLSessionResponseDisposition::Allow);
    }
    virtual void didBecomeDownloadTask(URLSession&, URLSessionTask&) {}
    virtual void didReceiveData(URLSession&, URLSessionTask&, const Data&) {}
    // Asked while the response headers are read, for responses the disk cache
    // would store. Answer quickly: the network thread waits (up to 3 s, then
    // the response is not stored).
    virtual bool willCacheResponse(URLSession&, URLSessionTask&, const HTTPURLResponse&) { return true; }
    virtual void didSendBodyData(URLSession&, URLSessionTask&, std::int64_t /*sent*/, std::int64_t /*totalSent*/,
                                 std::int64_t /*expected*/) {}
    virtual void didWriteData(URLSession&, URLSessionTask&, std::int64_t /*written*/, std::int64_t /*totalWritten*/,
                              std::int64_t /*expected*/) {}
    // The finished download is at `location` until this returns; move it away to keep it.
    virtual void didFinishDownloadingToURL(URLSession&, URLSessionTask&, const std::string& /*location*/) {}
    // Called exactly once per task.
    virtual void didCompleteWithError(URLSession&, URLSessionTask&, const std::optional<Error>&) {}
};

}  // namespace pf
