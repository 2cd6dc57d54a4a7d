// ctest-labels: unit
#include "app/ui/sources/add/RBAddOptionFactories.h"

#include <gtest/gtest.h>

#include "app/site/sitedb/QXEgConfigure.h"
#include "foundation/url/URL.h"

namespace lunvex {
namespace {

TEST(RBAddOptionKeywords, TypedTextBecomesAnHttpAndAnHttpsAddress) {
    struct Case {
        const char* typed;
        const char* plainTitle;  // "" for none
        const char* plainUrl;
        const char* safeTitle;
        const char* safeUrl;
        bool valid;  // the plain candidate's address has a dot
    } cases[] = {
        {"htt", "htt", "", "", "", false},
        {"feed", "feed", "", "", "", false},
        {"example.com", "http://example.com", "http://example.com", "https://example.com", "https://example.com", true},
        {"  example.com  ", "http://example.com", "http://example.com", "https://example.com", "https://example.com", true},
        {"https://a.example/x", "", "", "https://a.example/x", "https://a.example/x", false},
        {"http://a.example/x", "http://a.example/x", "http://a.example/x", "", "", true},
        {"feed://rss?url=x", "feed://rss?url=x", "feed://rss?url=x", "", "", false},
        {"localhost", "http://localhost", "http://localhost", "https://localhost", "https://localhost", false},
    };
    for (const auto& c : cases) {
        auto plain = RBAddOptionKeyword::make();
        updateKeyword(static_cast<RBAddOptionKeyword&>(*plain), c.typed);
        auto safe = RBAddOptionSafeKeyword::make();
        updateKeyword(static_cast<RBAddOptionSafeKeyword&>(*safe), c.typed);
        EXPECT_EQ(plain->title, c.plainTitle) << c.typed;
        EXPECT_EQ(plain->siteUrl, c.plainUrl) << c.typed;
        EXPECT_EQ(safe->title, c.safeTitle) << c.typed;
        EXPECT_EQ(safe->siteUrl, c.safeUrl) << c.typed;
        EXPECT_EQ(keywordSiteUrlValid(*plain), c.valid) << c.typed;
        EXPECT_EQ(plain->from, kRBAddOptionFromURL);
        EXPECT_TRUE(isKeywordOption(*plain) && isKeywordOption(*safe));
    }
}

TEST(RBAddOptionOrigins, OneTableOfOriginCodes) {
    EXPECT_EQ(kRBAddOptionFromSearch, 1);
    EXPECT_EQ(kRBAddOptionFromFeatured, 2);
    EXPECT_EQ(kRBAddOptionFromRecommended, 3);
    EXPECT_EQ(kRBAddOptionFromURL, 4);
    EXPECT_EQ(kRBAddOptionFromImport, 6);
    EXPECT_EQ(kRBAddOptionFromPlugin, 7);
    EXPECT_EQ(kRBAddOptionFromHelper, 8);
    auto menu = RBAddSelectOption::AddSelectOptionList();
    ASSERT_EQ(menu.size(), 7u);
    std::vector<std::int64_t> types, froms;
    for (const auto& m : menu) types.push_back(m->type), froms.push_back(m->from);
    EXPECT_EQ(types, (std::vector<std::int64_t>{0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(froms, (std::vector<std::int64_t>{2, 3, 6, 6, 6, 4, 4}));
    EXPECT_EQ(menu[4]->headerImage, "cellheader_account");
    EXPECT_TRUE(menu[4]->subTitle.empty());
    EXPECT_EQ(AddOptionFromWebUrl("https://w.example/feed")->from, 4);
}

SiteDirectoryEntry entryOf(pf::Dictionary row, std::int64_t from = 1) {
    auto e = SiteDirectoryEntry::fromRow(row);
    EXPECT_TRUE(e);
    e->from = from;
    return *e;
}

TEST(RBAddOptionDirectory, RowsBecomeCandidatesWithTheirSiteInfo) {
    auto e = entryOf(pf::Dictionary{{"name", pf::Value("Alpha")},
                                    {"url", pf::Value("https://a.example/feed")},
                                    {"icon", pf::Value(" abc.png ")},
                                    {"parsertype", pf::Value("json")},
                                    {"stype", pf::Value(std::int64_t(2))},
                                    {"idx", pf::Value(std::int64_t(9))},
                                    {"range", pf::Value("{ 3 , 10 }")},
                                    {"rcd", pf::Value(std::int64_t(1))}},
                     2);
    e.isSubscribed = true;
    auto o = AddOptionFromDirectoryEntry(e, "file:///icons");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->title, "Alpha");
    EXPECT_EQ(o->subTitle, "https://a.example/feed");
    EXPECT_EQ(o->siteUrl, "https://a.example/feed");
    EXPECT_EQ(o->from, 2);
    EXPECT_TRUE(o->isSubscribed());
    EXPECT_EQ(o->conftype, 10);  // NULL column
    EXPECT_EQ(siteInfoString(*o, "parsertype").value_or(""), "json");
    EXPECT_EQ(o->headerImageUrl, "file:///icons/abc.png");
    EXPECT_EQ(siteInfoString(*o, "siteicon"), siteInfoString(*o, "icon"));
    EXPECT_TRUE(siteInfoString(*o, "range"));
    EXPECT_TRUE(o->onlySourceLink);
    EXPECT_EQ(o->siteType, 2);

    // Icon names that would leave the icon folder are not used; the row still is.
    for (const char* icon : {"../x.png", "a/b.png", "..", "sub\\x.png"}) {
        auto bad = AddOptionFromDirectoryEntry(
            entryOf(pf::Dictionary{{"name", pf::Value("B")}, {"url", pf::Value("https://b.example/")},
                                   {"icon", pf::Value(icon)}}),
            "file:///icons");
        ASSERT_TRUE(bad) << icon;
        EXPECT_TRUE(bad->headerImageUrl.empty()) << icon;
        EXPECT_FALSE(siteInfoString(*bad, "siteicon")) << icon;
    }
    auto http = AddOptionFromDirectoryEntry(
        entryOf(pf::Dictionary{{"name", pf::Value("C")}, {"url", pf::Value("https://c.example/")},
                               {"icon", pf::Value("http://c.example/i/x.png")}, {"range", pf::Value("3-10")}}),
        "file:///icons");
    EXPECT_EQ(siteInfoString(*http, "siteicon").value_or(""), "http://c.example/i/x.png");
    EXPECT_FALSE(siteInfoString(*http, "range"));
}

TEST(RBAddOptionFeedURL, FormsByHostAndTheChecksOnWhatTheyCarry) {
    struct Case {
        const char* url;
        bool made;
        std::int64_t conftype;
        const char* parsertype;
        std::vector<std::string> reviewed;  // keys the user must accept
    } cases[] = {
        {"feed://rss?url=https%3A%2F%2Fr.example%2Ffeed&ptype=json&script=x&u=https://u.example/", true, 10, "xml", {}},
        {"feed://app?url=https://a.example/&condition=//item&script=run()", true, 11, "html", {"script", "condition"}},
        {"feed://APP?url=https://a.example/", false, 0, "", {}},
        {"feed://local?url=https://l.example/&request=r1&u=https://u.example/", true, 13, "html", {"request"}},
        {"feed://server?url=https://s.example/&u=https://u.example/def&ptype=%20JSON%20", true, 12, " JSON ", {"u"}},
        {"feed://server?url=https://s.example/&u=http://u.example/def", false, 0, "", {}},
        {"feed://server?url=https://s.example/&ua=Agent%0d%0aX-Injected:1", false, 0, "", {}},
        {"feed://server?url=https://s.example/&ua=Agent%2F1.0", true, 12, "html", {}},
        {"feed://rss?url=ftp://r.example/feed", false, 0, "", {}},
        {"feed://other?url=https://r.example/feed", false, 0, "", {}},
        {"http://rss?url=https://r.example/feed", false, 0, "", {}},
        {"feed://rss?name=NoAddress", false, 0, "", {}},
    };
    for (const auto& c : cases) {
        auto url = pf::URL::parse(c.url);
        ASSERT_TRUE(url) << c.url;
        auto o = AddOptionFromVFeedURL(*url);
        ASSERT_EQ(bool(o), c.made) << c.url;
        if (!o) continue;
        EXPECT_EQ(o->conftype, c.conftype) << c.url;
        EXPECT_EQ(siteInfoString(*o, "parsertype").value_or(""), c.parsertype) << c.url;
        EXPECT_EQ(siteInfoString(*o, "feed").value_or(""), c.url);
        std::vector<std::string> keys;
        for (const auto& [key, value] : feedURLReview(*o)) keys.push_back(key);
        EXPECT_EQ(keys, c.reviewed) << c.url;
        EXPECT_EQ(o->from, kRBAddOptionFromURL);
    }
    auto perma = AddOptionFromVFeedURL(*pf::URL::parse("feed://rss?url=https://p.example/&perma=2"));
    ASSERT_TRUE(perma);
    EXPECT_FALSE(perma->defaultSiteInfo->contains("perma"));
    perma = AddOptionFromVFeedURL(*pf::URL::parse("feed://rss?url=https://p.example/&perma=-1"));
    EXPECT_EQ(perma->defaultSiteInfo->get("perma").integerValue(), -1);
    // Candidates that did not come from a feed address need no review.
    auto plain = AddOptionFromWebUrl("https://w.example/feed", "W");
    EXPECT_TRUE(feedURLReview(*plain).empty());
    EXPECT_FALSE(AddOptionFromWebUrl("ftp://w.example/feed"));
}

TEST(RBAddOptionImportFiles, TitleAndIconFollowTheFile) {
    auto files = RBAddOptionImportFile::MakeAddOptionFilesArray({"file:///tmp/list.OPML", "file:///tmp/feeds.xml"});
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->title, "list");
    EXPECT_EQ(files[0]->headerImage(), "cellheader_add_opml_file");
    EXPECT_EQ(files[1]->title, "feeds");
    EXPECT_TRUE(files[1]->headerImage().empty());
    EXPECT_EQ(files[0]->from, kRBAddOptionFromImport);
    files[0]->setFileURL("");
    EXPECT_TRUE(files[0]->title.empty());
}

}  // namespace
}  // namespace lunvex
