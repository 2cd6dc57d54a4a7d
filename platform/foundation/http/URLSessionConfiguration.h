#pragma once
// pf::URLSessionConfiguration: how a pf::URLSession is set up.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/Data.h"

namespace pf {

class URLSession;
class URLSessionTask;

struct URLSessionConfiguration {
    // Folder of the on-disk response cache; empty for none.
    std::string cacheDirectory;
    std::uint64_t cacheCapacity = 0;  // bytes; 0 leaves the cache's own default
    // Queue of every callback; none gives a private serial queue.
    DispatchQueuePtr delegateQueue;
    double timeoutIntervalForRequest = 60.0;  // default for requests that keep 60
    // Hops after which a task fails with -1007, whatever the redirect callbacks say.
    int maximumRedirects = 16;
    std::string userAgent;
    int maximumConnectionsPerHost = 8;
    // A PEM file of the certificate authorities this session trusts instead
    // of the system's; empty for the system's. An unreadable file makes every
    // https task fail with -1200.
    std::string trustedCertificatesFile;
    // Asked on the network thread once a server's certificate chain (leaf
    // first, DER) is known, before anything is sent: true accepts it (even
    // one the TLS layer doubts), false refuses it (-1202), nullopt leaves the
    // TLS layer's verdict.
    std::function<std::optional<bool>(URLSession& session, URLSessionTask& task, const std::string& host,
                                      const std::vector<Data>& chain)>
        serverTrustEvaluator;
};

}  // namespace pf
