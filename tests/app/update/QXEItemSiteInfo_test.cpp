// ctest-labels: unit
#include <gtest/gtest.h>

#include "UpdateTestSupport.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/rules/DUZRequest.h"
#include "app/update/QXEItem.h"

namespace lunvex {
namespace {
namespace qx_eitem_site_info_test {

using namespace update_test;

QXEItemPtr kind(std::int64_t conftype) {
    auto item = QXEItem::RSSItemWithUrlString("http://127.0.0.1:9/feed");
    item->conftype = conftype;
    return item;
}

}  // namespace qx_eitem_site_info_test
}  // namespace

TEST(QXEItemSiteInfo, SettersStoreTheirKeySignalTheirGetterAndReachTheRequest) {
    using namespace qx_eitem_site_info_test;
    struct Case {
        const char* key;
        const char* signal;
        std::function<void(QXEItem&, bool set)> apply;
    };
    const std::vector<Case> cases{
        {"parser", "DSIParserConditionName",
         [](QXEItem& i, bool set) { i.setDSIParserConditionName(set ? OptText("list") : std::nullopt); }},
        {"parsertype", "DSIParserType", [](QXEItem& i, bool set) { i.setDSIParserType(set ? OptText("json") : std::nullopt); }},
        {"patch", "DSIParserPatch", [](QXEItem& i, bool set) { i.setDSIParserPatch(set ? OptText("p") : std::nullopt); }},
        {"requestName", "DSIRequestName",
         [](QXEItem& i, bool set) { i.setDSIRequestName(set ? OptText("home") : std::nullopt); }},
        {"ua", "DSIRequestUA", [](QXEItem& i, bool set) { i.setDSIRequestUA(set ? OptText("Agent/1") : std::nullopt); }},
        {"sitetype", "DSIContentType", [](QXEItem& i, bool set) { i.setDSIContentType(set ? OptInt(5) : std::nullopt); }},
    };
    for (const auto& c : cases) {
        // Removing from a record without site information creates none.
        auto bare = kind(10);
        c.apply(*bare, false);
        EXPECT_FALSE(bare->others) << c.key;
        EXPECT_EQ(bare->changedSelectorStr(), c.signal);
        auto item = kind(10);
        c.apply(*item, true);
        ASSERT_TRUE(item->defaultSiteInfo()) << c.key;
        EXPECT_FALSE(item->defaultSiteInfo()->get(c.key).isNull()) << c.key;
        EXPECT_EQ(item->changedSelectorStr(), c.signal);
        c.apply(*item, false);
        EXPECT_TRUE(item->defaultSiteInfo()->get(c.key).isNull()) << c.key;
    }

    // A built engine object follows the parser, type and agent.
    auto parsed = kind(11);
    parsed->setDSIParserConditionName(std::string("list"));
    auto object = parsed->object();
    ASSERT_TRUE(object && object->request());
    parsed->setDSIParserConditionName(std::string("other"));
    parsed->setDSIParserType(std::string("json"));
    parsed->setDSIRequestUA(std::string("Agent/2"));
    EXPECT_EQ(object->request()->parser, "other");
    EXPECT_EQ(object->request()->type, 1);
    EXPECT_EQ(object->request()->agent, "Agent/2");
    // Content type: the column, else the site information, else 3.
    auto typed = kind(10);
    typed->content_type.reset();
    EXPECT_EQ(typed->DSIContentType(), 3);
    typed->autoDefaultSiteInfo().set("sitetype", pf::Value(7));
    EXPECT_EQ(typed->DSIContentType(), 7);
    typed->setDSIContentType(4);
    EXPECT_EQ(typed->content_type, 4);
    EXPECT_EQ(typed->DSIContentType(), 4);
}

TEST(QXEItemSiteInfo, BindingsDependOnTheKind) {
    using namespace qx_eitem_site_info_test;
    struct Case {
        std::int64_t conftype;
        bool patch, parser, type;
        std::int64_t scriptType;
    };
    for (const Case& c : {Case{10, false, false, false, 999}, Case{11, false, true, true, 999},
                          Case{12, true, true, true, 20}, Case{13, true, true, true, 21}}) {
        auto item = kind(c.conftype);
        EXPECT_EQ(item->bindToPatch(std::string("mine")), c.patch) << c.conftype;
        EXPECT_EQ(item->bindToParserConditionName(std::string("list")), c.parser) << c.conftype;
        EXPECT_EQ(item->bindToParserType(1), c.type) << c.conftype;
        EXPECT_EQ(item->DSIParserPatch().has_value(), c.patch) << c.conftype;
        EXPECT_EQ(item->DSIParserConditionName().has_value(), c.parser) << c.conftype;
        if (c.type) {
            EXPECT_EQ(item->DSIParserType(), DUZUtils::PARSERTypeDefaultString(1));
        }
        EXPECT_EQ(item->DSIScriptType(), c.scriptType);
    }
    // A new patch name drops a patch source's engine object.
    auto patch = kind(12);
    patch->setObject(QXEObject::initWithName("topic"));
    patch->setDSIParserPatch(std::string("other"));
    EXPECT_FALSE(patch->objectExist());
}

TEST(QXEItemSiteInfo, IconLinkAndEquality) {
    using namespace qx_eitem_site_info_test;
    struct IconCase {
        const char* stored;
        std::optional<std::string> icon;
    };
    for (const IconCase& c : {IconCase{"https://site.example/i.png", std::string("https://site.example/i.png")},
                              // Text that is no address stays none after the kit's encoding.
                              IconCase{"my icon.png", std::nullopt},
                              IconCase{"", std::nullopt}}) {
        auto item = kind(10);
        item->autoDefaultSiteInfo().set("icon", pf::Value(std::string(c.stored)));
        EXPECT_EQ(item->siteIcon(), c.icon) << c.stored;
    }
    auto item = kind(10);
    item->addDefaultSiteInfo(pf::Dictionary{{"icon", pf::Value(std::string("https://site.example/a.png"))},
                                            {"link", pf::Value(std::string("https://site.example/"))},
                                            {"feed", pf::Value(std::string("https://site.example/feed"))}});
    EXPECT_EQ(item->icon, "https://site.example/a.png");
    EXPECT_EQ(item->link, "https://site.example/");
    EXPECT_EQ(item->othersIconUrl(), "https://site.example/a.png");
    item->setOthersIconUrl(std::string("https://cdn.example/b.png"));
    EXPECT_EQ(item->othersIconUrl(), "https://cdn.example/b.png");

    // Without ids, the same kind and feed address make two records equal.
    auto twin = kind(10);
    twin->addDefaultSiteInfo(pf::Dictionary{{"feed", pf::Value(std::string("https://site.example/feed"))}});
    auto other = kind(11);
    other->addDefaultSiteInfo(pf::Dictionary{{"feed", pf::Value(std::string("https://site.example/feed"))}});
    EXPECT_TRUE(item->isEqual(twin.get()));
    EXPECT_FALSE(item->isEqual(other.get()));
    EXPECT_FALSE(kind(10)->isEqual(kind(10).get()));

    // The update date falls back to the newest item date of the last channel.
    auto dated = kind(10);
    EXPECT_FALSE(dated->uDate());
    dated->setOthersForItemLastPublicDate(1'700'000'000.0);
    ASSERT_TRUE(dated->uDate());
    EXPECT_EQ(dated->uDate()->secondsSince1970, 1'700'000'000.0);
    dated->lastdate = 1'750'000'000.0;
    EXPECT_EQ(dated->uDate()->secondsSince1970, 1'750'000'000.0);
}

TEST(QXEItemSiteInfo, StoresAndTheSampleArticle) {
    using namespace qx_eitem_site_info_test;
    UpdateHome home("site-info");
    test::LoopbackServer server;
    server.handle("/feed", [](const test::LoopbackServer::Request&) { return feedResponse(rss("Sample", 3, "http://127.0.0.1:9/a/")); });
    auto item = home.feed(server.url("/feed"), "Sample");
    auto& mg = *home.mg;

    auto reread = [&] {
        auto copy = std::make_shared<QXEItem>();
        copy->rid = item->rid;
        mg.synItemFromDB(*copy);
        return copy;
    };
    EXPECT_TRUE(item->updateRequestUA(mg, std::string("Agent/3")));
    EXPECT_FALSE(item->updateRequestUA(mg, std::string("Agent/3")));
    EXPECT_EQ(reread()->DSIRequestUA(), "Agent/3");
    item->setSiteContentPermaLink(mg, -1);
    EXPECT_TRUE(reread()->isExpirableContentUrl());
    item->setSiteCheckUpdateContentItem(mg, 1);
    EXPECT_TRUE(reread()->isCheckUpdateContentItem());

    // No article yet: no sample.
    EXPECT_FALSE(item->randomAricleUrl(mg));
    EXPECT_FALSE(item->randomAricleInfo(mg));
    auto end = refresh(home, {item});
    ASSERT_EQ(end->savedArticles, 3);
    auto address = item->randomAricleUrl(mg);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->rfind("http://127.0.0.1:9/a/", 0), 0u) << *address;
    auto info = item->randomAricleInfo(mg);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("url").asString().rfind("http://127.0.0.1:9/a/", 0), 0u);
    EXPECT_TRUE(info->get("data").isNull());
    EXPECT_TRUE(item->saveListFirstModelId(mg, item->llsid));

    // A user patch source becomes a site patch source.
    EXPECT_FALSE(item->convertUserPatchToSitePatch(mg));
    item->conftype = 13;
    ASSERT_TRUE(item->saveToDb(mg));
    EXPECT_TRUE(item->convertUserPatchToSitePatch(mg));
    EXPECT_EQ(reread()->conftype, 12);
}

}  // namespace lunvex
