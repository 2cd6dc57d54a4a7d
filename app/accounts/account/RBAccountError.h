#pragma once
// RBAccountError: the error record of the account layer (none, not found,
// already subscribed, OPML import in progress, or a wrapped platform error
// with its account). A TransportError wraps it with OTHER.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/transport/TransportError.h"

namespace lunvex::accounts {

inline constexpr const char* kAccountErrorDomain = "RBAccountErrorDomain";

class RBAccountError : public TransportOtherErrorProtocol {
public:
    enum class Case : std::int64_t { None = 0, NotFound = 1, AlreadySubscribed = 2, OPMLImportInProgress = 3, Wrapped = 4 };

    static std::shared_ptr<RBAccountError> createErrorNotFound();
    static std::shared_ptr<RBAccountError> createErrorAlreadySubscribed();
    static std::shared_ptr<RBAccountError> opmlImportInProgress();
    static std::shared_ptr<RBAccountError> wrappedError(std::optional<pf::Error> error, std::string accountID);
    // Only for an HTTP status failure of the transport; nothing otherwise.
    static std::shared_ptr<RBAccountError> wrappedTransportError(const TransportError& error, std::string accountID);
    // OTHER wrapping the wrapped account error of a transport error.
    static TransportError wrappedTransport(const TransportError& error, const std::string& accountID);

    Case errorCase() const { return case_; }
    bool isNoError() const { return case_ == Case::None; }
    std::optional<pf::Error> allError() const;
    // A wrapped HTTP status meaning bad credentials (401 or 403).
    bool isCredentialsError() const;
    std::optional<std::string> errorDescription() const override;
    std::optional<std::string> recoverySuggestion() const override;
    std::string className() const override { return "RBAccountError"; }
    const std::string& accountID() const { return accountID_; }

private:
    Case case_ = Case::None;
    std::optional<pf::Error> error_;
    std::string accountID_;
};

}  // namespace lunvex::accounts
