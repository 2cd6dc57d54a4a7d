// ctest-labels: unit
#include "app/ui/views/FlatMenuView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lunvex::test {

using ui::FlatMenuView;

TEST(FlatMenuView, HeightIsAPureFunctionOfTitlesAndWidth) {
    EXPECT_EQ(FlatMenuView::heightOfItems({}, 320), 5);
    pf::Size s = FlatMenuView::fittedSize("AB");
    double oneRow = std::trunc(5 + s.height) + 5;
    EXPECT_EQ(FlatMenuView::heightOfItems({"AB", "AB", "AB"}, 1000), oneRow);
    // Too narrow for two on a row: each title starts a new one.
    double narrow = std::trunc(s.width + 12 + 27);
    double three = FlatMenuView::heightOfItems({"AB", "AB", "AB"}, narrow);
    EXPECT_EQ(three, std::trunc(std::trunc(std::trunc(5 + s.height + 5) + s.height + 5) + s.height) + 5);
}

TEST(FlatMenuView, RowsWrapAndAllButTheLastAreJustified) {
    auto menu = std::make_shared<FlatMenuView>(pf::makeRect(0, 0, 320, 200));
    menu->updateLayout();
    EXPECT_TRUE(menu->btns.empty());
    ASSERT_TRUE(menu->colors);
    EXPECT_EQ(menu->colors->size(), 9u);

    menu->items = {"One", "Two", "Six"};
    menu->updateLayout();
    ASSERT_EQ(menu->btns.size(), 3u);
    // One row, the last: left-aligned from 12 with 15 between neighbours.
    EXPECT_EQ(menu->btns[0]->frame().origin.x, 12);
    for (int i = 1; i < 3; ++i) {
        pf::Rect prev = menu->btns[std::size_t(i - 1)]->frame();
        EXPECT_EQ(menu->btns[std::size_t(i)]->frame().origin.x, std::trunc(prev.origin.x + prev.size.width) + 15);
    }

    // A first-of-row title wider than the row gets the full width; the next starts below.
    std::string longTitle(80, 'W');
    menu->items = {longTitle, "Two"};
    menu->updateLayout();
    pf::Size s = FlatMenuView::fittedSize(longTitle);
    EXPECT_EQ(menu->btns[0]->frame().size.width, 320 - 24);
    EXPECT_EQ(menu->btns[1]->frame().origin.y, std::trunc(5 + s.height + 5));

    // Many titles: a finished row ends 12 before the right edge.
    menu->items = {};
    for (int i = 0; i < 12; ++i) menu->items.push_back("Item " + std::to_string(i));
    menu->updateLayout();
    double firstY = menu->btns[0]->frame().origin.y;
    long lastOfRow = 0;
    while (lastOfRow + 1 < long(menu->btns.size()) && menu->btns[std::size_t(lastOfRow + 1)]->frame().origin.y == firstY)
        ++lastOfRow;
    ASSERT_LT(lastOfRow + 1, long(menu->btns.size())) << "the titles wrap";
    pf::Rect end = menu->btns[std::size_t(lastOfRow)]->frame();
    EXPECT_NEAR(end.origin.x + end.size.width, 320 - 12, 1e-9);

    long tapped = -1;
    menu->block = [&](long i) { tapped = i; };
    menu->btns[2]->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(tapped, 2);

    // Random colours: updateBackground leaves them alone.
    menu->randColor = true;
    menu->updateLayout();
    auto fill = menu->btns[0]->fill;
    menu->updateBackground();
    EXPECT_EQ(menu->btns[0]->fill, fill);
    EXPECT_EQ(menu->btns[0]->titleColor, (pf::graphics::Color{1, 1, 1, 1}));
}

}  // namespace lunvex::test
