// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "foundation/files/Path.h"

namespace pth = pf::path;

TEST(Path, AppendComponentJoinsLikeThePlatform) {
    struct Case { const char* base; const char* comp; const char* want; } cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b/", "/a/b"}, {"/a", "", "/a"},
        {"/a/", "", "/a"},   {"/", "b", "/b"},     {"", "b", "b"},        {"a", "b/c", "a/b/c"},
    };
    for (const auto& c : cases) EXPECT_EQ(pth::appendComponent(c.base, c.comp), c.want) << c.base << " + " << c.comp;
}

TEST(Path, ComponentsExtensionsAndLast) {
    EXPECT_EQ(pth::components("/a//b/"), (std::vector<std::string>{"/", "a", "b"}));
    EXPECT_EQ(pth::lastComponent("/a/b.txt"), "b.txt");
    EXPECT_EQ(pth::lastComponent("/a/b/"), "b");
    EXPECT_EQ(pth::deletingLastComponent("/a/b"), "/a");
    EXPECT_EQ(pth::deletingLastComponent("/a"), "/");
    EXPECT_EQ(pth::extension("/x/a.tar.gz"), "gz");
    EXPECT_EQ(pth::extension("/x.d/a"), "");
    EXPECT_EQ(pth::extension(".hidden"), "");
    EXPECT_EQ(pth::deletingExtension("/x/a.tar.gz"), "/x/a.tar");
}

TEST(Path, JoinInsideNeverLeavesTheFolder) {
    struct Case { const char* name; bool ok; } cases[] = {
        {"a.txt", true},      {"sub/a.txt", true}, {"../../x", false}, {"..", false},
        {".", false},         {"a/../../x", false}, {"a/../b", true},  {"/etc/passwd", true},  // joined, so inside
        {"./../x", false},    {"", true},
    };
    for (const auto& c : cases) {
        auto r = pth::joinInside("/base/folder", c.name);
        EXPECT_EQ(r.has_value(), c.ok) << c.name;
        if (r) {
            EXPECT_TRUE(pth::isInside(*r, "/base/folder")) << *r;
        }
    }
    EXPECT_EQ(*pth::joinInside("/base/folder", "/etc/passwd"), "/base/folder/etc/passwd");
}

TEST(Path, IsInsideComparesWholeComponents) {
    EXPECT_TRUE(pth::isInside("/a/b/c", "/a/b"));
    EXPECT_FALSE(pth::isInside("/a/bc", "/a/b"));
    EXPECT_FALSE(pth::isInside("/a/b/../c", "/a/b"));
    EXPECT_EQ(pth::normalize("/a/./b/../c//"), "/a/c");
    EXPECT_EQ(pth::normalize("/../x"), "/x");
}
