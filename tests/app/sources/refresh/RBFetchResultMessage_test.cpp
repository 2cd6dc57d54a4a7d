// ctest-labels: unit
#include "app/sources/refresh/RBFetchResultMessage.h"

#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "tests/app/sources/refresh/RefreshTestSupport.h"

namespace {
namespace fetch_result_message_test_detail {

// The localised key with its places filled, as the user reads it.
std::string filled(const std::string& key, const std::vector<std::string>& values) {
    std::string text = yw::localized(key);
    std::size_t from = 0;
    for (const auto& v : values) {
        auto at = text.find("%@", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}

}  // namespace fetch_result_message_test_detail
}  // namespace

TEST(RBFetchResultMessage, TheBodyFollowsTheFeedAndArticleCountsAndTheTitle) {
    namespace d = fetch_result_message_test_detail;
    const struct {
        std::int64_t u;
        std::uint64_t n;
        std::optional<std::string> title;
        std::string body;
    } cases[] = {
        {3, 5, "Tech", d::filled("A total of %@ feed [%@...] updates, add %@ articles", {"3", "Tech", "5"})},
        {3, 5, std::nullopt, d::filled("A total of %@ feed updates, add %@ articles", {"3", "5"})},
        {3, 1, "Tech", d::filled("A total of %@ feed [%@...] updates, add an article", {"3", "Tech"})},
        {2, 0, "", d::filled("A total of %@ feed updates, add an article", {"2"})},
        {1, 7, "Tech", d::filled("Feed [%@] update, add %@ articles", {"Tech", "7"})},
        {-1, 7, std::nullopt, d::filled("One feed update, add %@ articles", {"7"})},
        {1, 1, "Tech", d::filled("Feed [%@] update, add an articles", {"Tech"})},
        {1, 1, std::nullopt, yw::localized("A feed update, add an article")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lunvex::fetchResultTexts(c.title, 1, c.u, c.n).body, c.body) << c.u << " " << c.n;
    }
    const struct {
        std::int64_t type;
        std::string title, action;
    } types[] = {{0, yw::localized("Feeds updates"), yw::localized("backgroundFetch")},
                 {1, yw::localized("Automatic Update"), "autoupdate"},
                 {2, yw::localized("Update"), "loadupdate"},
                 {7, yw::localized("Update"), "loadupdate"}};
    for (const auto& t : types) {
        auto texts = lunvex::fetchResultTexts(std::nullopt, t.type, 1, 1);
        EXPECT_EQ(texts.title, t.title) << t.type;
        EXPECT_EQ(texts.action, t.action) << t.type;
    }
}

TEST(RBFetchResultMessage, AToastOnlyWhileActiveAndNotForABackgroundFetchTheBadgeAddsUp) {
    auto outlet = std::make_shared<lunvex::refresh_test::RecordingOutlet>();
    lunvex::setFetchResultOutlet(outlet);
    outlet->badge = 2;
    lunvex::popFetchResultMessageNotes(std::string("Tech"), 1, 4, 1, 1);  // timer refresh, active: toast
    lunvex::popFetchResultMessageNotes(std::nullopt, 0, 4, 2, 3);         // background: notification
    ASSERT_TRUE(lunvex::test::waitFor([&] { return outlet->toastCount() == 1 && outlet->noteCount() == 1; }));
    EXPECT_EQ(outlet->toasts[0].image, "aboutIcon");
    EXPECT_EQ(outlet->toasts[0].subText, yw::localized("Automatic Update"));
    outlet->active = false;
    lunvex::popFetchResultMessageNotes(std::nullopt, 1, 1, 1, 4);  // inactive timer refresh: notification
    ASSERT_TRUE(lunvex::test::waitFor([&] { return outlet->noteCount() == 2; }));
    EXPECT_EQ(outlet->toastCount(), 1u);
    const auto& first = outlet->notes[0];
    EXPECT_EQ(first.get("applicationIconBadgeNumber").integerValue(), 5);
    EXPECT_EQ(first.get("body").asString(), lunvex::fetchResultTexts(std::nullopt, 0, 2, 3).body);
    EXPECT_EQ(first.get("userInfo").asDictionary().get("action").asString(), yw::localized("backgroundFetch"));
    const auto& second = outlet->notes[1];
    EXPECT_EQ(second.get("applicationIconBadgeNumber").integerValue(), 9);
    EXPECT_EQ(second.get("title").asString(), yw::localized("Automatic Update"));
    EXPECT_EQ(second.get("userInfo").asDictionary().get("action").asString(), "autoupdate");
    lunvex::setFetchResultOutlet(nullptr);
}
