#pragma once
// pf::URLSessionConfiguration: how a pf::URLSession is set up.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/dispatch/DispatchQueue.h"

namespace pf {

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
};

}  // namespace pf
