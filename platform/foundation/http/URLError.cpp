#include "foundation/http/URLError.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace pf {

Error makeURLError(std::int64_t code, const std::string& description, const std::string& failingURL) {
    Error e = Error::make(kURLErrorDomain, code, description);
    if (!failingURL.empty()) e.userInfo.set(kURLErrorFailingURLStringKey, Value(failingURL));
    return e;
}

namespace url_error_detail {

Error tlsError(const GError* error, const std::string& url, GTlsCertificateFlags flags) {
    std::string msg = error->message ? error->message : "TLS error";
    static const std::pair<GTlsCertificateFlags, const char*> names[] = {
        {G_TLS_CERTIFICATE_UNKNOWN_CA, "unknown-ca"},       {G_TLS_CERTIFICATE_BAD_IDENTITY, "bad-identity"},
        {G_TLS_CERTIFICATE_NOT_ACTIVATED, "not-activated"}, {G_TLS_CERTIFICATE_EXPIRED, "expired"},
        {G_TLS_CERTIFICATE_REVOKED, "revoked"},             {G_TLS_CERTIFICATE_INSECURE, "insecure"},
        {G_TLS_CERTIFICATE_GENERIC_ERROR, "generic-error"},
    };
    Array problems;
    for (const auto& [flag, name] : names)
        if (flags & flag) problems.emplace_back(std::string(name));
    std::int64_t code = URLErrorSecureConnectionFailed;  // the handshake itself failed
    if (error->code == G_TLS_ERROR_BAD_CERTIFICATE || flags) {
        if (flags & G_TLS_CERTIFICATE_UNKNOWN_CA) code = URLErrorServerCertificateHasUnknownRoot;
        else if (flags & G_TLS_CERTIFICATE_EXPIRED) code = URLErrorServerCertificateHasBadDate;
        else if (flags & G_TLS_CERTIFICATE_NOT_ACTIVATED) code = URLErrorServerCertificateNotYetValid;
        else code = URLErrorServerCertificateUntrusted;
    }
    Error e = makeURLError(code, msg, url);
    if (!problems.empty()) e.userInfo.set(kURLErrorCertificateProblemsKey, Value(std::move(problems)));
    return e;
}

}  // namespace url_error_detail

Error urlErrorFromGError(const GError* error, const std::string& url, GTlsCertificateFlags certificateErrors) {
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
    if (error->domain == G_TLS_ERROR || certificateErrors) return url_error_detail::tlsError(error, url, certificateErrors);
    if (error->domain == SOUP_SESSION_ERROR) {
        if (error->code == SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS) return makeURLError(URLErrorHTTPTooManyRedirects, msg, url);
        return makeURLError(URLErrorBadServerResponse, msg, url);
    }
    return makeURLError(URLErrorNetworkConnectionLost, msg, url);
}

}  // namespace pf
