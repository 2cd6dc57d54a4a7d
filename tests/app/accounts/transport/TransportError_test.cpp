// ctest-labels: unit
#include "app/accounts/transport/TransportError.h"

#include <gtest/gtest.h>

namespace lunvex::accounts {

namespace transport_error_test_detail {
class AccountLikeError final : public TransportOtherErrorProtocol {
public:
    std::optional<std::string> errorDescription() const override { return std::string("The account is gone."); }
    std::optional<std::string> recoverySuggestion() const override { return std::nullopt; }
};
}  // namespace transport_error_test_detail

TEST(TransportErrorKinds, NoErrorConvertsToNothing) {
    auto e = TransportError::NOERROR();
    EXPECT_TRUE(e.isNoError());
    EXPECT_FALSE(e.allError());
    EXPECT_FALSE(e.errorDescription());
}

TEST(TransportErrorKinds, StatusErrorsUseTheStatusTable) {
    auto notFound = TransportError::STATUES(std::nullopt, 404);
    auto error = notFound.allError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kTransportStatusErrorDomain);
    EXPECT_EQ(error->code, 404);
    EXPECT_EQ(error->localizedDescription(), "Not Found");
    EXPECT_EQ(*notFound.errorDescription(), "Not Found");
    EXPECT_EQ(TransportError::STATUES(std::nullopt, 420).transportErrorDescription(), "HTTP Status:  420");
    EXPECT_EQ(TransportError::STATUES(std::nullopt, 429).transportErrorDescription(), "Too Many Requests");
    EXPECT_EQ(TransportError::STATUES(std::nullopt, 415).transportErrorDescription(), "Unsupported Media Type");
    pf::Error platform("SoupDomain", 12);
    EXPECT_EQ(TransportError::STATUES(platform, 500).allError()->domain, "SoupDomain");
    EXPECT_TRUE(TransportError::STATUES(std::nullopt, 401).isStatusUnauthorizedError());
    EXPECT_FALSE(TransportError::CUSTOM(std::nullopt, 401, std::nullopt).isResponseCode(401));
}

TEST(TransportErrorKinds, CustomSuspendedAndOther) {
    auto custom = TransportError::CUSTOM(std::nullopt, 7, std::nullopt).allError();
    EXPECT_EQ(custom->domain, kTransportCustomErrorDomain);
    EXPECT_EQ(custom->code, 7);
    EXPECT_EQ(custom->userInfo.get(kLocalizedFailureReasonKey).asString(), "TE_CUSTOM");

    auto suspended = TransportError::SUSPENDED();
    EXPECT_EQ(suspended.allError()->domain, kTransportErrorDomain);
    EXPECT_EQ(suspended.allError()->code, 2);
    EXPECT_FALSE(suspended.errorDescription());

    auto other = TransportError::OTHER(std::make_shared<transport_error_test_detail::AccountLikeError>());
    auto converted = other.allError();
    EXPECT_EQ(converted->domain, kTransportErrorDomain);
    EXPECT_EQ(converted->code, 6);
    EXPECT_EQ(*errorDescription(*converted), "The account is gone.");
    EXPECT_EQ(*other.errorDescription(), "The account is gone.");

    auto wrapped = TransportError::OTHERError(pf::Error("X", 3));
    EXPECT_EQ(wrapped.allError()->domain, "X");
    EXPECT_FALSE(wrapped.errorDescription());

    EXPECT_EQ(TransportError::ErrorCodeDesc(7), "");
    EXPECT_EQ(TransportError::ErrorCodeDesc(-1), "");
    EXPECT_EQ(TransportError::ErrorCodeDesc(4), "TE_STATUES");
}

}  // namespace lunvex::accounts
