// ctest-labels: unit
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestSupport.h"
#include "foundation/files/Bundle.h"

TEST(Bundle, MainBundleIsTheResourceFolderOfTheEnvironment) {
    std::string res = lunvex::test::makeTempDir("res").string();
    std::ofstream(res + "/page.html") << "<p>";
    std::filesystem::create_directories(res + "/themes");
    std::ofstream(res + "/themes/dark.css") << "x";
    std::ofstream(res + "/Info.json") << R"({"CFBundleIdentifier": "test.bundle", "Extra": 3})";
    setenv("LUNVEX_RESOURCES", res.c_str(), 1);
    pf::Bundle& b = pf::Bundle::main();
    EXPECT_EQ(b.bundlePath(), res);
    EXPECT_EQ(b.resourcePath(), res);
    EXPECT_EQ(b.bundleIdentifier(), "test.bundle");
    EXPECT_EQ(b.objectForInfoDictionaryKey("Extra").integerValue(), 3);
    EXPECT_EQ(b.objectForInfoDictionaryKey("CFBundleName").asString(), "Lunvex");
    EXPECT_EQ(b.pathForResource("page", "html").value_or(""), res + "/page.html");
    EXPECT_EQ(b.pathForResource("page.html", "").value_or(""), res + "/page.html");
    EXPECT_EQ(b.pathForResource("dark", "css", "themes").value_or(""), res + "/themes/dark.css");
    EXPECT_FALSE(b.pathForResource("nothing", "html"));
    std::string other = lunvex::test::makeTempDir("other").string();
    std::ofstream(other + "/secret.html") << "x";
    EXPECT_FALSE(b.pathForResource("../" + std::filesystem::path(other).filename().string() + "/secret", "html"));
    unsetenv("LUNVEX_RESOURCES");
}

TEST(Bundle, SourceTreeResourcesDuringTests) {
    unsetenv("LUNVEX_RESOURCES");
    const char* src = std::getenv("LUNVEX_SOURCE_DIR");
    ASSERT_TRUE(src);
    EXPECT_EQ(pf::Bundle::main().resourcePath(), std::string(src) + "/resources");
    EXPECT_EQ(pf::Bundle::main().bundleIdentifier(), "app.lunvex");
}
