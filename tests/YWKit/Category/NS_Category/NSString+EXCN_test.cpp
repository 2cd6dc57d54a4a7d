// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+EXCN.h"
#include "foundation/text/Utf16.h"

using namespace yw;

TEST(NSStringEXCN, ScriptConversion) {
    EXPECT_EQ(toTrad("爱国"), "愛國");
    EXPECT_EQ(toSimple("愛國"), "爱国");
    EXPECT_EQ(toTrad("我们的车和马"), "我們的車和馬");
    EXPECT_EQ(toSimple("於"), "于");  // the first simplified form wins
    EXPECT_EQ(toSimple("著"), "著");
    EXPECT_EQ(toTrad("Abc 123, ok!"), "Abc 123, ok!");
    EXPECT_EQ(toTrad(""), "");
    EXPECT_EQ(toTrad("啊\U0001F600"), "啊\U0001F600");
    std::string mixed = "简体中文 text";
    EXPECT_EQ(pf::text::length(toTrad(mixed)), pf::text::length(mixed));
}

TEST(NSStringEXCN, ContainsHZ) {
    EXPECT_FALSE(containsHZ("一"));
    EXPECT_TRUE(containsHZ("丁"));
    EXPECT_FALSE(containsHZ("\u9FFF"));
    EXPECT_FALSE(containsHZ("abc"));
    EXPECT_FALSE(containsHZ(""));
}
