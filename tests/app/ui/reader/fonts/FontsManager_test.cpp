// ctest-labels: unit
#include <gtest/gtest.h>
#include <fontconfig/fontconfig.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/ui/reader/fonts/FontsManager.h"
#include "app/ui/reader/fonts/RFontInstall.h"
#include "foundation/attributed/AttributedString.h"
#include "foundation/crypto/Digest.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Folders.h"
#include "graphics/TextMeasurer.h"

namespace {
namespace fonts_manager_test_detail {

namespace fs = std::filesystem;
using lunvex::reader::FontsManager;
using lunvex::reader::RFont;
using lunvex::reader::RFontPtr;

fs::path fontsFolder() { return RFont::FontsPath(); }

void writeFile(const fs::path& path, std::size_t bytes, char fill = 'x') {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string chunk(bytes, fill);
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real face padded past 1 MiB: the trailing bytes are outside every table,
// so the font system reads it as the face it was.
std::string paddedFont() {
    std::string bytes = readAll("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    if (bytes.empty()) return bytes;
    bytes.resize(lunvex::reader::kFontFileMinimumBytes + 4096, '\0');
    return bytes;
}

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    const fs::path path = lunvex::test::makeTempDir("fontzip") / "a.zip";
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, body] : entries) {
        void* copy = std::malloc(body.size());
        std::memcpy(copy, body.data(), body.size());
        zip_file_add(za, name.c_str(), zip_source_buffer(za, copy, body.size(), 1), ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    return readAll(path);
}

std::string sha256Hex(const std::string& bytes) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::SHA256, std::string_view(bytes)));
}

fs::path writeCatalogue(const std::string& entries) {
    const fs::path path = lunvex::test::makeTempDir("fontcat") / "fonts.plist";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>" << entries
                        << "</array></plist>";
    return path;
}

std::string entry(const std::string& name, int type, const std::string& path, const std::string& sha = {}) {
    return "<dict><key>name</key><string>" + name + "</string><key>type</key><integer>" + std::to_string(type) +
           "</integer><key>size</key><integer>2097152</integer><key>path</key><string>" + path +
           "</string><key>sha256</key><string>" + sha + "</string></dict>";
}

RFontPtr catalogueFont(const std::string& fileName, const std::string& sha = {}) {
    auto font = std::make_shared<RFont>();
    font->setName(fileName);
    font->type = RFont::Catalogue;
    font->fileName = fileName;
    font->sha256 = sha;
    return font;
}

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(fontsFolder());
        pf::UserDefaults::standard()->removeObjectForKey(lunvex::reader::kReadFontInfoKey);
    }
};

TEST_F(FontsTest, AFontFileCountsOnlyAboveOneMebibyte) {
    struct Case {
        std::size_t bytes;
        bool installed;
    } cases[] = {{0, false}, {1048576, false}, {1048577, true}};
    for (const auto& c : cases) {
        auto font = catalogueFont("size.ttf");
        writeFile(fontsFolder() / "size.ttf", c.bytes);
        EXPECT_EQ(font->isInstalled(), c.installed) << c.bytes;
    }
    auto none = catalogueFont("missing.ttf");
    EXPECT_FALSE(none->isInstalled());
    EXPECT_TRUE(std::make_shared<RFont>()->isInstalled());  // a system font needs no file
    // A name that is more than one path component has no file at all.
    EXPECT_FALSE(catalogueFont("../escape.ttf")->filePath());
}

TEST_F(FontsTest, ListsCatalogueOnceThenTheFolderFonts) {
    const auto catalogue = writeCatalogue(entry("Serif A", 1, "a.ttf") + entry("Serif A again", 1, "a.ttf") +
                                          entry("No file", 1, "") + entry("Missing", 1, "gone.ttf"));
    writeFile(fontsFolder() / "a.ttf", 1048577);
    writeFile(fontsFolder() / "EXTRA.TTF", 1048577);
    writeFile(fontsFolder() / "notes.txt", 10);
    FontsManager manager(catalogue.string());

    std::vector<std::string> names;
    for (const auto& f : manager.allFonts(false)) names.push_back(f->name() + "/" + std::to_string(f->type));
    EXPECT_EQ(names, (std::vector<std::string>{"Serif A/1", "No file/1", "Missing/1", "EXTRA/2"}));

    std::vector<std::string> installed;
    for (const auto& f : manager.availableFonts()) installed.push_back(f->name());
    EXPECT_EQ(installed, (std::vector<std::string>{"Serif A", "EXTRA"}));

    // The empty path gives no file and nothing to download.
    auto noFile = manager.allFonts(false)[1];
    EXPECT_FALSE(noFile->fileName);
    EXPECT_FALSE(noFile->fontDownloadURL());
    EXPECT_FALSE(manager.downloadFont(noFile));
}

TEST_F(FontsTest, CurrentFontPersistsAndAGoneFileFallsBack) {
    writeFile(fontsFolder() / "keep.ttf", 1048577);
    {
        FontsManager manager(writeCatalogue({}).string());
        EXPECT_EQ(manager.current()->type, RFont::SystemDefault);
        EXPECT_TRUE(manager.updateCurrentSettingFont(catalogueFont("keep.ttf")));
        EXPECT_TRUE(pf::UserDefaults::standard()->dataForKey(lunvex::reader::kReadFontInfoKey));
    }
    {
        FontsManager again(writeCatalogue({}).string());
        ASSERT_EQ(again.current()->type, RFont::Catalogue);
        EXPECT_EQ(again.current()->fileName, "keep.ttf");
        EXPECT_TRUE(again.isCurrentSettingFont(*catalogueFont("keep.ttf")));
    }
    fs::remove(fontsFolder() / "keep.ttf");
    FontsManager later(writeCatalogue({}).string());
    EXPECT_EQ(later.current()->type, RFont::SystemDefault);
    EXPECT_FALSE(pf::UserDefaults::standard()->dataForKey(lunvex::reader::kReadFontInfoKey));
    // The system font stands in for a font that cannot load.
    EXPECT_EQ(later.settingFontForSize(15).pointSize(), 15);
}

TEST_F(FontsTest, EnglishSystemFontsAreThoseInstalledByExactName) {
    FontsManager manager(writeCatalogue({}).string());
    auto fonts = manager.englishSystemAvailableFonts();
    bool dejaVu = false;
    for (const auto& f : fonts) {
        EXPECT_EQ(f->type, RFont::System);
        dejaVu |= f->name() == "DejaVuSans";
    }
    if (fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
        EXPECT_TRUE(dejaVu);
    }
}

TEST_F(FontsTest, DownloadInstallsOnlyACheckedFont) {
    const std::string face = paddedFont();
    if (face.empty()) GTEST_SKIP() << "no DejaVu Serif on this machine";
    lunvex::test::LoopbackServer server;
    auto serve = [](std::string body) {
        return [body](const lunvex::test::LoopbackServer::Request&) {
            lunvex::test::LoopbackServer::Response r;
            r.headers = {{"Content-Type", "application/zip"}};
            r.body = body;
            return r;
        };
    };
    server.handle("/good.zip", serve(zipOf({{"readme.txt", "hello"}, {"good.ttf", face}})));
    server.handle("/wrong.zip", serve(zipOf({{"wrong.ttf", face}})));
    server.handle("/climb.zip", serve(zipOf({{"../climb.ttf", face}, {"climb.ttf", face}})));
    FontsManager manager(writeCatalogue({}).string());

    struct Case {
        const char* file;
        std::string sha;
        bool installed;
    } cases[] = {
        {"good.ttf", sha256Hex(face), true},
        {"wrong.ttf", sha256Hex(face + "x"), false},  // checksum mismatch
        {"climb.ttf", sha256Hex(face), false},        // an entry leaving the folder refuses the archive
    };
    for (const auto& c : cases) {
        auto font = catalogueFont(c.file, c.sha);
        font->cacheUrl = server.url("/" + fs::path(c.file).stem().string() + ".zip");
        auto task = manager.downloadFont(font);
        ASSERT_TRUE(task);
        EXPECT_EQ(manager.downloadFont(font), task);  // one task per address
        bool done = false, success = false;
        task->finished = [&](lunvex::ui::RFontDownload&, bool ok, const std::string&) {
            done = true;
            success = ok;
        };
        ASSERT_TRUE(task->startDownload(font));
        ASSERT_TRUE(lunvex::test::waitFor([&] { return done; }, 20)) << c.file;
        EXPECT_EQ(success, c.installed) << c.file;
        EXPECT_EQ(font->isInstalled(), c.installed) << c.file;
        EXPECT_EQ(task->state(), 0);
        EXPECT_FALSE(fs::exists(*font->filePath() + ".temp.zip")) << c.file;
        manager.cleanFontDownload(font);
    }
    EXPECT_FALSE(fs::exists(fontsFolder() / "readme.txt"));
    EXPECT_FALSE(fs::exists(fontsFolder().parent_path() / "climb.ttf"));

    // The installed face lays out text.
    auto good = catalogueFont("good.ttf", sha256Hex(face));
    auto laidOut = good->fontForSize(14);
    ASSERT_TRUE(laidOut);
    pf::graphics::TextMeasurer layout(pf::AttributedString("Reader"), 0, *laidOut);
    EXPECT_GT(layout.size().width, 0);
    EXPECT_EQ(layout.resolvedFamily(), laidOut->family());

    // An installed font is not fetched again; plain http leaves loopback never.
    EXPECT_FALSE(manager.downloadFont(good)->startDownload(good));
    auto remote = catalogueFont("remote.ttf", sha256Hex(face));
    remote->cacheUrl = "http://fonts.example.com/remote.zip";
    EXPECT_FALSE(manager.downloadFont(remote)->startDownload(remote));
    EXPECT_FALSE(manager.downloadFontOfName(remote, {}));
}

TEST_F(FontsTest, DirectDownloadAskedTwiceGivesOneRequest) {
    const std::string face = paddedFont();
    if (face.empty()) GTEST_SKIP() << "no DejaVu Serif on this machine";
    lunvex::test::LoopbackServer server;
    server.handle("/slow.zip", [&](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.body = zipOf({{"slow.ttf", face}});
        r.delayMs = 300;
        return r;
    });
    // Held shared, as the program holds it: its requests report back to it.
    auto held = std::make_shared<FontsManager>(writeCatalogue({}).string());
    auto& manager = *held;
    auto font = catalogueFont("slow.ttf", sha256Hex(face));
    font->cacheUrl = server.url("/slow.zip");
    int completions = 0;
    bool success = false;
    auto first = manager.downloadFontOfName(font, [&](auto&, auto&, auto&, bool ok, const std::string&) {
        ++completions;
        success = ok;
    });
    ASSERT_TRUE(first);
    EXPECT_EQ(manager.downloadFontOfName(font, {}), first);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return completions == 1; }, 20));
    EXPECT_TRUE(success);
    EXPECT_TRUE(font->isInstalled());
    EXPECT_FALSE(manager.downloadSessionFontOfName(font));
    // Its file is there now: nothing more to fetch.
    EXPECT_FALSE(manager.downloadFontOfName(font, {}));
}

TEST_F(FontsTest, AFontThatDoesNotRegisterLeavesTheInstalledOneInPlace) {
    const std::string face = paddedFont();
    if (face.empty()) GTEST_SKIP() << "no DejaVu Serif on this machine";
    fs::create_directories(fontsFolder());
    auto install = [](const std::string& body) {
        const fs::path zip = lunvex::test::makeTempDir("fontinstall") / "keep.zip";
        std::ofstream(zip, std::ios::binary) << zipOf({{"keep.ttf", body}});
        return lunvex::reader::RFontInstallFromZip(*catalogueFont("keep.ttf", sha256Hex(body)), zip.string());
    };
    auto first = install(face);
    EXPECT_TRUE(first.success) << first.failure;
    EXPECT_EQ(readAll(fontsFolder() / "keep.ttf"), face);
    // Bytes of the right size and checksum that no font system reads.
    const std::string junk(lunvex::reader::kFontFileMinimumBytes + 4096, '\x7f');
    auto second = install(junk);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(readAll(fontsFolder() / "keep.ttf"), face);
    // Nothing is left beside the font under another name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fontsFolder())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"keep.ttf"});
    // The font system knows the font by its final name only.
    bool staged = false, final = false;
    if (FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication))
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            const std::string path = reinterpret_cast<const char*>(file);
            if (path.find("keep.ttf.") != std::string::npos) staged = true;
            if (fs::path(path).filename() == "keep.ttf") final = true;
        }
    EXPECT_FALSE(staged);
    EXPECT_TRUE(final);
}

}  // namespace fonts_manager_test_detail
}  // namespace
