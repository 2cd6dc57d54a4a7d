#include "web/WebError.h"

#include <webkit/webkit.h>

#include "foundation/http/URLError.h"

namespace pf::web {

namespace web_error_detail {

struct ErrorRow {
    GQuark (*domain)();
    int code;
    std::int64_t urlCode;
    const char* description;
};

GQuark ioDomain() { return G_IO_ERROR; }
GQuark resolverDomain() { return G_RESOLVER_ERROR; }
GQuark tlsDomain() { return G_TLS_ERROR; }
GQuark networkDomain() { return WEBKIT_NETWORK_ERROR; }
GQuark policyDomain() { return WEBKIT_POLICY_ERROR; }

// code -1 matches every code of the domain (checked after the exact rows).
const ErrorRow kErrorRows[] = {
    {networkDomain, WEBKIT_NETWORK_ERROR_CANCELLED, URLErrorCancelled, "cancelled"},
    {networkDomain, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, URLErrorUnsupportedURL, "unsupported URL"},
    {networkDomain, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, URLErrorFileDoesNotExist, "file does not exist"},
    {networkDomain, WEBKIT_NETWORK_ERROR_TRANSPORT, URLErrorNetworkConnectionLost, "network connection lost"},
    {networkDomain, -1, URLErrorUnknown, "network failure"},
    {policyDomain, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, URLErrorCancelled, "cancelled"},
    {policyDomain, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, URLErrorUnsupportedURL, "unsupported URL"},
    {policyDomain, -1, URLErrorCancelled, "cancelled"},
    {resolverDomain, -1, URLErrorCannotFindHost, "A server with the specified hostname could not be found."},
    {ioDomain, G_IO_ERROR_CANCELLED, URLErrorCancelled, "cancelled"},
    {ioDomain, G_IO_ERROR_TIMED_OUT, URLErrorTimedOut, "The request timed out."},
    {ioDomain, G_IO_ERROR_HOST_NOT_FOUND, URLErrorCannotFindHost, "A server with the specified hostname could not be found."},
    // Nothing answers at the address: the network is down for this page.
    {ioDomain, G_IO_ERROR_CONNECTION_REFUSED, -1009, "Could not connect to the server."},
    {ioDomain, G_IO_ERROR_NETWORK_UNREACHABLE, -1009, "The network is unreachable."},
    {ioDomain, G_IO_ERROR_HOST_UNREACHABLE, -1009, "The host is unreachable."},
    {ioDomain, G_IO_ERROR_CONNECTION_CLOSED, URLErrorNetworkConnectionLost, "The network connection was lost."},
    {ioDomain, G_IO_ERROR_BROKEN_PIPE, URLErrorNetworkConnectionLost, "The network connection was lost."},
    {tlsDomain, -1, URLErrorSecureConnectionFailed, "A TLS error caused the secure connection to fail."},
};

}  // namespace web_error_detail

Error urlErrorFromWebError(const void* gerror, const std::string& failingURL) {
    const auto* e = static_cast<const GError*>(gerror);
    if (!e) return makeURLError(URLErrorUnknown, "unknown failure", failingURL);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& row : web_error_detail::kErrorRows) {
            if (row.domain() != e->domain) continue;
            if ((pass == 0 && row.code == e->code) || (pass == 1 && row.code == -1)) {
                Error err = makeURLError(row.urlCode, e->message ? e->message : row.description, failingURL);
                err.userInfo.set("LXUnderlyingDomain", Value(std::string(g_quark_to_string(e->domain))));
                err.userInfo.set("LXUnderlyingCode", Value(std::int64_t(e->code)));
                return err;
            }
        }
    }
    return urlErrorFromGError(e, failingURL);
}

}  // namespace pf::web
