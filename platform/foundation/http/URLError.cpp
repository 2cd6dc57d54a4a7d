#include "foundation/http/URLError.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace pf {

Error makeURLError(std::int64_t code, const std::string& description, const std::string& failingURL) {
    Error e = Error::make(kURLErrorDomain, code, description);
    if (!failingURL.empty()) e.userInfo.set(kURLErrorFailingURLStringKey, Value(failingURL));
    return e;
}

Error urlErrorFromGError(const GError* error, const std::string& url) {
    std::string msg = error && error->message ? error->message : "unknown error";
    if (!error) return makeURLError(URLErrorUnknown, msg, url);
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_CANCELLED: return makeURLError(URLErrorCancelled, "cancelled", url);
            case G_IO_ERROR_TIMED_OUT: return makeURLError(URLErrorTimedOut, "The request timed out.", url);
            case G_IO_ERROR_CONNECTION_REFUSED:
            case G_IO_ERROR_HOST_UNREACHABLE:
            case G_IO_ERROR_NETWORK_UNREACHABLE:
                return makeURLError(URLErrorCannotConnectToHost, msg, url);
            case G_IO_ERROR_CONNECTION_CLOSED:
                return makeURLError(URLErrorNetworkConnectionLost, msg, url);
            default: break;
        }
    }
    if (error->domain == G_RESOLVER_ERROR) return makeURLError(URLErrorCannotFindHost, msg, url);
    if (error->domain == G_TLS_ERROR) return makeURLError(URLErrorServerCertificateUntrusted, msg, url);
    if (error->domain == SOUP_SESSION_ERROR) {
        if (error->code == SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS) return makeURLError(URLErrorHTTPTooManyRedirects, msg, url);
        return makeURLError(URLErrorBadServerResponse, msg, url);
    }
    return makeURLError(URLErrorNetworkConnectionLost, msg, url);
}

}  // namespace pf
