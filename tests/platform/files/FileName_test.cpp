// ctest-labels: unit asan
// The one file-name sanitiser against hostile names, and joining under a folder.
#include <gtest/gtest.h>

#include <set>

#include "foundation/files/FileName.h"
#include "foundation/files/Path.h"

namespace {
namespace file_name_test_detail {

bool validUTF8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string emoji(std::size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += "\xF0\x9F\x98\x80";  // four bytes each
    return s;
}

}  // namespace file_name_test_detail
}  // namespace

TEST(SafeFileNameTable, HostileNamesBecomeSafeDistinctNames) {
    namespace d = file_name_test_detail;
    const std::string hostile[] = {
        "",
        ".",
        "..",
        "a/../b",
        "../b",
        "..%2f",
        "..%2F",
        "/etc/passwd",
        "a\\b",
        d::emoji(300),
        d::emoji(300) + "x",
        std::string("a\0b", 3),
        "a\nb",
        "a\x1b[31mb",
        "a\x7f",
        "a..b",
        "ab",
        ".hidden",
        "\xff\xfe",
        "\xed\xa0\x80",  // a UTF-16 surrogate written as UTF-8
        "name?*|\"<>",
        "plain.txt",
    };
    std::set<std::string> seen;
    for (const auto& in : hostile) {
        std::string out = pf::safeFileName(in);
        SCOPED_TRACE(::testing::PrintToString(in) + " -> " + out);
        EXPECT_FALSE(out.empty());
        EXPECT_NE(out, ".");
        EXPECT_NE(out, "..");
        EXPECT_NE(out.front(), '.');
        EXPECT_EQ(out.find('/'), std::string::npos);
        EXPECT_EQ(out.find('\\'), std::string::npos);
        for (unsigned char c : out) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << int(c);
        EXPECT_LE(out.size(), pf::kMaxFileNameBytes);
        EXPECT_TRUE(d::validUTF8(out));
        // Joined under a folder it stays one entry of that folder.
        auto joined = pf::path::joinInside("/store", out);
        ASSERT_TRUE(joined);
        EXPECT_EQ(pf::path::deletingLastComponent(*joined), "/store");
        // Only the two emoji names meet, at the length cut.
        if (in != d::emoji(300) + "x") {
            EXPECT_TRUE(seen.insert(out).second) << "collides";
        }
    }
    EXPECT_EQ(pf::safeFileName(""), pf::kFallbackFileName);
    EXPECT_EQ(pf::safeFileName("plain.txt"), "plain.txt");
    EXPECT_EQ(pf::safeFileName("a..b"), "a..b");
    EXPECT_EQ(pf::safeFileName(".."), "%2E%2E");
    EXPECT_EQ(pf::safeFileName("a/../b"), "a%2F..%2Fb");
    EXPECT_EQ(pf::safeFileName("..%2f"), "%2E%2E%252f");
    // 300 bytes of four-byte characters: cut to whole characters, 252 bytes.
    EXPECT_EQ(pf::safeFileName(d::emoji(300)).size(), 252u);
}

TEST(SafeFileNameTable, CutsNeverSplitACharacterOrAnEscape) {
    // Escapes are three bytes: "/" repeated stays whole escapes.
    std::string slashes(100, '/');
    EXPECT_EQ(pf::safeFileName(slashes).size(), 255u);
    EXPECT_EQ(pf::safeFileName(slashes, 10), "%2F%2F%2F");
    std::string cjk;
    for (int i = 0; i < 100; ++i) cjk += "\xE4\xB8\xAD";
    EXPECT_EQ(pf::safeFileName(cjk, 254).size(), 252u);
}

TEST(SafeFileNameTable, JoinInsideKeepsRelativePathsBelowTheFolder) {
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {{"a/b", true}, {"a/../b", true}, {"../x", false}, {"a/../../x", false}, {"/etc", true}, {"..", false}};
    for (const auto& c : cases) {
        auto j = pf::path::joinInside("/store", c.name);
        EXPECT_EQ(j.has_value(), c.inside) << c.name;
        if (j) {
            EXPECT_TRUE(pf::path::isInside(*j, "/store")) << *j;
        }
    }
}
