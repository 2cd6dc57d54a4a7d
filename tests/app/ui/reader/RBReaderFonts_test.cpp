// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "app/ui/reader/RBReaderScheme.h"
#include "app/ui/reader/fonts/RFont.h"

using namespace lunvex::reader;

TEST(RBReaderFonts, TheSchemeServesOnlyFilesOfTheFontsFolder) {
    namespace fs = std::filesystem;
    const auto home = lunvex::test::makeTempDir("reader-fonts");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    const fs::path fonts = RFont::FontsPath();
    std::ofstream(fonts / "Reader Light.ttf", std::ios::binary) << "font bytes";
    std::ofstream(home / "secret.ttf", std::ios::binary) << "outside";
    fs::create_directory(fonts / "sub");
    std::ofstream(fonts / "sub" / "inner.ttf", std::ios::binary) << "inner";
    fs::create_symlink(home / "secret.ttf", fonts / "link.ttf");

    auto found = RBReaderScheme::resourceFor("readerlunvex://app/fonts/Reader%20Light.ttf");
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(found->first.begin(), found->first.end()), "font bytes");
    EXPECT_EQ(found->second, "font/ttf");
    for (const char* refused : {"readerlunvex://app/fonts/../secret.ttf", "readerlunvex://app/fonts/sub/inner.ttf",
                                "readerlunvex://app/fonts/link.ttf", "readerlunvex://app/fonts/",
                                "readerlunvex://app/fonts/missing.ttf", "readerlunvex://app/fonts/%2e%2e%2fsecret.ttf"})
        EXPECT_FALSE(RBReaderScheme::resourceFor(refused)) << refused;
}

TEST(RBReaderFonts, ThePageTakesTheFontFileOrTheFamily) {
    const std::string page = "<style><#readerfont#></style>";
    auto file = wcj_addReaderFont(page, std::string("Reader"), std::string("Reader Light.ttf"));
    EXPECT_NE(file.find("src: url(\"readerlunvex://app/fonts/Reader Light.ttf\")"), std::string::npos) << file;
    EXPECT_NE(file.find("font-family: \"LunvexReaderFont\""), std::string::npos);
    auto family = wcj_addReaderFont(page, std::string("DejaVu Serif"), std::nullopt);
    EXPECT_NE(family.find("body { font-family: \"DejaVu Serif\""), std::string::npos) << family;
    // Nothing of a name can leave the style sheet.
    auto odd = wcj_addReaderFont(page, std::string("x\"; } body { display:none } </style>"), std::nullopt);
    EXPECT_EQ(odd.find("</style>"), odd.rfind("</style>"));
    EXPECT_EQ(odd.find("display:none"), std::string::npos);
    auto oddFile = wcj_addReaderFont(page, std::nullopt, std::string("../x\").ttf"));
    EXPECT_EQ(oddFile.find("@font-face"), std::string::npos);
    EXPECT_EQ(wcj_addReaderFont(page, std::nullopt, std::nullopt), "<style></style>");
}
