// ctest-labels: unit
#include "ui/Pasteboard.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

TEST(HeadlessPasteboard, KeepsWhatWasCopiedAndCountsWrites) {
    pf::ui::test::startHeadless();
    auto& board = pf::ui::Pasteboard::general();
    long before = board.changeCount();
    board.setString("https://example.org/feed.xml");
    EXPECT_TRUE(board.hasStrings());
    EXPECT_EQ(board.string(), "https://example.org/feed.xml");
    EXPECT_EQ(board.changeCount(), before + 1);
    std::optional<std::string> read;
    board.readString([&](std::optional<std::string> s) { read = std::move(s); });
    EXPECT_EQ(read, "https://example.org/feed.xml");
}
