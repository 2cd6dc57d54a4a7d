#pragma once
// TransportError: the result of every request of the sync layer. The no-error
// kind stands for success; the others name what went wrong and convert into a
// pf::Error for the screens.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/object/Object.h"

namespace lunvex::accounts {

inline constexpr const char* kTransportErrorDomain = "TransportErrorDomain";
inline constexpr const char* kTransportStatusErrorDomain = "TransportStatusErrorDomain";
inline constexpr const char* kTransportCustomErrorDomain = "TransportCustomErrorDomain";
inline constexpr const char* kTransportOtherErrorKey = "otherError";
inline constexpr const char* kLocalizedFailureReasonKey = "NSLocalizedFailureReason";

// An error of another layer that a TransportError can wrap.
class TransportOtherErrorProtocol : public pf::Object {
public:
    virtual std::optional<std::string> errorDescription() const = 0;
    virtual std::optional<std::string> recoverySuggestion() const = 0;
};

class TransportError : public TransportOtherErrorProtocol {
public:
    enum class Kind : int { NoData = 0, NoURL = 1, Suspended = 2, NoError = 3, Status = 4, Custom = 5, Other = 6 };

    static TransportError NODATA(std::optional<pf::Error> error = std::nullopt);
    static TransportError NOURL();
    static TransportError SUSPENDED();
    static TransportError NOERROR();
    static TransportError STATUES(std::optional<pf::Error> error, std::int64_t responseCode);
    static TransportError CUSTOM(std::optional<std::string> domain, std::int64_t code, std::optional<pf::Dictionary> userInfo);
    static TransportError CUSTOMLocal(std::optional<std::string> domain, std::optional<std::string> description,
                                      std::int64_t code);
    static TransportError CUSTOM(const std::string& description, std::int64_t code);
    static TransportError OTHER(std::shared_ptr<const TransportOtherErrorProtocol> other);
    static TransportError OTHERError(pf::Error error);

    TransportError() = default;
    TransportError(const TransportError&) = default;
    TransportError& operator=(const TransportError&) = default;

    Kind kind() const { return kind_; }
    bool isNoData() const { return kind_ == Kind::NoData; }
    bool isNoURLError() const { return kind_ == Kind::NoURL; }
    bool isSuspended() const { return kind_ == Kind::Suspended; }
    bool isNoError() const { return kind_ == Kind::NoError; }
    bool isStatusError() const { return kind_ == Kind::Status; }
    bool isCustomError() const { return kind_ == Kind::Custom; }
    bool isOtherError() const { return kind_ == Kind::Other; }

    std::int64_t statusCode() const { return value_.value_or(0); }
    std::int64_t statusErrorCode() const { return isStatusError() ? value_.value_or(0) : 0; }
    bool isResponseCode(std::int64_t code) const { return isStatusError() && statusCode() == code; }
    bool isStatusUnauthorizedError() const { return isResponseCode(401); }

    // The kind text of a kind number; "" outside 0 to 6.
    static std::string ErrorCodeDesc(std::int64_t kind);
    // The platform error of this value; nothing for the no-error kind.
    std::optional<pf::Error> allError() const;
    // The text of the HTTP status ("" for every kind but status).
    std::string transportErrorDescription() const;
    std::optional<std::string> errorDescription() const override;
    std::optional<std::string> recoverySuggestion() const override { return std::nullopt; }
    std::string className() const override { return "TransportError"; }

    const std::optional<pf::Error>& nodataError() const { return nodataError_; }
    const std::optional<pf::Error>& statusError() const { return statusError_; }
    const std::shared_ptr<const TransportOtherErrorProtocol>& otherError() const { return otherError_; }

private:
    Kind kind_ = Kind::NoError;
    std::optional<pf::Error> nodataError_, statusError_;
    std::optional<std::int64_t> value_;
    std::optional<std::string> customDomain_;
    std::optional<std::int64_t> customCode_;
    std::optional<pf::Dictionary> customUserInfo_;
    std::shared_ptr<const TransportOtherErrorProtocol> otherError_;
};

// The readable text of any platform error, read back through its failure reason.
std::optional<std::string> errorDescription(const pf::Error& error);
// The text of an HTTP status code.
std::string httpStatusText(std::int64_t code);

}  // namespace lunvex::accounts
