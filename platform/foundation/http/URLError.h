#pragma once
// Errors of the URL loading system, in the platform's URL error domain.
#include <gio/gio.h>

#include "foundation/error/Error.h"

namespace pf {

inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
// The failing URL, as text, in an error's user information.
inline constexpr const char* kURLErrorFailingURLStringKey = "NSErrorFailingURLStringKey";
// What was wrong with the server's certificate (an array of the names
// "unknown-ca", "bad-identity", "not-activated", "expired", "revoked",
// "insecure", "generic-error"), in a TLS error's user information.
inline constexpr const char* kURLErrorCertificateProblemsKey = "LXCertificateProblems";

enum URLErrorCode : std::int64_t {
    URLErrorUnknown = -1,
    URLErrorCancelled = -999,
    URLErrorBadURL = -1000,
    URLErrorTimedOut = -1001,
    URLErrorUnsupportedURL = -1002,
    URLErrorCannotFindHost = -1003,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
    URLErrorHTTPTooManyRedirects = -1007,
    URLErrorFileDoesNotExist = -1100,
    URLErrorBadServerResponse = -1011,
    URLErrorUserCancelledAuthentication = -1012,
    URLErrorCannotCreateFile = -3000,
    URLErrorCannotWriteToFile = -3003,
    URLErrorSecureConnectionFailed = -1200,
    URLErrorServerCertificateHasBadDate = -1201,
    URLErrorServerCertificateUntrusted = -1202,
    URLErrorServerCertificateHasUnknownRoot = -1203,
    URLErrorServerCertificateNotYetValid = -1204,
};

Error makeURLError(std::int64_t code, const std::string& description, const std::string& failingURL = {});
// The URL error for a GLib/libsoup failure of a transfer; `certificateErrors`
// are the problems the TLS layer found with the server's certificate.
Error urlErrorFromGError(const GError* error, const std::string& failingURL,
                         GTlsCertificateFlags certificateErrors = static_cast<GTlsCertificateFlags>(0));

}  // namespace pf
