// ctest-labels: unit
#include "app/feeds/opml/RBFeedSpecifier.h"

#include <gtest/gtest.h>

namespace lunvex {

TEST(FeedSpecifierChoice, ScoresOfCandidates) {
    struct Case {
        const char* name;
        std::optional<std::string> title, url;
        std::int64_t source;
        std::int64_t score;
    } cases[] = {
        {"user entered wins outright", "comments", "https://x/comments", 0, 1000},
        {"head link ending in /feed/", std::nullopt, "https://x/feed/", 1, 55},
        {"html link with comments ending in /feed", std::nullopt, "https://x/comments/feed", 2, -6},
        {"json in url and title", "a /json b", "https://x/json", 2, 7},
        {"rss and podcast", std::nullopt, "https://x/podcast.rss", 2, -5},
        {"title with /comments", "x /comments", "https://x/", 2, -10},
        {"no url", "t", std::nullopt, 1, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RBFeedSpecifier(c.title, c.url, RBFeedSpecifierSource(c.source)).score(), c.score) << c.name;
}

TEST(FeedSpecifierChoice, BestFeedAmongCandidates) {
    auto link = [](const char* url) {
        return std::make_shared<RBFeedSpecifier>(std::nullopt, std::string(url), RBFeedSpecifierSource::HTMLLink());
    };
    auto head = std::make_shared<RBFeedSpecifier>(std::nullopt, std::string("https://x/a"),
                                                  RBFeedSpecifierSource::HTMLHead());
    auto head2 = std::make_shared<RBFeedSpecifier>(std::nullopt, std::string("https://x/b"),
                                                   RBFeedSpecifierSource::HTMLHead());
    struct Case {
        const char* name;
        std::vector<RBFeedSpecifierPtr> candidates;
        RBFeedSpecifierPtr best;
    } cases[] = {
        {"none", {}, nullptr},
        {"a single zero-score candidate", {link("https://x/a")}, nullptr},
        {"two zero-score candidates", {link("https://x/a"), link("https://x/b")}, nullptr},
        {"higher score wins", {link("https://x/a"), head}, head},
        {"first of equal scores", {head, head2}, head},
    };
    cases[1].best = cases[1].candidates.front();
    for (const auto& c : cases) EXPECT_EQ(RBFeedSpecifier::bestFeed(c.candidates), c.best) << c.name;
}

TEST(FeedSpecifierChoice, MergeAndSourceOrder) {
    RBFeedSpecifier titled(std::string("T"), std::string("https://a"), RBFeedSpecifierSource::HTMLLink());
    RBFeedSpecifier entered(std::nullopt, std::string("https://b"));
    auto merged = titled.feedSpecifierByMerging(entered);
    EXPECT_EQ(merged.title.value_or(""), "T");
    EXPECT_EQ(merged.source().rawValue, 0);
    EXPECT_EQ(merged.urlString.value_or(""), "https://a");
    EXPECT_TRUE(RBFeedSpecifierSource::UserEntered().equalToOrBetterThan(RBFeedSpecifierSource::HTMLHead()));
    EXPECT_FALSE(RBFeedSpecifierSource::HTMLHead().equalToOrBetterThan(RBFeedSpecifierSource::UserEntered()));
}

}  // namespace lunvex
