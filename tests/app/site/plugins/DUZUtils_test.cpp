// ctest-labels: unit
#include "app/site/plugins/DUZUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <atomic>
#include <thread>

#include "LoopbackServer.h"
#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "app/site/plugins/QXWebStation.h"
#include "foundation/crypto/Digest.h"
#include "foundation/defaults/UserDefaults.h"

using lunvex::DUZUtils;
using lunvex::OptString;
namespace fs = std::filesystem;

namespace {
namespace duz_utils_test_detail {

pf::Data bytes(const std::string& text) { return pf::Data(text); }

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string md5(const std::string& text) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text)));
}

using lunvex::plug_test::ResourcesScope;

}  // namespace duz_utils_test_detail
}  // namespace

using namespace duz_utils_test_detail;

TEST(DUZUtilsVersions, VersionFileForms) {
    const std::string plist =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>v</key><string>2.5</string>"
        "<string>9</string></dict></plist>";
    struct Case {
        std::optional<std::string> text;
        float version;
    } cases[] = {
        {"1.25", 1.25F},    {"  1.25\n", 1.25F}, {"v1.25", -999.0F}, {plist, 2.5F},
        {"123456", -998.0F}, {"", -999.0F},       {" \n ", -999.0F},  {std::nullopt, -999.0F},
        {"<plist><dict><key>v</key></dict></plist>", -999.0F},
    };
    for (const auto& c : cases) {
        std::optional<pf::Data> data;
        if (c.text) data = bytes(*c.text);
        EXPECT_FLOAT_EQ(DUZUtils::VersionFromParserVersionData(data), c.version) << c.text.value_or("<nil>");
    }
    // Shipped files may be enciphered with the kit cipher; they read the same.
    auto enciphered = yw::QXAESEncodeData(bytes("3.75\n"));
    ASSERT_TRUE(enciphered);
    EXPECT_FLOAT_EQ(DUZUtils::VersionFromParserVersionData(*enciphered), 3.75F);
    EXPECT_FLOAT_EQ(DUZUtils::VersionFromParserVersionFile(std::string("/nonexistent/version.xml")), -999.0F);
}

TEST(DUZUtilsVersions, RuleFileVersionAndReading) {
    struct Case {
        std::string text;
        float version;
    } cases[] = {
        {"<site version=\"3.5\"><a/></site>", 3.5F},
        {"<site><a/></site>", -999.0F},
        {"<site version=\"200000\"/>", -998.0F},
        {"<site version=\"2.0", -999.0F},
        {"plain words", -999.0F},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(DUZUtils::VersionFromParserData(bytes(c.text)), c.version) << c.text;

    const std::string rule = "<site version=\"4.25\"><configure/></site>";
    auto enciphered = yw::QXAESEncodeData(bytes(rule));
    ASSERT_TRUE(enciphered);
    EXPECT_NE(*enciphered, bytes(rule));
    EXPECT_EQ(DUZUtils::ParserXMLContentFromData(*enciphered), rule);
    EXPECT_EQ(DUZUtils::ParserXMLContentFromData(bytes(rule)), rule);
    EXPECT_FLOAT_EQ(DUZUtils::VersionFromParserData(*enciphered), 4.25F);
    EXPECT_EQ(DUZUtils::ParserXMLContentFromData(bytes("\xff\xfe\x80")), std::nullopt);
    EXPECT_EQ(DUZUtils::ParserXMLContentFromData(std::nullopt), std::nullopt);
}

TEST(DUZUtilsVersions, Comparison) {
    struct Case {
        float a, b;
        int result;
    } cases[] = {{1.00001F, 1.0F, 0}, {1.0001F, 1.0F, 1}, {0.5F, 1.0F, -1}, {2.0F, 2.0F, 0}, {-999.0F, 0.1F, -1}};
    for (const auto& c : cases) EXPECT_EQ(DUZUtils::compareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
    EXPECT_TRUE(DUZUtils::IsEqualVersion(1.00001F, 1.0F));
    EXPECT_FALSE(DUZUtils::IsValidVersion(0));
    EXPECT_FALSE(DUZUtils::IsValidVersion(9999));
    EXPECT_TRUE(DUZUtils::IsValidVersion(0.1F));
}

TEST(DUZUtilsFiles, BundlePathsAndRootOverride) {
    fs::path fixtures = lunvex::test::sourceDir() / "tests/app/site/plugins/fixtures";
    {
        ResourcesScope scope(fixtures);
        auto rule = DUZUtils::AppBundleEncsiteSiteParserFilePath(std::string("newslist"), 1);
        ASSERT_TRUE(rule);
        EXPECT_EQ(fs::path(*rule), fixtures / "encsite_v4/new/newslist/site.xml");
        EXPECT_TRUE(DUZUtils::ValidParserFile(rule));
        EXPECT_TRUE(DUZUtils::ValidParserVersionFile(DUZUtils::AppBundleEncsiteSiteParserVersionFilePath(std::string("newslist"), 1)));
        EXPECT_FLOAT_EQ(DUZUtils::VersionFromParserFile(rule), 1.2F);
        EXPECT_EQ(DUZUtils::AppBundleEncsiteSiteFolderPathWithType(21), std::nullopt);
        EXPECT_EQ(fs::path(*DUZUtils::AppBundleEncsiteSiteFolderPathWithType(77)), fixtures / "encsite_v4/other");
        EXPECT_EQ(DUZUtils::FolderForQXSiteType(0), "duz");
        EXPECT_EQ(DUZUtils::FolderForQXSiteType(21), "ParserScript");
    }
    // A rule file at the resource root answers for every plug-in.
    fs::path root = lunvex::test::makeTempDir("res");
    writeText(root / "site.xml", "<site version=\"1\"/>");
    writeText(root / "encsite_v4/patch/p1/site.xml", "<site version=\"1\"/>");
    writeText(root / "encsite_v4/patch/group/p2/site.xml", "<site version=\"1\"/>");
    ResourcesScope scope(root);
    for (auto type : {0, 1, 4, 99})
        EXPECT_EQ(fs::path(*DUZUtils::AppBundleEncsiteSiteParserFilePath(std::string("any"), type)), root / "site.xml");
    EXPECT_EQ(fs::path(*DUZUtils::AppBundleEncsiteSiteParserVersionFilePath(std::string("any"), 1)),
              root / "encsite_v4/new/any/version.xml");
    std::set<std::string> patches;
    for (const auto& entry : DUZUtils::AppBundlePatchList()) patches.insert(entry.get("name").asString());
    EXPECT_EQ(patches, (std::set<std::string>{"p1", "group/p2"}));
}

TEST(DUZUtilsFiles, ServerURLsStayBelowTheEngineRoot) {
    auto defaults = pf::UserDefaults::standard();
    defaults->setObject(pf::Value(std::string("http://127.0.0.1:8123/")), lunvex::kQXWebStationBaseServerKey);
    EXPECT_EQ(DUZUtils::ServerEncsiteSiteParserURLString(std::string("newslist"), 1),
              "http://127.0.0.1:8123/rssappcommon/sites/browser/new/newslist/site.xml");
    EXPECT_EQ(DUZUtils::ServerEncsiteSiteParserVersionURLString(std::string("f"), 0),
              "http://127.0.0.1:8123/rssappcommon/sites/browser/duz/f/version.xml");
    // A name cannot climb out of its folder or add a query.
    EXPECT_EQ(DUZUtils::ServerEncsiteSiteParserURLString(std::string("../../x?y"), 1),
              "http://127.0.0.1:8123/rssappcommon/sites/browser/new/..%2F..%2Fx%3Fy/site.xml");
    EXPECT_EQ(DUZUtils::ServerEncsiteSiteParserURLString(std::string("p"), 21), std::nullopt);
    EXPECT_EQ(DUZUtils::ServerEncsiteSiteParserURLString(std::nullopt, 1), std::nullopt);
    EXPECT_EQ(DUZUtils::AppServerSiteParserURLString(std::string("p"), 1, OptString("icon.png")),
              "http://127.0.0.1:8123/rssappcommon/sites/browser/new/p/icon.png");
    ASSERT_TRUE(DUZUtils::AppServerURL());
    EXPECT_EQ(DUZUtils::AppServerURL()->absoluteString(), "http://127.0.0.1:8123/rssappcommon/sites/browser");
    defaults->setObject(pf::Value(), lunvex::kQXWebStationBaseServerKey);
    EXPECT_EQ(lunvex::QXWebStation::Center().qxEnginRootFolderURL().rfind("https://", 0), 0U);
}

TEST(DUZUtilsFiles, UserPatchesStayInTheirFolder) {
    fs::path folder = DUZUtils::AppDocLocalPatchFolder();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::path(folder).filename(), "ParserScript");

    EXPECT_TRUE(DUZUtils::saveAppDocLocalPatchParser(bytes("<site version=\"1\"/>"), std::string("a")));
    EXPECT_TRUE(DUZUtils::isExistAppDocLocalPatchParser(std::string("a")));
    EXPECT_FALSE(DUZUtils::saveAppDocLocalPatchParser(std::nullopt, std::string("b")));
    EXPECT_EQ(fs::path(*DUZUtils::AppDocLocalPatchParserFilePath(std::string("a"))), folder / "a.xml");
    EXPECT_EQ(DUZUtils::AppDocLocalPatchParserFilePathURL(std::string("a")).value_or("").rfind("file:///", 0), 0U);
    writeText(folder / "dir/b.xml", "<site/>");
    writeText(folder / "notes.txt", "x");
    std::set<std::string> names;
    for (const auto& entry : DUZUtils::UserPatchList()) names.insert(entry.get("name").asString());
    EXPECT_TRUE(names.count("a"));
    EXPECT_TRUE(names.count("dir/b"));
    EXPECT_FALSE(names.count("notes"));

    const std::string bad[] = {"../x", "a/b", "a\\b", "..", ".hidden", "x..y", std::string("a\0b", 3), ""};
    for (const auto& name : bad) {
        EXPECT_EQ(DUZUtils::AppDocLocalPatchParserFilePath(name), std::nullopt) << name;
        EXPECT_FALSE(DUZUtils::saveAppDocLocalPatchParser(bytes("x"), name)) << name;
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x.xml"));
    EXPECT_EQ(DUZUtils::AppDocLocalPatchParserFilePath(std::nullopt), std::nullopt);

    // A link that points out of the folder is not followed.
    fs::path outside = lunvex::test::makeTempDir("outside");
    fs::create_symlink(outside / "target.xml", folder / "link.xml");
    EXPECT_EQ(DUZUtils::AppDocLocalPatchParserFilePath(std::string("link")), std::nullopt);
    EXPECT_FALSE(DUZUtils::saveAppDocLocalPatchParser(bytes("x"), std::string("link")));
    EXPECT_FALSE(fs::exists(outside / "target.xml"));
}

TEST(DUZUtilsNames, DerivedStrings) {
    const OptString n("forum");
    EXPECT_EQ(DUZUtils::IdentifierForParser(n, 0), "plug_identifier_forum_type_0");
    EXPECT_EQ(DUZUtils::SiteIdentifierForParser(n, 1, OptString("42")), "site_identifier_forum_type_1_id_42");
    EXPECT_EQ(DUZUtils::SiteIdentifierForParser(n, 1, std::nullopt), "site_identifier_forum_type_1_id_");
    EXPECT_EQ(DUZUtils::CacheKeyForParser(n, 2), md5("object_forum_type_2"));
    EXPECT_EQ(DUZUtils::CacheDataKeyForParser(n, 2), md5("data_forum_type_2"));
    EXPECT_EQ(DUZUtils::CacheDataKeyForParser(n, 999), std::nullopt);
    EXPECT_EQ(DUZUtils::SiteAdRuleIdForPlugName(n, 3), "adr_forum_type_3_id");
    EXPECT_EQ(DUZUtils::SiteContentRuleIdForPlugName(n, 3), "cdr_forum_type_3_id");
    EXPECT_EQ(DUZUtils::SiteRuleMessageForPlugName(n, 3), "message_forum_type_3_id");
    EXPECT_EQ(DUZUtils::SiteIconMessageForId(OptString("s1")), "message_icon_s1");
    for (const OptString& none : {OptString(), OptString("")}) {
        EXPECT_EQ(DUZUtils::IdentifierForParser(none, 0), std::nullopt);
        EXPECT_EQ(DUZUtils::CacheKeyForParser(none, 0), std::nullopt);
        EXPECT_EQ(DUZUtils::SiteRuleMessageForPlugName(none, 0), std::nullopt);
    }
    EXPECT_NE(DUZUtils::UUID(), DUZUtils::UUID());
}

TEST(DUZUtilsNames, TypesEncodingsRulesAndPaging) {
    EXPECT_EQ(DUZUtils::PARSERTypeFromString(OptString("  JSON ")), 1);
    EXPECT_EQ(DUZUtils::PARSERTypeFromString(OptString("yaml")), 0);
    EXPECT_EQ(DUZUtils::PARSERTypeFromString(std::nullopt), 0);
    EXPECT_EQ(DUZUtils::PARSERTypeString(7), "undefine");
    EXPECT_EQ(DUZUtils::PARSERTypeString(3), "text");
    EXPECT_EQ(DUZUtils::PARSERTypeDefaultString(7), "html");
    EXPECT_TRUE(DUZUtils::ValidPARSERTypeString(OptString(" Xml")));
    EXPECT_FALSE(DUZUtils::ValidPARSERTypeString(OptString("csv")));
    EXPECT_EQ(DUZUtils::EGSTypeStringFor(3), "section");
    EXPECT_EQ(DUZUtils::EGSTypeStringFor(5), std::nullopt);
    EXPECT_EQ(DUZUtils::EGSTypeForString(OptString("index")), 4);
    EXPECT_EQ(DUZUtils::EGSTypeForString(OptString("Index")), 0);

    EXPECT_EQ(DUZUtils::QXCFEncodingValueFromName(OptString("GB2312")), pf::kCFStringEncodingGB_18030_2000);
    EXPECT_EQ(DUZUtils::QXCFEncodingValueFromName(OptString("utf8")), pf::kCFStringEncodingUTF8);
    EXPECT_EQ(DUZUtils::QXCFEncodingValueFromName(OptString("UTF-8")), pf::kCFStringEncodingUTF8);
    EXPECT_EQ(DUZUtils::QXCFEncodingValueFromName(OptString("gbk")), pf::kCFStringEncodingDOSChineseSimplif);
    EXPECT_EQ(DUZUtils::QXCFEncodingValueFromName(std::nullopt), pf::kCFStringEncodingInvalidId);
    EXPECT_EQ(DUZUtils::QXNSEncodingValueFromName(OptString("no-such-charset")), 4294967295ULL);
    EXPECT_EQ(DUZUtils::QXNSEncodingValueFromName(std::nullopt), 4294967295ULL);

    auto rules = DUZUtils::RulesFromJSONString(OptString(R"([{"a":1}, 5, {"b":2}])"));
    ASSERT_EQ(rules.size(), 2U);
    EXPECT_TRUE(rules[1].contains("b"));
    EXPECT_TRUE(DUZUtils::RulesFromJSONString(OptString(R"({"a":1})")).empty());
    EXPECT_TRUE(DUZUtils::RulesFromJSONString(OptString("[")).empty());

    struct Case {
        std::vector<std::int64_t> numbers;
        std::int64_t start, result;
    } pages[] = {{{0, 1, 2, 5}, 0, 3}, {{1, 2}, 0, 0}, {{0}, 0, 0}, {{-1, 0, 1}, 0, 2}, {{}, 4, 4}};
    for (const auto& c : pages) EXPECT_EQ(DUZUtils::autofitIndexFrom(c.numbers, c.start), c.result);
}

TEST(DUZUtilsDownload, AWaitedDownloadKeepsOnlyA200BodyAndNeverWaitsOnTheMainThread) {
    lunvex::test::LoopbackServer server;
    server.handle("/ok", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.body = "plain body";
        return r;
    });
    server.handle("/gone", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.status = 404;
        r.body = "not here";
        return r;
    });
    // From the main thread it answers nothing at once.
    EXPECT_FALSE(DUZUtils::CommonGetContentDataFromURL(pf::URL::parse(server.url("/ok"))));
    EXPECT_FALSE(DUZUtils::CommonGetContentDataFromURL(std::nullopt));

    std::optional<pf::Data> ok, gone;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        ok = DUZUtils::CommonGetContentDataFromURL(pf::URL::parse(server.url("/ok")), 0);
        gone = DUZUtils::CommonGetContentDataFromURL(pf::URL::parse(server.url("/gone")), 10);
        finished = true;
    });
    EXPECT_TRUE(lunvex::test::waitFor([&] { return finished.load(); }, 30.0));
    worker.join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(ok->begin(), ok->end()), "plain body");
    EXPECT_FALSE(gone);
}
