// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/shell/FnRSSManagerScheme.h"

namespace {
namespace fn_rss_manager_scheme_test_detail {

using lunvex::shell::FnRSSManagerScheme;
using Kind = lunvex::shell::FnRSSSchemeAction::Kind;

pf::Dictionary query(const std::string& url) { return yw::queryDictionary(*pf::URL::parse(url)); }

TEST(FnRSSManagerSchemeHosts, EachHostReachesItsRouteAndOnlyShortcutAnswersYes) {
    // The pasteboard holds 35 characters, one of them outside the basic plane.
    const std::string board = std::string(29, 'a') + "\xF0\x9F\x98\x80" + "bbbbb";
    int boardReads = 0;
    auto pasteboard = [&]() -> std::optional<std::string> {
        ++boardReads;
        return board;
    };
    struct Case {
        const char* host;
        const char* url;
        Kind kind;
        std::optional<std::string> target, text;
        bool answer;
    } cases[] = {
        {"shortcut", "readerlunvex://shortcut?url=https://a.example/p", Kind::Shortcut, "https://a.example/p", {}, true},
        {"shortcut", "readerlunvex://shortcut", Kind::Shortcut, {}, {}, true},
        {"search", "readerlunvex://search?key=abc", Kind::Search, {}, "abc", false},
        // Cut at 30 UTF-16 units: the pair at 29..30 does not fit whole.
        {"search", "readerlunvex://search", Kind::Search, {}, std::string(29, 'a'), false},
        {"favorite", "feed://favorite", Kind::Favorite, {}, {}, false},
        {"subscribe", "readerlunvex://SUBSCRIBE?url=feed://a.example/rss", Kind::Subscribe, "feed://a.example/rss", {}, false},
        {"subscribe", "readerlunvex://subscribe", Kind::AddSource, {}, {}, false},
        {"qr", "readerlunvex://qr", Kind::QR, {}, {}, false},
        {"rss", "readerlunvex://rss?url=feed://a.example/rss", Kind::FeedSubscribeURL, "feed://a.example/rss", {}, false},
        {"app", "readerlunvex://app", Kind::None, {}, {}, false},
        {"nothing", "readerlunvex://nothing?url=https://a.example/", Kind::None, {}, {}, false},
    };
    for (const auto& c : cases) {
        auto a = FnRSSManagerScheme::appScheme(c.host, query(c.url), pasteboard);
        EXPECT_EQ(a.kind, c.kind) << c.url;
        EXPECT_EQ(a.answer, c.answer) << c.url;
        EXPECT_EQ(a.url ? std::optional<std::string>(a.url->absoluteString()) : std::nullopt, c.target) << c.url;
        EXPECT_EQ(a.text, c.text) << c.url;
    }
    EXPECT_EQ(boardReads, 1) << "only search without a key reads the pasteboard";
}

TEST(FnRSSManagerSchemeHosts, QuickActionsBySuffixAndSchemeList) {
    const auto pasted = pf::URL::parse("https://b.example/feed");
    auto none = []() -> std::optional<std::string> { return std::nullopt; };
    auto a = FnRSSManagerScheme::shortcutItem("app.lunvex", "app.lunvex.subscribe", std::nullopt, pasted, none);
    EXPECT_EQ(a.kind, Kind::Subscribe);
    EXPECT_EQ(a.url->absoluteString(), "https://b.example/feed");
    a = FnRSSManagerScheme::shortcutItem("app.lunvex", "app.lunvex.subscribe", "https://c.example/rss", pasted, none);
    EXPECT_EQ(a.url->absoluteString(), "https://c.example/rss") << "the item's own entry wins";
    EXPECT_EQ(FnRSSManagerScheme::shortcutItem("app.lunvex", "app.lunvex.subscribe", std::nullopt, std::nullopt, none).kind,
              Kind::AddSource);
    EXPECT_EQ(FnRSSManagerScheme::shortcutItem("app.lunvex", "app.lunvex.favorite", {}, {}, none).kind, Kind::Favorite);
    EXPECT_EQ(FnRSSManagerScheme::shortcutItem("app.lunvex", "app.lunvex.search", {}, {}, none).kind, Kind::Search);
    EXPECT_EQ(FnRSSManagerScheme::shortcutItem("app.lunvex", "other.search", {}, {}, none).kind, Kind::None);
    EXPECT_EQ(FnRSSManagerScheme::APPSCHEMEList(),
              (std::vector<std::string>{"readerlunvex", "feed", "feeds", "app.lunvex", "app.lunvex.feed",
                                        "app.lunvex.feeds", "app.lunvex.readerlunvex"}));
}

}  // namespace fn_rss_manager_scheme_test_detail
}  // namespace
