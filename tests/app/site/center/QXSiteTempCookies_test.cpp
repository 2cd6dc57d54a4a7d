// ctest-labels: unit
// The temporary cookie jar of a loaded site: kept enciphered with the
// install's own key in the plug data cache, across restarts of the centre.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZSiteCookieKey.h"
#include "app/site/center/QXSite.h"
#include "app/site/download/DUZCookies.h"
#include "app/site/plugins/SiteItem.h"
#include "foundation/archive/KeyedUnarchiver.h"

using lunvex::DUZCenter;
using lunvex::DUZSiteCookieKey;
using lunvex::QXSite;

namespace {
namespace temp_cookies_test_detail {

std::shared_ptr<QXSite> cookieSite() {
    auto item = std::make_shared<lunvex::SiteItem>();
    item->pname = "cookiesite";
    item->stype = 0;
    item->sid = "c1";
    return QXSite::siteWithItem(item);
}

pf::Value cookie(const char* name, const char* value) {
    pf::Dictionary c;
    c.set(yw::kQXCookieName, pf::Value(std::string(name)));
    c.set(yw::kQXCookieValue, pf::Value(std::string(value)));
    c.set(yw::kQXCookieDomain, pf::Value(std::string("c.example")));
    c.set(yw::kQXCookiePath, pf::Value(std::string("/")));
    return pf::Value(std::move(c));
}

// As after a restart: no opened caches, no key in memory.
void restart() {
    DUZCenter::shared().resetCachesForTesting();
    DUZSiteCookieKey::resetForTesting();
}

std::optional<pf::Data> stored(const QXSite& site) {
    return DUZCenter::shared().plugCacheNSData("temp_cookies", site.siteIdentifier().value_or(""));
}

}  // namespace temp_cookies_test_detail
}  // namespace

using namespace temp_cookies_test_detail;

TEST(QXSiteTempCookies, SurviveARestartEncipheredAndADamagedEntryBecomesAnEmptyJar) {
    DUZSiteCookieKey::setUseSecretService(false);
    restart();
    auto site = cookieSite();
    EXPECT_TRUE(site->getTempCookie().empty());
    site->addTempCookie({});  // nothing to add: nothing stored
    EXPECT_FALSE(stored(*site));
    site->addTempCookie({cookie("sid", "harbour-s3cret")});
    auto raw = stored(*site);
    ASSERT_TRUE(raw && !raw->empty());
    // Not an archive anyone can read, and the value is nowhere in it.
    EXPECT_EQ(raw->toString().find("harbour-s3cret"), std::string::npos);
    EXPECT_EQ(raw->toString().find("DUZCookies"), std::string::npos);
    EXPECT_FALSE(pf::KeyedUnarchiver::unarchivedObject({"DUZCookies"}, *raw).isObject());
    struct stat info {};
    ASSERT_EQ(::stat(DUZSiteCookieKey::keyFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);

    restart();
    auto again = cookieSite();
    ASSERT_EQ(again->getTempCookie().size(), 1u);
    EXPECT_EQ(again->tmpCookie().get("sid").asString(), "harbour-s3cret");
    again->removeFromTempCookie({cookie("sid", "harbour-s3cret")});
    restart();
    EXPECT_TRUE(cookieSite()->getTempCookie().empty());

    // A damaged entry: an empty jar, written over at the next save.
    DUZCenter::shared().savePlugCacheData(pf::Value(pf::Data::fromString("not a jar at all, not even close")),
                                          "temp_cookies", *site->siteIdentifier());
    restart();
    auto damaged = cookieSite();
    EXPECT_TRUE(damaged->getTempCookie().empty());
    EXPECT_TRUE(damaged->tmpCookies()->cookiesChanged());
    damaged->saveTempCookies();
    EXPECT_FALSE(damaged->tmpCookies()->cookiesChanged());
    restart();
    EXPECT_TRUE(cookieSite()->getTempCookie().empty());
    EXPECT_NE(stored(*site)->toString(), "not a jar at all, not even close");

    // Another install's key cannot read this one's jars.
    cookieSite()->addTempCookie({cookie("k", "v")});
    std::filesystem::remove(DUZSiteCookieKey::keyFilePath());
    restart();
    EXPECT_TRUE(cookieSite()->getTempCookie().empty());
}

TEST(QXSiteTempCookies, CopiesTakeADetachedJar) {
    DUZSiteCookieKey::setUseSecretService(false);
    restart();
    auto site = cookieSite();
    site->setTempCookie({cookie("a", "1")});
    auto copy = site->copy();
    copy->tmpCookies()->addSessionCookie(cookie("b", "2").asDictionary());
    EXPECT_EQ(site->getTempCookie().size(), 1u);
    EXPECT_EQ(copy->getTempCookie().size(), 2u);
    auto detached = site->getNewTempCookie();
    EXPECT_EQ(detached.size(), 1u);
    site->clearTempCookie();
    EXPECT_EQ(detached.size(), 1u);
    EXPECT_TRUE(site->getTempCookie().empty());
}
