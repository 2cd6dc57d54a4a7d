// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Utils/LSDString/NSString+LSD.h"

using namespace yw;

TEST(NSStringLSD, Similarity) {
    EXPECT_FLOAT_EQ(LSDSimilarity("abc", "abd"), 1.0f - 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(LSDSimilarity("", ""), 1.0f);
    EXPECT_TRUE(LSDSimilarityWithMaxs("abc", "abd", 0.6f));
    EXPECT_FALSE(LSDSimilarityWithMaxs("abc", "abd", 0.7f));
    EXPECT_FLOAT_EQ(LSDSimilarity("abc", "abcd", 4), 0.0f);
    EXPECT_FLOAT_EQ(LSDSimilarity("abcd", "abce", 4), 0.75f);
    EXPECT_FLOAT_EQ(LSDSimilarity("abcd", "abcd", -1), 0.0f);
    // One differing character of three bytes each.
    float s = LSDSimilarity("中文", "中字");
    EXPECT_GE(s, 0.5f);
    EXPECT_LT(s, 1.0f);
}
