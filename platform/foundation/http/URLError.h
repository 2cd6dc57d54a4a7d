#pragma once
// Errors of the URL loading system, in the platform's URL error domain.
#include <glib.h>

#include "foundation/error/Error.h"

namespace pf {

inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
// The failing URL, as text, in an error's user information.
inline constexpr const char* kURLErrorFailingURLStringKey = "NSErrorFailingURLStringKey";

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
    URLErrorServerCertificateUntrusted = -1202,
};

Error makeURLError(std::int64_t code, const std::string& description, const std::string& failingURL = {});
// The URL error for a GLib/libsoup failure of a transfer.
Error urlErrorFromGError(const GError* error, const std::string& failingURL);

}  // namespace pf
