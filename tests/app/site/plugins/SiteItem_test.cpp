// ctest-labels: unit
#include "app/site/plugins/SiteItem.h"

#include <gtest/gtest.h>

#include "app/site/center/DUZCenter.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/crypto/Digest.h"

using lunvex::SiteItem;

namespace {
namespace site_item_test_detail {

std::shared_ptr<SiteItem> siteEntry(const char* pname, const char* sid, std::int64_t type = 1) {
    auto item = std::make_shared<SiteItem>();
    item->pname = pname;
    item->sid = sid;
    item->stype = type;
    item->name = "Harbour news";
    return item;
}

std::string siteItemMD5(const std::string& text) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text)));
}

}  // namespace site_item_test_detail
}  // namespace

using namespace site_item_test_detail;

TEST(SiteItem, ArchivesItsKeysAndCopiesCarryNoRegistration) {
    auto item = siteEntry("newslist", "s1");
    item->setUrl(std::string("  http://news.example/duz/  \n"));
    item->iconUrl = "http://news.example/i.png";
    item->state = 1;
    item->serverUrl = "https://srv.invalid";
    pf::Data data = pf::KeyedArchiver::archivedData(pf::Value(std::static_pointer_cast<pf::Object>(item)));
    auto back = pf::KeyedUnarchiver::unarchivedObject({SiteItem::kClassName}, data).asObjectOf<SiteItem>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->url(), std::optional<std::string>("http://news.example/duz/"));
    EXPECT_EQ(back->pname, item->pname);
    EXPECT_EQ(back->iconUrl, item->iconUrl);
    EXPECT_EQ(back->stype, 1);
    EXPECT_EQ(back->state, 1);
    EXPECT_FALSE(back->serverUrl);  // not archived
    EXPECT_TRUE(back->isEqual(*item));

    auto light = item->easyCopy();
    auto full = item->copy();
    EXPECT_TRUE(light->isEasyObject() && !light->isCopyObject());
    EXPECT_TRUE(full->isCopyObject() && !full->isEasyObject());
    EXPECT_EQ(full->name, item->name);
    EXPECT_FALSE(full->serverUrl);
    // Copies never hold, even when marked registered.
    light->setRegistered(true);
    EXPECT_FALSE(light->keepRegister());
    EXPECT_FALSE(light->autoUnregister());
}

TEST(SiteItem, EqualityPatchIdsAndAddresses) {
    auto a = siteEntry("newslist", "s1");
    auto b = siteEntry("newslist", "s1");
    b->name = "Other";
    b->setUrl(std::string("http://elsewhere.example/"));
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_FALSE(a->isEqual(*siteEntry("newslist", "s1", 2)));
    auto noId = std::make_shared<SiteItem>();
    EXPECT_FALSE(noId->isEqual(*std::make_shared<SiteItem>()));

    auto patch = SiteItem::initWithPatch(std::string("tides"), std::nullopt);
    EXPECT_EQ(patch->name, std::optional<std::string>("tides"));
    EXPECT_EQ(patch->stype, 20);
    EXPECT_EQ(patch->sid, siteItemMD5("patch:20:tides"));
    EXPECT_EQ(SiteItem::initWithPatch(std::string("tides"), std::string("Tides"))->sid, patch->sid);
    auto user = SiteItem::initWithUserPatch(std::string("tides"), std::nullopt);
    EXPECT_EQ(user->stype, 21);
    EXPECT_EQ(user->sid, siteItemMD5("userPatch:21:tides"));

    struct Row {
        const char* url;
        const char* domain;
        const char* host;
    } rows[] = {
        {"http://h.example/forum/list", "h.example_forum_list", "http://h.example/"},
        {"http://h.example", "h.example", "http://h.example/"},
        {"https://h.example:8080/a/b", "h.example_a_b", "https://h.example:8080/"},
    };
    for (const auto& row : rows) {
        auto item = siteEntry("p", "s");
        item->setUrl(std::string(row.url));
        EXPECT_EQ(item->siteDomain().value_or(""), row.domain) << row.url;
        EXPECT_EQ(item->siteHost().value_or(""), row.host) << row.url;
    }
    auto item = siteEntry("p", "s");
    item->setUrl(std::string("http://h.example/"));
    ASSERT_TRUE(item->faviconURL());
    EXPECT_EQ(item->faviconURL()->absoluteString(), "http://h.example/favicon.ico");
    item->setUrl(std::string(" http://g.example/x "));
    EXPECT_EQ(item->URL()->host().value_or(""), "g.example");  // rebuilt after the change
}

TEST(SiteItem, HoldsCountOnlyWhileRegisteredAndTheLastReleaseUnregisters) {
    auto item = siteEntry("holdsite", "h1", 0);
    EXPECT_FALSE(item->keepRegister());  // not registered yet
    ASSERT_TRUE(lunvex::DUZCenter::shared().registerSiteItem(item));
    EXPECT_TRUE(item->registered());
    EXPECT_TRUE(item->keepRegister());
    EXPECT_TRUE(item->keepRegister());
    EXPECT_TRUE(item->unkeepRegister());
    EXPECT_FALSE(item->shouldUnregister());
    item->keepRegister();
    EXPECT_FALSE(item->autoUnregister());  // one hold left
    EXPECT_TRUE(item->registered());
    EXPECT_TRUE(item->autoUnregister());
    EXPECT_FALSE(item->registered());
    EXPECT_EQ(lunvex::DUZCenter::shared().registeredPlug(*item->plugCacheName()), nullptr);
}
