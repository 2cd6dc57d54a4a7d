// ctest-labels: unit asan
#include "YWKit/HTML/HTMLReadMemory.h"

#include <gtest/gtest.h>

#include <string>

// Empty input is no document, whatever pointer comes with it (an empty
// buffer's data() may be null, and memchr must never see that).
TEST(HTMLReadMemory, EmptyAndNulOnlyInputGiveNoDocument) {
    EXPECT_EQ(yw::htmlReadBytes(nullptr, 0, "", "utf-8", 0), nullptr);
    EXPECT_EQ(yw::htmlReadBytes("", 0, "", nullptr, 0), nullptr);
    EXPECT_EQ(yw::htmlReadBytes(nullptr, 0, "", "utf-16", 0), nullptr);
    const std::string nuls(8, '\0');
    EXPECT_EQ(yw::htmlReadBytes(nuls.data(), nuls.size(), "", "utf-8", 0), nullptr);
    const std::string page = std::string("<p>a\0b</p>", 10);
    htmlDocPtr doc = yw::htmlReadBytes(page.data(), page.size(), "", "utf-8", 0);
    ASSERT_NE(doc, nullptr);
    xmlFreeDoc(doc);
}
