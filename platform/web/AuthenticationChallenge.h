#pragma once
// An HTTP authentication request of a page load (WebKitAuthenticationRequest).
// Kept by a client, it is answered once, later if need be: with credentials
// or cancelled. One dropped without an answer is cancelled, so the load never
// waits forever.
#include <memory>
#include <string>

namespace pf::web {

class AuthenticationChallenge {
public:
    enum class Scheme { Default, HTTPBasic, HTTPDigest, HTMLForm, NTLM, Negotiate, ClientCertificate, ServerTrust, Unknown };
    explicit AuthenticationChallenge(void* request);
    ~AuthenticationChallenge();
    AuthenticationChallenge(const AuthenticationChallenge&) = delete;
    AuthenticationChallenge& operator=(const AuthenticationChallenge&) = delete;

    Scheme scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const std::string& realm() const { return realm_; }
    bool isRetry() const { return retry_; }
    bool isForProxy() const { return proxy_; }

    // Credentials for this load only (never written to a keyring by WebKit).
    void useCredential(const std::string& user, const std::string& password);
    void cancel();
    bool answered() const { return answered_; }

private:
    void* request_;
    Scheme scheme_ = Scheme::Unknown;
    std::string host_, realm_;
    int port_ = 0;
    bool retry_ = false, proxy_ = false, answered_ = false;
};
using AuthenticationChallengePtr = std::shared_ptr<AuthenticationChallenge>;

}  // namespace pf::web
