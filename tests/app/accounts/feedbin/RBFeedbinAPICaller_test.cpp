// ctest-labels: unit
#include "app/accounts/feedbin/RBFeedbinAPICaller.h"

#include <gtest/gtest.h>

#include "FakeFeedbin.h"
#include "TestSupport.h"

namespace lunvex::accounts {

class RBFeedbinAPICallerFake : public ::testing::Test {
protected:
    void SetUp() override {
        caller->feedbinBaseURL = *pf::URL::parse(fake.baseURL());
        caller->credentials = RBCredentials{0, "reader@example.com", "right"};
        caller->accountMetadata = metadata;
    }
    std::size_t requestCount() const { return fake.log().size(); }

    test::FakeFeedbin fake{"reader@example.com", "right"};
    std::shared_ptr<RBAccountMetaData> metadata = std::make_shared<RBAccountMetaData>();
    std::shared_ptr<RBFeedbinAPICaller> caller = std::make_shared<RBFeedbinAPICaller>(RBTransport::Transport());
};

TEST_F(RBFeedbinAPICallerFake, NoCredentialsSendNothing) {
    caller->credentials.reset();
    bool done = false;
    caller->retrieveTags([&](std::optional<std::vector<RBFeedbinTag>> tags, const TransportError& error) {
        EXPECT_FALSE(tags);
        EXPECT_EQ(error.statusCode(), 401);
        EXPECT_EQ(error.allError()->domain, kFeedbinAPICallerDomain);
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(RBFeedbinAPICallerFake, RepliesWhileSuspendedReportSuspended) {
    caller->suspend();
    bool done = false;
    caller->retrieveUnreadEntries([&](auto ids, const TransportError& error) {
        EXPECT_FALSE(ids);
        EXPECT_TRUE(error.isSuspended());
        EXPECT_FALSE(error.errorDescription());
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    EXPECT_EQ(requestCount(), 1u);  // still sent
    EXPECT_FALSE(metadata->conditionalGetInfo(RBConditionalGetKeys::unreadEntries));
    caller->resume();
    done = false;
    caller->retrieveUnreadEntries([&](auto ids, const TransportError& error) {
        EXPECT_TRUE(ids);
        EXPECT_TRUE(error.isNoError());
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
}

TEST_F(RBFeedbinAPICallerFake, ListsSendTheirValidatorsAndGet304) {
    fake.addTagging(fake.addSubscription("One", "https://one.example/feed"), "News");
    int calls = 0;
    std::optional<std::vector<RBFeedbinTag>> last;
    auto fetch = [&] {
        caller->retrieveTags([&](std::optional<std::vector<RBFeedbinTag>> tags, const TransportError& error) {
            EXPECT_TRUE(error.isNoError());
            last = std::move(tags);
            ++calls;
        });
    };
    fetch();
    ASSERT_TRUE(test::waitFor([&] { return calls == 1; }));
    ASSERT_TRUE(last);
    ASSERT_EQ(last->size(), 1u);
    EXPECT_EQ(last->front().name, "News");
    auto stored = metadata->conditionalGetInfo(RBConditionalGetKeys::tags);
    ASSERT_TRUE(stored);
    fetch();
    ASSERT_TRUE(test::waitFor([&] { return calls == 2; }));
    EXPECT_FALSE(last);  // 304: no list
    EXPECT_EQ(metadata->conditionalGetInfo(RBConditionalGetKeys::tags), stored);
    auto requests = fake.server().requests();
    EXPECT_EQ(requests.back().header("If-None-Match"), *stored->etag());
    // Subscriptions never carry the validators of tags.
    bool subsDone = false;
    caller->retrieveSubscriptions([&](auto subs, const TransportError&) {
        EXPECT_EQ(subs->size(), 1u);
        subsDone = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return subsDone; }));
    EXPECT_EQ(fake.server().requests().back().header("If-None-Match"), "");
    caller->cleanAllConditionalGet();
    EXPECT_FALSE(metadata->conditionalGetInfo(RBConditionalGetKeys::tags));
}

TEST_F(RBFeedbinAPICallerFake, CreateSubscriptionCodes) {
    fake.addSubscription("Old", "https://old.example/feed");
    fake.setChoices("https://site.example/", {{"A", "https://site.example/a.xml"}, {"B", "https://site.example/b.xml"}});
    fake.setNotFound("https://nothing.example/");
    struct Case {
        const char* url;
        std::int64_t kind;  // -1: no result
    };
    const Case cases[] = {{"https://new.example/feed", 0},
                          {"https://site.example/", 1},
                          {"https://old.example/feed", 2},
                          {"https://nothing.example/", 3}};
    for (const auto& c : cases) {
        bool done = false;
        caller->createSubscription(c.url, [&](std::optional<RBCreateSubscriptionResult> result, const TransportError& error) {
            ASSERT_TRUE(result) << c.url;
            EXPECT_EQ(result->rawValue(), c.kind) << c.url;
            EXPECT_TRUE(error.isNoError());
            if (result->isMultipleChoice()) {
                ASSERT_EQ(result->multipleChoice().size(), 2u);
                EXPECT_EQ(result->multipleChoice()[1].url, "https://site.example/b.xml");
            }
            if (result->isCreated()) {
                EXPECT_EQ(result->created()->url, "https://new.example/feed");
            }
            done = true;
        });
        ASSERT_TRUE(test::waitFor([&] { return done; })) << c.url;
    }
    // The 302 is read, not followed.
    for (const auto& line : fake.log()) EXPECT_EQ(line.find("GET /v2/subscriptions/"), std::string::npos) << line;
    caller->credentials = RBCredentials{0, "reader@example.com", "wrong"};
    bool done = false;
    caller->createSubscription("https://x.example/", [&](auto result, const TransportError& error) {
        EXPECT_FALSE(result);
        EXPECT_TRUE(error.isStatusUnauthorizedError());
        EXPECT_EQ(*error.errorDescription(), "Unauthorized");
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
}

TEST_F(RBFeedbinAPICallerFake, FailuresAndRetryAfter) {
    // A write without the JSON content type is refused with 415.
    auto request = requestWithCredentials(*pf::URL::parse(fake.baseURL() + "unread_entries.json"), caller->credentials);
    bool raw = false;
    auto transport = RBTransport::Transport();
    transport->send(*request, HTTPMethod::POST, pf::Data(std::string_view("{\"unread_entries\":[1]}")),
                                   [&](const TransportResponse&, const std::optional<pf::Data>&, const TransportError& error) {
                                       EXPECT_EQ(*error.errorDescription(), "Unsupported Media Type");
                                       raw = true;
                                   });
    ASSERT_TRUE(test::waitFor([&] { return raw; }));

    fake.failNext("/v2/unread_entries.json", {500, "", 1});
    bool failed = false;
    caller->retrieveUnreadEntries([&](auto ids, const TransportError& error) {
        EXPECT_FALSE(ids);
        EXPECT_EQ(*error.errorDescription(), "Internal Server Error");
        failed = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return failed; }));

    fake.failNext("/v2/starred_entries.json", {429, "120", 1});
    int answers = 0;
    auto star = [&] {
        caller->createStarredEntries({1}, [&](const TransportError& error) {
            EXPECT_TRUE(error.isResponseCode(429));
            EXPECT_EQ(*error.errorDescription(), "Too Many Requests");
            ++answers;
        });
    };
    star();
    ASSERT_TRUE(test::waitFor([&] { return answers == 1; }));
    ASSERT_TRUE(caller->blockedUntil());
    auto sent = requestCount();
    star();  // within the pause: nothing goes out
    ASSERT_TRUE(test::waitFor([&] { return answers == 2; }));
    EXPECT_EQ(requestCount(), sent);
    auto inDate = retryAfterDate("Thu, 17 Dec 2026 08:00:00 GMT", pf::Date::now());
    ASSERT_TRUE(inDate);
}

TEST_F(RBFeedbinAPICallerFake, EntriesPagesTaggingsAndUnreadChanges) {
    auto feed = fake.addSubscription("One", "https://one.example/feed");
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 350; ++i) ids.push_back(fake.addEntry(feed, "Entry " + std::to_string(i)));
    bool done = false;
    caller->retrieveEntriesFromLastArticleFetch([&](auto entries, auto next, auto date, auto lastPage, const TransportError& error) {
        EXPECT_TRUE(error.isNoError());
        EXPECT_EQ(entries->size(), 100u);
        EXPECT_TRUE(next);
        EXPECT_TRUE(date);
        EXPECT_EQ(lastPage, 4);
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    EXPECT_NE(fake.log().back().find("per_page=100"), std::string::npos);
    EXPECT_EQ(RBFeedbinAPICaller::extractPageNumber("https://a/e.json?per_page=100&page=7"), 7);
    EXPECT_EQ(RBFeedbinAPICaller::extractPageNumber("https://a/e.json?page=7&per_page=100"), 7);
    EXPECT_FALSE(RBFeedbinAPICaller::extractPageNumber("https://a/e.json?page=x"));
    EXPECT_FALSE(RBFeedbinAPICaller::extractPageNumber(""));

    done = false;
    caller->retrieveEntriesFromArticleIDs({ids[0], ids[1], ids[2]}, [&](auto entries, const TransportError& error) {
        EXPECT_TRUE(error.isNoError());
        EXPECT_EQ(entries->size(), 3u);
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    EXPECT_NE(fake.log().back().find("ids=" + std::to_string(ids[0]) + "%2C"), std::string::npos);

    std::optional<std::int64_t> tagging;
    done = false;
    caller->createTagging(feed, "Tech", [&](std::optional<std::int64_t> id, const TransportError& error) {
        EXPECT_TRUE(error.isNoError());
        tagging = id;
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    ASSERT_TRUE(tagging);
    EXPECT_EQ(fake.taggings().front().id, *tagging);

    int chunks = 0;
    for (std::size_t at = 0; at < 250; at += 100) {
        std::vector<std::int64_t> chunk(ids.begin() + static_cast<long>(at), ids.begin() + static_cast<long>(std::min<std::size_t>(at + 100, 250)));
        caller->deleteUnreadEntries(chunk, [&](const TransportError& error) {
            EXPECT_TRUE(error.isNoError());
            ++chunks;
        });
    }
    ASSERT_TRUE(test::waitFor([&] { return chunks == 3; }));
    EXPECT_EQ(fake.unread().size(), 100u);
}

}  // namespace lunvex::accounts
