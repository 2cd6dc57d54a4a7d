// ctest-labels: unit
#include "app/site/plugins/QXSiteXMLInfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "app/site/plugins/DUZUtils.h"
#include "foundation/notification/NotificationCenter.h"

using lunvex::DUZUtils;
using lunvex::QXSiteXMLInfo;
namespace fs = std::filesystem;

namespace {
namespace site_xml_info_test_detail {

class MemoryPlugStore : public lunvex::DUZPlugStore {
public:
    std::map<std::string, pf::Data> data;
    int saves = 0;
    bool refuse = false;
    bool siteXMLInfoDataExistCache(const QXSiteXMLInfo& info) override { return data.count(info.name) > 0; }
    bool setDataToCache(const pf::Data& bytes, const QXSiteXMLInfo& info) override {
        if (refuse) return false;
        data[info.name] = bytes;
        return true;
    }
    void saveSiteXMLInfoToCache(const QXSiteXMLInfo&) override { ++saves; }
    void siteXMLInfoDataValid(const QXSiteXMLInfo& info, bool, DataBlock block) override {
        auto it = data.find(info.name);
        block(it == data.end() ? std::nullopt : std::optional<pf::Data>(it->second));
    }
};

using InfoResourcesScope = lunvex::plug_test::ResourcesScope;

struct BundleResult {
    pf::xml::DocumentPtr doc;
    std::optional<std::string> hash;
    std::optional<float> version;
    bool ok = false;
    std::int64_t code = 99;
};

BundleResult bundleStage(QXSiteXMLInfo& info) {
    BundleResult r;
    info.private_synLocalSetupOrUpdateFromAppBundle(
        [&](pf::xml::DocumentPtr d, std::optional<std::string> h, std::optional<float> v, bool ok, std::int64_t c) {
            r = {d, h, v, ok, c};
        });
    return r;
}

BundleResult patchStage(QXSiteXMLInfo& info) {
    BundleResult r;
    info.private_synLocalSetupOrUpdateFromAppLocalUserPatch(
        [&](pf::xml::DocumentPtr d, std::optional<std::string> h, std::optional<float> v, bool ch, std::int64_t c) {
            r = {d, h, v, ch, c};
        });
    return r;
}

void infoWriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const char* kPatchText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<site version=\"1\" "
    "xmlns:parsers=\"https://lunvex.app/ns/site-rules/parsers\">\n<parsers:topic><html>"
    "<condition name=\"list\" xpath=\"//li\"/></html></parsers:topic>\n<!-- %s -->\n</site>";

std::string patchText(const std::string& note) {
    std::string s = kPatchText;
    return s.replace(s.find("%s"), 2, note);
}

}  // namespace site_xml_info_test_detail
}  // namespace

using namespace site_xml_info_test_detail;

TEST(QXSiteXMLInfoBundle, InstallsTheShippedCopyOnceAndComparesVersions) {
    InfoResourcesScope scope(lunvex::test::sourceDir() / "tests/app/site/plugins/fixtures");
    auto store = std::make_shared<MemoryPlugStore>();
    auto info = std::make_shared<QXSiteXMLInfo>("  newslist ", 1, std::nullopt, store);
    EXPECT_EQ(info->name, "newslist");
    std::vector<std::int64_t> states;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        lunvex::kQXSiteParserSetupStateNotification, info, nullptr,
        [&](const pf::Notification& n) { states.push_back(n.userInfo.get("value").integerValue()); });

    EXPECT_EQ(info->runLocalStage(), 0);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(states, (std::vector<std::int64_t>{1, 2, 0}));
    EXPECT_EQ(info->from, 1);
    ASSERT_TRUE(info->plugVersion);
    EXPECT_FLOAT_EQ(*info->plugVersion, 1.2F);
    EXPECT_TRUE(info->bundleChecked);
    EXPECT_TRUE(info->installedDate);
    EXPECT_FALSE(info->updateDate);
    EXPECT_TRUE(info->siteDoc());
    EXPECT_EQ(info->siteDocHash().value_or("").size(), 32U);
    EXPECT_TRUE(store->data.count("newslist"));
    EXPECT_GE(store->saves, 1);

    // Checked already and the data is stored: not due again.
    EXPECT_EQ(bundleStage(*info).code, -201);

    // Due again (say after an application update): equal, then older shipped copies install nothing.
    info->bundleChecked = false;
    *info->plugVersion = 1.20001F;
    EXPECT_EQ(bundleStage(*info).code, 1);
    info->bundleChecked = false;
    info->plugVersion = 5.0F;
    auto older = bundleStage(*info);
    EXPECT_EQ(older.code, 2);
    EXPECT_FALSE(older.doc);
    EXPECT_FLOAT_EQ(*info->plugVersion, 5.0F);

    // A plug-in that is not shipped.
    auto missing = std::make_shared<QXSiteXMLInfo>("absent", 1, std::nullopt, store);
    EXPECT_EQ(bundleStage(*missing).code, -1);
    EXPECT_FALSE(missing->bundleVersion);

    // A store that refuses the data.
    auto refusing = std::make_shared<MemoryPlugStore>();
    refusing->refuse = true;
    auto info2 = std::make_shared<QXSiteXMLInfo>("newslist", 1, std::nullopt, refusing);
    auto refused = bundleStage(*info2);
    EXPECT_EQ(refused.code, -9);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(info2->from, 0);
}

TEST(QXSiteXMLInfoBundle, UnusableShippedFilesAreRefusedWithTheirReason) {
    fs::path root = lunvex::test::makeTempDir("bundle");
    infoWriteText(root / "encsite_v4/duz/badver/version.xml", "0");
    infoWriteText(root / "encsite_v4/duz/norule/version.xml", "1.0");
    infoWriteText(root / "encsite_v4/duz/broken/version.xml", "1.0");
    infoWriteText(root / "encsite_v4/duz/broken/site.xml", "<site version=\"1\">\n\n\n\n\n\n<a b=></a>\n</site>");
    InfoResourcesScope scope(root);
    auto store = std::make_shared<MemoryPlugStore>();
    struct Case {
        const char* name;
        std::int64_t code;
    } cases[] = {{"badver", -3}, {"norule", -4}, {"broken", -6}};
    for (const auto& c : cases) {
        auto info = std::make_shared<QXSiteXMLInfo>(c.name, 0, std::nullopt, store);
        auto r = bundleStage(*info);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_FALSE(r.doc);
        EXPECT_TRUE(info->bundleChecked);
        EXPECT_FALSE(info->plugVersion);
        EXPECT_TRUE(store->data.empty());
        if (c.code == -6) {
            auto error = info->lastDocumentError();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->userInfo.get("plugName").asString(), "broken");
            EXPECT_EQ(error->userInfo.get("line").integerValue(), 7);
            EXPECT_NE(error->localizedDescription().find("site.xml"), std::string::npos);
        }
    }
}

TEST(QXSiteXMLInfoUserPatch, VersionsHashesAndBrokenFiles) {
    auto store = std::make_shared<MemoryPlugStore>();
    auto info = std::make_shared<QXSiteXMLInfo>("mine", 21, std::nullopt, store);
    EXPECT_FLOAT_EQ(*info->plugVersion, 1.0F);
    EXPECT_FALSE(info->shouldFromBundleUpdate());
    EXPECT_EQ(patchStage(*info).code, -1);  // no file yet

    ASSERT_TRUE(DUZUtils::saveAppDocLocalPatchParser(pf::Data(patchText("one")), std::string("mine")));
    EXPECT_EQ(info->runLocalStage(), 0);
    EXPECT_FLOAT_EQ(*info->plugVersion, 2.0F);
    auto firstHash = info->siteDocHash();
    ASSERT_TRUE(info->siteDoc());
    EXPECT_EQ(firstHash, info->localUserPatchHash);

    // Loaded and unchanged: nothing happens.
    auto same = patchStage(*info);
    EXPECT_EQ(same.code, -2);
    EXPECT_FALSE(same.ok);

    ASSERT_TRUE(DUZUtils::saveAppDocLocalPatchParser(pf::Data(patchText("two")), std::string("mine")));
    EXPECT_EQ(info->runLocalStage(), 0);
    EXPECT_FLOAT_EQ(*info->plugVersion, 3.0F);
    EXPECT_NE(info->siteDocHash(), firstHash);
    ASSERT_TRUE(DUZUtils::saveAppDocLocalPatchParser(pf::Data(patchText("three")), std::string("mine")));
    EXPECT_EQ(info->runLocalStage(), 0);
    EXPECT_FLOAT_EQ(*info->plugVersion, 4.0F);

    // Broken on line 7: the held document is dropped and the error names file and line.
    std::string broken = "<site version=\"1\">\n\n\n\n\n\n<a b=></a>\n</site>";
    ASSERT_TRUE(DUZUtils::saveAppDocLocalPatchParser(pf::Data(broken), std::string("mine")));
    auto bad = patchStage(*info);
    EXPECT_EQ(bad.code, -2);
    EXPECT_TRUE(bad.ok);  // changed: the document went away
    EXPECT_FALSE(info->siteDoc());
    auto error = info->lastDocumentError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userInfo.get("file").asString(), "mine.xml");
    EXPECT_EQ(error->userInfo.get("line").integerValue(), 7);
    EXPECT_EQ(error->userInfo.get("plugName").asString(), "mine");

    // Deleted: reported missing.
    fs::remove(*DUZUtils::AppDocLocalPatchParserFilePath(std::string("mine")));
    EXPECT_EQ(patchStage(*info).code, -1);

    // A name that would leave the patch folder is never read.
    infoWriteText(fs::path(DUZUtils::AppDocFolder()) / "x.xml", patchText("outside"));
    auto escape = std::make_shared<QXSiteXMLInfo>("../x", 21, std::nullopt, store);
    EXPECT_EQ(escape->xmlUserLocalPath(), std::nullopt);
    EXPECT_EQ(patchStage(*escape).code, -1);
}
