// ctest-labels: unit asan
// The site database's site lists, viewport exceptions and feed directory,
// over a real SQLite file installed as the shipped copy.
#include <gtest/gtest.h>

#include <filesystem>

#include "SiteDbTestSupport.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "foundation/files/Folders.h"
#include "foundation/sql/Database.h"
#include "foundation/url/URL.h"
#include "foundation/value/UUID.h"

using lunvex::QXEgConfigure;
using lunvex::SiteDirectoryEntry;
namespace fs = std::filesystem;

namespace {
namespace eg_directory_test_detail {

using lunvex::site_db_test::kSiteDbSchema;

const char* const kEdtRows =
    "insert into version values (3);"
    "insert into Browser_Site values ('7', 'Example', 'http://www.example.com', 'ex', 1, '', 0, 'news', 'daily');"
    "insert into Browser_Site values ('8', 'Novels', 'https://read.novel.example', 'nv', 2, '', 0, 'books', 'daily');"
    "insert into Browser_Site values ('9', 'Old', 'http://old.example', 'aa', 0, '', 1, 'news', 'daily');"
    "insert into Browser_Site values ('10', 'Abacus', 'http://abacus.example', 'ab', 0, '', 0, 'news', '');"
    "insert into Browser_TopSite values ('8', 'Top novels', 1, 1);"
    "insert into Browser_TopSite values ('7', 'Top example', 2, 1);"
    "insert into Browser_TopSite values ('10', 'Hidden', 0, 0);"
    "insert into Browser_NovelSite values ('8', 'q', 1, 2);"
    "insert into Browser_NovelSite values ('7', 'q', 0, 1);"
    "insert into Browser_viewport_noset values ('https://m.example.com/page', '', 1);"
    "insert into Browser_viewport_noset values ('example.net', '^https://', 0);"
    "insert into RSS_Channel values ('c1', 'News');"
    "insert into RSS_Channel values ('c2', 'Tech');"
    "insert into RSS_ContentDes values (0, 'articles');"
    "insert into RSS_RSite (idx, url, name, channel, rcd, desc, disable) values (1, 'https://a.example/feed', 'Alpha', 'c1', 0, 'first', 0);"
    "insert into RSS_RSite (idx, url, name, channel, rcd, desc, disable) values (2, 'https://b.example/feed', 'Beta', 'c2', 0, 'second', 0);"
    "insert into RSS_RSite (idx, url, name, channel, rcd, desc, disable) values (3, 'https://c.example/feed', 'Gamma', 'c1', 0, 'third', 2);"
    "insert into RSS_RSite (idx, url, name, channel, rcd, desc, disable) values (4, 'https://d.example/feed', '', 'c1', 0, 'nameless', 0);"
    "insert into RSS_RSite (idx, url, name, channel, rcd, desc, disable) values (5, 'https://e.example/feed', 'Epsilon', 'c9', 0, 'orphan', 0);"
    "insert into RSS_Top values (2);"
    "insert into RSS_Top values (3);";

std::shared_ptr<QXEgConfigure> edtOpened() {
    fs::path dir = fs::path(pf::folders::tmpDir()) / ("egd-" + pf::uuidString());
    fs::create_directories(dir);
    const std::string shipped = (dir / "shipped.sqlite").string();
    {
        auto db = pf::sql::Database::open(shipped);
        EXPECT_TRUE(db && db->executeScript(kSiteDbSchema) && db->executeScript(kEdtRows));
    }
    auto c = std::make_shared<QXEgConfigure>(QXEgConfigure::Paths{shipped, (dir / "sitesdb").string()});
    EXPECT_TRUE(c->openDB());
    return c;
}

std::vector<std::string> edtIds(const std::vector<lunvex::SiteDBItemPtr>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i->sid);
    return out;
}

std::vector<std::string> edtNames(const std::vector<SiteDirectoryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

}  // namespace eg_directory_test_detail
}  // namespace

using namespace eg_directory_test_detail;

TEST(QXEgConfigureDirectory, SiteListsKeepTheirFiltersOrdersAndNames) {
    auto c = edtOpened();
    EXPECT_EQ(edtIds(c->getRecommendSite()), (std::vector<std::string>{"8", "7"}));
    EXPECT_EQ(c->getRecommendSite().front()->name, "Top novels");
    EXPECT_EQ(edtIds(c->getAllNovelSite()), (std::vector<std::string>{"8"}));
    EXPECT_EQ(c->getAllSites().size(), 4u);
    // Enabled sites only, by plug-in name.
    EXPECT_EQ(edtIds(c->getSiteWithSearchKeyword("example")), (std::vector<std::string>{"10", "7", "8"}));
    EXPECT_EQ(c->getSiteItemIdFromDes("Novels"), 8);
    EXPECT_EQ(c->getSiteItemIdFromDes("Nobody"), 0);
    // A keyword that tries to end the statement only finds nothing.
    for (const char* hostile : {"\"; drop table Browser_Site; --", "' or 1=1 --", "%"}) {
        auto found = c->getSiteWithSearchKeyword(hostile);
        EXPECT_EQ(found.size(), std::string(hostile) == "%" ? 3u : 0u) << hostile;
    }
    EXPECT_EQ(c->getAllSites().size(), 4u);

    std::vector<std::pair<std::string, std::optional<std::string>>> names;
    c->getSiteNameItemFromURL({"http://www.example.com/a/b", "ftp://www.example.com/", "https://blog.example.com/x", "nonsense"},
                              [&](const std::string& u, const std::optional<std::string>& n) { names.emplace_back(u, n); });
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].second.value_or("-"), "Example");
    EXPECT_FALSE(names[1].second);
    EXPECT_EQ(names[2].second.value_or("-"), "Example");  // through its parent domain
    EXPECT_FALSE(names[3].second);
    EXPECT_EQ(names[3].first, "nonsense");
}

TEST(QXEgConfigureDirectory, ViewportExceptionsAreFoundByAddressThenByParentDomain) {
    auto c = edtOpened();
    struct Row {
        const char* url;
        bool none;
        std::size_t rows;
        const char* host;
    } rows[] = {
        {"https://m.example.com/page", false, 1, "https://m.example.com/page"},
        {"https://m.example.com/page?x=1", false, 1, "https://m.example.com/page"},
        {"https://deep.sub.example.net/read", false, 1, "example.net"},
        {"https://unknown.example.org/", false, 0, nullptr},
        {"file:///tmp/page.html", true, 0, nullptr},
    };
    for (const auto& row : rows) {
        auto url = pf::URL::parse(row.url);
        ASSERT_TRUE(url) << row.url;
        auto found = c->getViewportNOSETItemsFromURL(*url);
        if (row.none) {
            EXPECT_FALSE(found) << row.url;
            continue;
        }
        ASSERT_TRUE(found) << row.url;
        ASSERT_EQ(found->size(), row.rows) << row.url;
        if (row.host) {
            EXPECT_EQ(found->at(0).asDictionary().get("host").description(), row.host) << row.url;
        }
    }
}

TEST(QXEgConfigureDirectory, FeedDirectoryGroupsByChannelAndHonoursTheSetting) {
    auto c = edtOpened();
    auto subscribed = [](const SiteDirectoryEntry& e) { return e.url == "https://b.example/feed"; };
    struct Row {
        bool enableSites;
        std::vector<std::string> news, tech;
    } rows[] = {{false, {"Alpha"}, {"Beta"}}, {true, {"Alpha", "Gamma"}, {"Beta"}}};
    for (const auto& row : rows) {
        c->setEnableSitesProvider([&] { return row.enableSites; });
        auto groups = c->getRssSite(subscribed);
        // The nameless source and the one without a channel title are left out.
        ASSERT_EQ(groups.size(), 2u) << row.enableSites;
        EXPECT_EQ(groups[0].first, "News");
        EXPECT_EQ(edtNames(groups[0].second), row.news) << row.enableSites;
        EXPECT_EQ(groups[1].first, "Tech");
        EXPECT_EQ(edtNames(groups[1].second), row.tech) << row.enableSites;
        EXPECT_EQ(groups[1].second[0].from, 3);
        EXPECT_TRUE(groups[1].second[0].isSubscribed);
        EXPECT_FALSE(groups[0].second[0].isSubscribed);
        EXPECT_EQ(groups[0].second[0].row.get("rs_content_desc").description(), "articles");
    }

    // Featured: listed sources only, whatever the setting.
    auto top = c->getRssTopSite(subscribed);
    EXPECT_EQ(edtNames(top), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(top[0].from, 2);
    EXPECT_TRUE(top[0].isSubscribed);

    c->setEnableSitesProvider([] { return false; });
    auto found = c->getRssSiteFromKeyword("example", subscribed, [](const SiteDirectoryEntry& e) { return e.name != "Epsilon"; }, nullptr);
    EXPECT_EQ(edtNames(found), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(found[0].from, 1);
    int asked = 0;
    auto cancelled = c->getRssSiteFromKeyword("example", nullptr, nullptr, [&](const std::string& k) {
        EXPECT_EQ(k, "example");
        return ++asked == 3;
    });
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(asked, 3);

    std::vector<std::string> calls;
    auto sources = c->getRSSSiteFromChannels([&](const std::string& id, const std::string&) { calls.push_back("begin " + id); },
                                             [&](const std::string&, const std::string&, const pf::Dictionary& r) {
                                                 calls.push_back("item " + r.get("name").description());
                                             },
                                             [&](const std::string& id, const std::string&) { calls.push_back("end " + id); });
    EXPECT_EQ(calls, (std::vector<std::string>{"begin c1", "item Alpha", "item ", "end c1", "begin c2", "item Beta", "end c2"}));
    EXPECT_EQ(sources.size(), 3u);
    auto channels = c->getRSSSiteChannels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].get("c2").description(), "Tech");
}
