#include "app/accounts/transport/TransportError.h"

#include <array>
#include <utility>

namespace lunvex::accounts {

namespace transport_error_detail {
struct StatusText {
    int code;
    const char* text;
};
constexpr std::array<StatusText, 42> kStatusTexts{{
    {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
    {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
    {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Payload Too Large"},
    {414, "Request-URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Requested Range Not Satisfiable"},
    {417, "Expectation Failed"}, {418, "I'm a teapot"}, {421, "Misdirected Request"},
    {422, "Unprocessable Entity"}, {423, "Locked"}, {424, "Failed Dependency"}, {426, "Upgrade Required"},
    {428, "Precondition Required"}, {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
    {444, "Connection Closed Without Response"}, {451, "Unavailable For Legal Reasons"},
    {499, "Client Closed Request"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
    {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"}, {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"},
    {508, "Loop Detected"}, {510, "Not Extended"}, {511, "Network Authentication Required"},
    {599, "Network Connect Timeout Error"},
}};
constexpr std::array<const char*, 7> kKindTexts{"TE_NODATA", "TE_NOURL",   "TE_SUSPENDED", "TE_NOERROR",
                                                "TE_STATUES", "TE_CUSTOM", "TE_OTHER"};
}  // namespace transport_error_detail

std::string httpStatusText(std::int64_t code) {
    for (const auto& row : transport_error_detail::kStatusTexts)
        if (row.code == code) return row.text;
    return std::string("HTTP Status: ") + " " + std::to_string(code);
}

TransportError TransportError::NODATA(std::optional<pf::Error> error) {
    TransportError e;
    e.kind_ = Kind::NoData;
    e.nodataError_ = std::move(error);
    return e;
}
TransportError TransportError::NOURL() {
    TransportError e;
    e.kind_ = Kind::NoURL;
    return e;
}
TransportError TransportError::SUSPENDED() {
    TransportError e;
    e.kind_ = Kind::Suspended;
    return e;
}
TransportError TransportError::NOERROR() { return TransportError(); }
TransportError TransportError::STATUES(std::optional<pf::Error> error, std::int64_t responseCode) {
    TransportError e;
    e.kind_ = Kind::Status;
    e.statusError_ = std::move(error);
    e.value_ = responseCode;
    return e;
}
TransportError TransportError::CUSTOM(std::optional<std::string> domain, std::int64_t code,
                                      std::optional<pf::Dictionary> userInfo) {
    TransportError e;
    e.kind_ = Kind::Custom;
    e.customDomain_ = domain ? std::move(domain) : std::optional<std::string>(kTransportCustomErrorDomain);
    e.customCode_ = code;
    e.customUserInfo_ = std::move(userInfo);
    return e;
}
TransportError TransportError::CUSTOMLocal(std::optional<std::string> domain, std::optional<std::string> description,
                                           std::int64_t code) {
    std::optional<pf::Dictionary> info;
    if (description) info = pf::Dictionary{{pf::kLocalizedDescriptionKey, pf::Value(*description)}};
    return CUSTOM(std::move(domain), code, std::move(info));
}
TransportError TransportError::CUSTOM(const std::string& description, std::int64_t code) {
    return CUSTOMLocal(std::string(kTransportCustomErrorDomain), description, code);
}
TransportError TransportError::OTHER(std::shared_ptr<const TransportOtherErrorProtocol> other) {
    TransportError e;
    e.kind_ = Kind::Other;
    e.otherError_ = std::move(other);
    return e;
}
TransportError TransportError::OTHERError(pf::Error error) {
    TransportError e;
    e.kind_ = Kind::Other;
    e.nodataError_ = std::move(error);
    return e;
}

std::string TransportError::ErrorCodeDesc(std::int64_t kind) {
    if (kind < 0 || kind > 6) return "";
    return transport_error_detail::kKindTexts[static_cast<std::size_t>(kind)];
}

std::optional<pf::Error> TransportError::allError() const {
    switch (kind_) {
    case Kind::NoError:
        return std::nullopt;
    case Kind::Status:
        if (statusError_) return statusError_;
        return pf::Error::make(kTransportStatusErrorDomain, statusErrorCode(), transportErrorDescription());
    case Kind::Custom: {
        pf::Dictionary info = customUserInfo_ ? *customUserInfo_
                                              : pf::Dictionary{{kLocalizedFailureReasonKey, pf::Value("TE_CUSTOM")}};
        return pf::Error(customDomain_.value_or(kTransportCustomErrorDomain), customCode_.value_or(-1), std::move(info));
    }
    default:
        break;
    }
    if ((kind_ == Kind::Other || kind_ == Kind::NoData) && nodataError_) return nodataError_;
    pf::Dictionary info{{kLocalizedFailureReasonKey, pf::Value(ErrorCodeDesc(static_cast<int>(kind_)))}};
    if (kind_ == Kind::Other && otherError_)
        info.set(kTransportOtherErrorKey,
                 pf::Value(std::const_pointer_cast<TransportOtherErrorProtocol>(otherError_)));
    return pf::Error(kTransportErrorDomain, static_cast<int>(kind_), std::move(info));
}

std::string TransportError::transportErrorDescription() const {
    if (!isStatusError()) return "";
    return httpStatusText(statusErrorCode());
}

std::optional<std::string> TransportError::errorDescription() const {
    if (kind_ == Kind::Other) return otherError_ ? otherError_->errorDescription() : std::nullopt;
    auto error = allError();
    if (!error) return std::nullopt;
    return accounts::errorDescription(*error);
}

std::optional<std::string> errorDescription(const pf::Error& error) {
    const pf::Value& reasonValue = error.userInfo.get(kLocalizedFailureReasonKey);
    std::string reason = reasonValue.isString() ? reasonValue.asString() : "";
    if (reason.rfind("TE_", 0) != 0) return error.localizedDescription();
    if (reason == "TE_SUSPENDED" || reason == "TE_NOERROR") return std::nullopt;
    if (reason == "TE_OTHER") {
        auto other = error.userInfo.get(kTransportOtherErrorKey).asObjectOf<TransportOtherErrorProtocol>();
        if (other) {
            if (auto text = other->errorDescription()) return text;
        }
    }
    return error.localizedDescription();
}

}  // namespace lunvex::accounts
