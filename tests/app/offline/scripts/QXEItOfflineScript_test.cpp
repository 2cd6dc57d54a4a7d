// ctest-labels: unit
#include "app/offline/scripts/QXEItOfflineScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "foundation/value/JSON.h"

namespace lunvex {
namespace {

namespace fs = std::filesystem;

void useFreshHome() {
    auto dir = test::makeTempDir("scripts");
    setenv("LUNVEX_HOME", dir.c_str(), 1);
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const char* kScriptJSON =
    R"({"description":"news site","parser":[{"match":"example\\.com/story","wrap":[{"xpath":"//div[@class='body']","index":2},{}]},{"wrap":{"xpath":"//p"}}]})";

TEST(OfflineScriptFiles, LoadsTheScriptShapeAndSavesItBackWithoutName) {
    useFreshHome();
    const fs::path root = QXEItOfflineScript::UserOfflineScriptRootPath();
    writeFile(root / "news.json", kScriptJSON);
    std::optional<pf::Error> error;
    auto script = QXEItOfflineScript::initWithScriptName("news", &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(script.name, "news");
    EXPECT_EQ(script.desc, "news site");
    ASSERT_EQ(script.parsers.size(), 2u);
    ASSERT_EQ(script.parsers[0].wraps.size(), 1u) << "the empty wrap object is skipped";
    EXPECT_EQ(script.parsers[0].wraps[0].index, 2);
    EXPECT_TRUE(script.parsers[1].wraps.empty()) << "a wrap given as an object is no list";
    EXPECT_TRUE(script.canRun());
    EXPECT_TRUE(QXEItOfflineScript::UserOfflineScriptValid("news"));

    script.name = "copy";
    ASSERT_TRUE(script.save());
    std::ifstream in(root / "copy.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = pf::jsonParse(text);
    ASSERT_TRUE(value && value->isDictionary());
    EXPECT_FALSE(value->asDictionary().contains("name"));
    EXPECT_EQ(value->asDictionary().get("parser").asArray().size(), 1u) << "a parser with nothing to write is left out";
}

TEST(OfflineScriptFiles, BrokenOrEmptyScriptsCannotRun) {
    useFreshHome();
    const fs::path root = QXEItOfflineScript::UserOfflineScriptRootPath();
    struct Case {
        const char* name;
        const char* body;
    };
    const std::vector<Case> cases = {{"broken", "{\"parser\": ["},
                                     {"array", "[1,2]"},
                                     {"noxpath", R"({"parser":[{"wrap":[{"excludeText":["x"]}]}]})"}};
    for (const auto& c : cases) {
        writeFile(root / (std::string(c.name) + ".json"), c.body);
        std::optional<pf::Error> error;
        auto script = QXEItOfflineScript::initWithScriptName(c.name, &error);
        EXPECT_FALSE(error) << c.name;
        EXPECT_FALSE(script.canRun()) << c.name;
        EXPECT_FALSE(QXEItOfflineScript::UserOfflineScriptValid(c.name)) << c.name;
    }
    std::optional<pf::Error> error;
    auto missing = QXEItOfflineScript::initWithScriptName("missing", &error);
    EXPECT_TRUE(error);
    EXPECT_EQ(missing.name, "missing");
}

TEST(OfflineScriptFiles, NamesStayInsideTheFolder) {
    useFreshHome();
    const fs::path root = QXEItOfflineScript::UserOfflineScriptRootPath();
    writeFile(root / "a" / "b.json", kScriptJSON);
    writeFile(root / "UPPER.JSON", kScriptJSON);
    writeFile(root.parent_path() / "x.json", kScriptJSON);
    auto names = QXEItOfflineScript::UserOfflineScriptNames();
    EXPECT_EQ(names, std::vector<std::string>{"a/b"});
    EXPECT_TRUE(QXEItOfflineScript::initWithScriptName("a/b").canRun());

    const std::vector<std::string> bad = {"../x", "a/../../x", "/etc/passwd", "", "a\nb", std::string("a\0b", 3), "./x"};
    for (const auto& name : bad) {
        EXPECT_FALSE(QXEItOfflineScript::isSafeScriptName(name)) << name;
        EXPECT_FALSE(QXEItOfflineScript::UserOfflineScriptPath(name)) << name;
    }
    EXPECT_FALSE(QXEItOfflineScript::SaveUserOfflineScriptString("{}", "../x"));
    EXPECT_FALSE(QXEItOfflineScript::UserOfflineScriptExist("../x")) << "the file outside is not seen";
    EXPECT_FALSE(QXEItOfflineScript::RemoveUserOfflineScriptName("../x"));
    EXPECT_TRUE(fs::exists(root.parent_path() / "x.json"));
    EXPECT_EQ(QXEItOfflineScript::importName("/home/user/Downloads/../site.json"), "site.json");
    EXPECT_EQ(QXEItOfflineScript::UserOfflineScriptAllName(std::string("a.json")), "a.json");
    EXPECT_EQ(QXEItOfflineScript::UserOfflineScriptAllName(std::string("a")), "a.json");
    EXPECT_TRUE(QXEItOfflineScript::RemoveUserOfflineScriptName(""));
    EXPECT_FALSE(QXEItOfflineScript::RemoveUserOfflineScriptName("nothing"));
    EXPECT_TRUE(QXEItOfflineScript::RemoveUserOfflineScriptName("a/b"));
}

TEST(OfflineScriptFiles, ALinkScriptIsSavedOnlyInTheScriptShapeAndSize) {
    useFreshHome();
    struct Case {
        const char* name;
        std::string body;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"ok", kScriptJSON, true},
        {"array", "[]", false},
        {"other", R"({"run":"rm -rf /","parser":[]})", false},
        {"no-wrap", R"({"parser":[{"match":"x"}]})", false},
        {"big", std::string(R"({"description":")") + std::string(300 * 1024, 'a') + R"(","parser":[{"wrap":[{"xpath":"//p"}]}]})",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QXEItOfflineScript::SaveDownloadedScript(c.body, c.name), c.saved) << c.name;
        EXPECT_EQ(QXEItOfflineScript::UserOfflineScriptExist(c.name), c.saved) << c.name;
    }
    EXPECT_FALSE(QXEItOfflineScript::SaveDownloadedScript(kScriptJSON, "../escape"));
}

TEST(OfflineScriptXPath, LegalExpressionsAreThoseTheDocumentLayerTakes) {
    EXPECT_TRUE(isLegalXPath("//div[@class='x']"));
    EXPECT_TRUE(isLegalXPath("//nothing/here"));
    EXPECT_FALSE(isLegalXPath("//div[@class='x'"));
}

}  // namespace
}  // namespace lunvex
