#include "app/accounts/account/RBAccountError.h"

namespace lunvex::accounts {

std::shared_ptr<RBAccountError> RBAccountError::createErrorNotFound() {
    auto e = std::make_shared<RBAccountError>();
    e->case_ = Case::NotFound;
    return e;
}
std::shared_ptr<RBAccountError> RBAccountError::createErrorAlreadySubscribed() {
    auto e = std::make_shared<RBAccountError>();
    e->case_ = Case::AlreadySubscribed;
    return e;
}
std::shared_ptr<RBAccountError> RBAccountError::opmlImportInProgress() {
    auto e = std::make_shared<RBAccountError>();
    e->case_ = Case::OPMLImportInProgress;
    return e;
}
std::shared_ptr<RBAccountError> RBAccountError::wrappedError(std::optional<pf::Error> error, std::string accountID) {
    auto e = std::make_shared<RBAccountError>();
    e->case_ = Case::Wrapped;
    e->error_ = std::move(error);
    e->accountID_ = std::move(accountID);
    return e;
}
std::shared_ptr<RBAccountError> RBAccountError::wrappedTransportError(const TransportError& error, std::string accountID) {
    if (!error.isStatusError()) return nullptr;
    return wrappedError(error.allError(), std::move(accountID));
}
TransportError RBAccountError::wrappedTransport(const TransportError& error, const std::string& accountID) {
    // An error that already carries an account error is passed on as it is.
    if (error.isOtherError() && std::dynamic_pointer_cast<const RBAccountError>(error.otherError())) return error;
    return TransportError::OTHER(wrappedError(error.allError(), accountID));
}

std::optional<pf::Error> RBAccountError::allError() const {
    switch (case_) {
    case Case::None: return std::nullopt;
    case Case::Wrapped: return error_;
    default: {
        auto text = errorDescription().value_or("");
        return pf::Error::make(kAccountErrorDomain, static_cast<std::int64_t>(case_), text);
    }
    }
}

bool RBAccountError::isCredentialsError() const {
    if (case_ != Case::Wrapped || !error_) return false;
    return error_->domain == kTransportStatusErrorDomain && (error_->code == 401 || error_->code == 403);
}

std::optional<std::string> RBAccountError::errorDescription() const {
    switch (case_) {
    case Case::None: return std::nullopt;
    case Case::NotFound: return std::string("The feed couldn’t be found and can’t be added.");
    case Case::AlreadySubscribed: return std::string("You are already subscribed to this feed and can’t add it again.");
    case Case::OPMLImportInProgress: return std::string("An OPML import for this account is already running.");
    case Case::Wrapped:
        if (error_) return lunvex::accounts::errorDescription(*error_);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> RBAccountError::recoverySuggestion() const {
    if (error_) {
        const auto& v = error_->userInfo.get("NSLocalizedRecoverySuggestion");
        if (v.isString()) return v.asString();
    }
    return std::nullopt;
}

}  // namespace lunvex::accounts
