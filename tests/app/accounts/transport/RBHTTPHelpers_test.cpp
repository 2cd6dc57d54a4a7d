// ctest-labels: unit
#include "app/accounts/transport/RBHTTPHelpers.h"

#include <gtest/gtest.h>

namespace lunvex::accounts {

TEST(RBHTTPHelpersPaging, LinkHeaderGivesNextAndLast) {
    auto info = RBHTTPLinkPagingInfo::fromLinkHeader(std::string(
        "<https://api.example/v2/entries.json?page=2>; rel=\"next\", <https://api.example/v2/entries.json?page=9>; rel=\"last\""));
    EXPECT_EQ(info.nextPage, "https://api.example/v2/entries.json?page=2");
    EXPECT_EQ(info.lastPage, "https://api.example/v2/entries.json?page=9");
    auto onlyLast = RBHTTPLinkPagingInfo::fromLinkHeader(std::string("<https://a/x?page=3>; rel=\"last\""));
    EXPECT_FALSE(onlyLast.nextPage);
    EXPECT_EQ(onlyLast.lastPage, "https://a/x?page=3");
    auto unquoted = RBHTTPLinkPagingInfo::fromLinkHeader(std::string("<https://a/x?page=3>; rel=last"));
    EXPECT_FALSE(unquoted.lastPage);
    EXPECT_FALSE(RBHTTPLinkPagingInfo::fromLinkHeader(std::nullopt).nextPage);

    pf::HTTPURLResponse response;
    response.headers.append("Link", "<https://a/x?page=5>; rel=\"last\"");
    response.headers.append("Links", "<https://a/x?page=4>; rel=\"last\"");
    EXPECT_EQ(RBHTTPLinkPagingInfo::fromResponse(response).lastPage, "https://a/x?page=4");
    auto back = RBHTTPLinkPagingInfo::unarchive(RBHTTPLinkPagingInfo{}.archive());
    EXPECT_FALSE(back.nextPage);
    EXPECT_FALSE(back.lastPage);
}

TEST(RBHTTPHelpersConditional, ValidatorsAndTheYear2038) {
    EXPECT_FALSE(RBHTTPConditionalGetInfo::make(std::nullopt, std::nullopt));
    auto etagOnly = RBHTTPConditionalGetInfo::make(std::nullopt, std::string("W/\"abc\""));
    ASSERT_TRUE(etagOnly);
    EXPECT_FALSE(etagOnly->lastModified());
    pf::URLRequest request;
    etagOnly->addRequestHeadersToURLRequest(request);
    EXPECT_EQ(request.valueForHTTPHeaderField("If-None-Match"), "W/\"abc\"");

    pf::URLRequest r2038;
    RBHTTPConditionalGetInfo::make(std::string("Tue, 19 Jan 2038 03:14:07 GMT"), std::nullopt)
        ->addRequestHeadersToURLRequest(r2038);
    EXPECT_TRUE(r2038.headers.fields().empty());

    pf::URLRequest emptyEtag;
    RBHTTPConditionalGetInfo::make(std::string("Sun, 06 Nov 1994 08:49:37 GMT"), std::string())
        ->addRequestHeadersToURLRequest(emptyEtag);
    EXPECT_EQ(emptyEtag.valueForHTTPHeaderField("If-Modified-Since"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_FALSE(emptyEtag.valueForHTTPHeaderField("If-None-Match"));

    pf::HTTPURLResponse response;
    response.headers.append("ETag", "\"v1\"");
    auto fromReply = RBHTTPConditionalGetInfo::fromResponse(response);
    ASSERT_TRUE(fromReply);
    EXPECT_EQ(fromReply->etag(), "\"v1\"");
    EXPECT_EQ(RBHTTPConditionalGetInfo::unarchive(fromReply->archive()), fromReply);
    EXPECT_FALSE(RBHTTPConditionalGetInfo::fromResponse(pf::HTTPURLResponse{}));
}

TEST(RBHTTPHelpersRequest, BasicCredentials) {
    auto url = *pf::URL::parse("https://api.example/v2/tags.json");
    EXPECT_FALSE(requestWithCredentials(url, std::nullopt));
    auto request = requestWithCredentials(url, RBCredentials{0, "user", ""});
    EXPECT_EQ(request->valueForHTTPHeaderField("Authorization"), "Basic dXNlcjo=");
    std::string longText(60, 'a');
    auto longRequest = requestWithCredentials(url, RBCredentials{0, longText, longText});
    EXPECT_EQ(longRequest->valueForHTTPHeaderField("Authorization")->find('\n'), std::string::npos);
    EXPECT_FALSE(requestWithCredentials(url, RBCredentials{1, "user", "x"})->valueForHTTPHeaderField("Authorization"));
}

TEST(RBHTTPHelpersDates, EnglishHTTPDatesAndFeedbinDates) {
    struct Case {
        const char* text;
        double expected;  // seconds since 1970, -1 for no date
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Sun, 06 Noe 1994 08:49:37 GMT", -1},
        {"Sun, 06 Nov 1994 08:49:37 CET", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        auto date = parseHTTPDate(c.text);
        if (c.expected < 0) {
            EXPECT_FALSE(date) << c.text;
        } else {
            ASSERT_TRUE(date) << c.text;
            EXPECT_DOUBLE_EQ(date->secondsSince1970, c.expected) << c.text;
        }
    }
    EXPECT_EQ(feedbinDateString(pf::Date{784111777.25}), "1994-11-06T08:49:37.250000Z");
    auto back = parseFeedbinDate("1994-11-06T08:49:37.250000Z");
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->secondsSince1970, 784111777.25, 1e-6);
    EXPECT_FALSE(parseFeedbinDate("yesterday"));
}

}  // namespace lunvex::accounts
