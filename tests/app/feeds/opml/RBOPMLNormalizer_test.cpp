// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "app/feeds/opml/RBOPMLNormalizer.h"

using namespace lunvex;

namespace {
RBOPMLItemPtr feedItem(const std::string& url) {
    return std::make_shared<RBOPMLItem>(pf::Dictionary{{"text", pf::Value(url)}, {"xmlUrl", pf::Value(url)}});
}
RBOPMLItemPtr folderItem(const std::optional<std::string>& title, std::vector<RBOPMLItemPtr> children) {
    auto f = std::make_shared<RBOPMLItem>();
    if (title) f->attributes.set("title", pf::Value(*title));
    f->setChildren(children);
    return f;
}
// "A" for a feed, "F[...]" for a folder with its children, "?" for an untitled one.
std::string shapeOf(const RBOPMLItemPtr& i) {
    if (auto s = i->feedSpecifier()) return *s->feedURL();
    std::string out = i->titleFromAttributes().value_or("?");
    if (!i->isFolder()) return out;
    out += "[";
    for (const auto& c : i->children()) out += shapeOf(c) + " ";
    return out + "]";
}
std::string shapeOf(const std::vector<RBOPMLItemPtr>& list) {
    std::string out;
    for (const auto& i : list) out += shapeOf(i) + " ";
    return out;
}
}  // namespace

TEST(RBOPMLNormalizer, Cases) {
    struct Case {
        const char* name;
        std::function<std::vector<RBOPMLItemPtr>()> items;
        const char* want;
    };
    const Case cases[] = {
        {"top-level repeats removed", [] { return std::vector{feedItem("A"), feedItem("B"), feedItem("A")}; }, "A B "},
        {"untitled folder dissolves into its titled parent",
         [] { return std::vector{folderItem("F", {feedItem("A"), folderItem(std::nullopt, {feedItem("A"), feedItem("C")})})}; },
         "F[A ?[A C ] C ] "},
        {"deep feeds gather in the top-level folder",
         [] { return std::vector{folderItem("F", {folderItem("G", {folderItem("H", {feedItem("D")})})})}; },
         "F[G[H[D ] ] D ] "},
        {"untitled top-level folder's items come first",
         [] { return std::vector{feedItem("Z"), folderItem(std::nullopt, {feedItem("X"), feedItem("Y")}), feedItem("X")}; },
         "X Y Z X "},
        {"an empty title still counts as a title",
         [] { return std::vector{folderItem("", {feedItem("A")}), feedItem("B")}; }, "[A ] B "},
        {"items with neither feed nor title and no children vanish",
         [] { return std::vector{folderItem(std::nullopt, {}), feedItem("A")}; }, "A "},
        {"feed URLs compare case-sensitively", [] { return std::vector{feedItem("http://a/"), feedItem("HTTP://A/")}; },
         "http://a/ HTTP://A/ "},
    };
    for (const auto& c : cases) EXPECT_EQ(shapeOf(RBOPMLNormalizer::normalizeFromItems(c.items())), c.want) << c.name;
}

TEST(RBOPMLNormalizer, FeedSpecifierNeedsANonEmptyXmlUrl) {
    auto withEmpty = std::make_shared<RBOPMLItem>(pf::Dictionary{{"title", pf::Value("t")}, {"xmlUrl", pf::Value("")}});
    EXPECT_FALSE(withEmpty->feedSpecifier());
    auto folderOnly = folderItem("T", {feedItem("A")});
    EXPECT_FALSE(folderOnly->feedSpecifier());
    EXPECT_TRUE(folderOnly->isFolder());

    auto item = std::make_shared<RBOPMLItem>(pf::Dictionary{{"text", pf::Value("txt")},
                                                            {"htmlurl", pf::Value("https://home/")},
                                                            {"description", pf::Value("d")},
                                                            {"xmlUrl", pf::Value("https://f/")}});
    auto spec = item->feedSpecifier();
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec, item->feedSpecifier()) << "made once and kept";
    EXPECT_EQ(spec->title(), "txt");
    EXPECT_EQ(spec->homePageURL(), "https://home/");
    EXPECT_EQ(spec->feedDescription(), "d");
}

TEST(RBOPMLFeedSpecifier, OnlyHttpFeedsAreFetchable) {
    struct Case {
        const char* url;
        std::optional<std::string> fetchable;
    };
    const Case cases[] = {
        {"https://e.example/feed", "https://e.example/feed"}, {"HTTP://e.example/", "HTTP://e.example/"},
        {" http://e.example/ ", "http://e.example/"},         {"ftp://e.example/feed", std::nullopt},
        {"file:///etc/passwd", std::nullopt},                 {"javascript:alert(1)", std::nullopt},
        {"feed://e.example/", std::nullopt},                  {"http://", std::nullopt},
    };
    for (const auto& c : cases) {
        RBOPMLFeedSpecifier s(std::nullopt, std::nullopt, std::nullopt, std::string(c.url));
        EXPECT_EQ(s.feedURL(), c.url);
        EXPECT_EQ(s.fetchableFeedURL(), c.fetchable) << c.url;
    }
}
