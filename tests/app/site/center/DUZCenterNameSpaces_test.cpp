// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/rules/QXEVariables.h"
#include "foundation/notification/NotificationCenter.h"
#include "tests/support/TestSupport.h"

namespace {
namespace duz_center_ns_test_detail {
struct Home {
    Home() {
        auto home = lunvex::test::makeTempDir("centre-ns");
        setenv("LUNVEX_HOME", home.c_str(), 1);
        lunvex::DUZCenter::Center().resetCachesForTesting();
    }
};
}  // namespace duz_center_ns_test_detail
}  // namespace

TEST(SiteCentreNameSpaces, IdsKeysAndTheListWithItsNotifications) {
    duz_center_ns_test_detail::Home home;
    auto& c = lunvex::DUZCenter::Center();
    std::string a = lunvex::DUZCenter::getNewNameSpace();
    EXPECT_EQ(a.size(), 37u);
    EXPECT_EQ(a.rfind("NSID_", 0), 0u);
    EXPECT_NE(a, lunvex::DUZCenter::getNewNameSpace());
    EXPECT_EQ(lunvex::DUZCenter::getSiteKey("12", "NSID_ab12"), "NSID_12_ab12");
    EXPECT_EQ(lunvex::DUZCenter::getSiteKey("12", "NSID"), "NSID_12_");

    int posts = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(lunvex::kQXNameSpaceListChangedNotification, nullptr, nullptr,
                                                                    [&](const pf::Notification&) { ++posts; });
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(lunvex::DUZCenter::getNewNameSpace());
        c.runGlobalObject(ids.back());
    }
    auto before = c.nameSpaceList();
    std::string late = lunvex::DUZCenter::getNewNameSpace();
    c.addNameSpace(late, 99);
    EXPECT_EQ(c.nameSpaceList().back(), late);
    c.addNameSpace(late, 0);  // listed already: nothing, no post
    int seen = posts;
    c.addNameSpace(late, 1);
    EXPECT_EQ(posts, seen);
    std::string first = lunvex::DUZCenter::getNewNameSpace();
    c.addNameSpace(first, 0);
    EXPECT_EQ(c.nameSpaceList().front(), first);
    c.removeNameSpace(first);
    EXPECT_EQ(c.nameSpaceList().size(), before.size() + 1);
    EXPECT_GE(posts, 5);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(SiteCentreNameSpaces, WebValuesBrowserPagesAndStorage) {
    duz_center_ns_test_detail::Home home;
    auto& c = lunvex::DUZCenter::Center();
    std::string ns = lunvex::DUZCenter::getNewNameSpace();
    c.setBrowser(ns, std::string("https://harbour.example/a"), pf::Value("o"));
    c.flushBackgroundStores();
    EXPECT_EQ(c.getRunGlobalObjectWebValue(ns, "host").asString(), "harbour.example");
    c.setBrowser(ns, std::string("file:///tmp/page.html"), pf::Value());
    c.flushBackgroundStores();
    EXPECT_TRUE(c.getRunGlobalObjectWebValue(ns, "host").isNull());
    EXPECT_EQ(c.getRunGlobalObjectWebValue(ns, "lasturl").asString(), "https://harbour.example/a");
    EXPECT_EQ(c.getRunGlobalObjectWebValue(ns, "lasthost").asString(), "harbour.example");
    auto stored = c.getRunGlobalObjectCache(ns);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->web().get("lasthost").asString(), "harbour.example");
    c.clearRunGrlobalObjectAllHistory();
    c.flushBackgroundStores();
    EXPECT_TRUE(c.getRunGlobalObjectWebValue(ns, "lasturl").isNull());

    auto s = std::make_shared<lunvex::QXEStorage>();
    s->set_oid(pf::Value("store"));
    EXPECT_EQ(c.setGlobalStorageObject(s, "12", ns), s);
    auto again = std::make_shared<lunvex::QXEStorage>();
    auto kept = c.setGlobalStorageObject(again, "12", ns);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->oid().value_or(""), "store");
    EXPECT_EQ(c.getGlobalStorageObject("12", ns)->oid().value_or(""), "store");
    EXPECT_FALSE(c.getGlobalStorageObject("", ns));
    c.delRunGlobalObject(ns);
    c.flushBackgroundStores();
    EXPECT_FALSE(c.getRunGlobalObjectCache(ns));
}
