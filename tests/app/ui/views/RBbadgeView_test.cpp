// ctest-labels: unit
#include "app/ui/views/RBbadgeView.h"

#include <gtest/gtest.h>

#include "graphics/ImageRenderer.h"

namespace lunvex::test {

using ui::RBbadgeView;

TEST(RBbadgeView, ShowsOneToNineHundredNinetyNineThousandNineHundredNinetyEight) {
    auto badge = std::make_shared<RBbadgeView>(pf::makeRect(0, 0, 60, 16));
    EXPECT_TRUE(badge->isHidden()) << "a new badge shows nothing";
    struct Case {
        std::int64_t value;
        bool shown;
    } cases[] = {{1, true}, {999998, true}, {999999, false}, {1000000, false}, {0, false}, {-3, false}, {42, true}};
    for (const auto& c : cases) {
        badge->setBadgeValue(c.value);
        EXPECT_EQ(!badge->isHidden(), c.shown) << c.value;
        EXPECT_EQ(badge->badgeStringValue(), std::to_string(c.value));
    }
    // Setting the same value again schedules nothing.
    int scheduled = badge->scheduledUpdates();
    badge->setBadgeValue(42);
    badge->setFillColor(std::nullopt);
    EXPECT_EQ(badge->scheduledUpdates(), scheduled);
    badge->setTextColor(pf::graphics::Color(1, 0, 0, 1));
    EXPECT_EQ(badge->scheduledUpdates(), scheduled + 1) << "a text colour equal to the fill is still applied";
}

TEST(RBbadgeView, ThePillWidensWithTheDigits) {
    auto badge = std::make_shared<RBbadgeView>(pf::makeRect(0, 0, 80, 16));
    badge->setBadgeValue(0);
    EXPECT_EQ(badge->lbsize(), (pf::Size{16, 16}));
    badge->setBadgeValue(1);
    EXPECT_EQ(badge->lbsize().width, 16) << "a short number is a circle";
    badge->setBadgeValue(999998);
    double wide = badge->lbsize().width;
    EXPECT_GT(wide, 16);
    pf::Rect right = badge->contentLabelFrame();
    EXPECT_DOUBLE_EQ(right.origin.x + right.size.width, 80);
    auto left = std::make_shared<ui::RBbadgeLeftView>(pf::makeRect(0, 0, 80, 16));
    left->setBadgeValue(7);
    EXPECT_EQ(left->contentLabelFrame().origin.x, 2);
    auto centre = std::make_shared<ui::RBbadgeCenterView>(pf::makeRect(0, 0, 80, 16));
    EXPECT_EQ(centre->contentLabelFrame(), pf::makeRect(32, 0, 16, 16));

    // Drawn: red pill with light digits; the host's background does not tint it.
    badge->setBadgeValue(5);
    pf::graphics::Image img = pf::graphics::ImageRenderer({80, 16}, 1).image([&](pf::graphics::GraphicsContext& c) {
        c.setFillColor({0, 0, 1, 1});
        c.fillRect({{0, 0}, {80, 16}});
        badge->draw(c, badge->bounds());
    });
    std::uint32_t px = img.pixel(66, 8);
    EXPECT_EQ(px >> 24, 0xFFu) << std::hex << px;
    EXPECT_EQ((px >> 8) & 0xFF, 0u) << std::hex << px;
    EXPECT_EQ(badge->contentCornerRadius(), 8);
    auto flat = std::make_shared<RBbadgeView>();
    pf::graphics::ImageRenderer({1, 1}).image([&](pf::graphics::GraphicsContext& c) { flat->draw(c, {}); });
    EXPECT_EQ(flat->contentCornerRadius(), 6) << "a badge of height 0 gets radius 6";
}

TEST(RBbadgeView, TapsReachTheBlockOnlyAfterAddTap) {
    auto badge = std::make_shared<RBbadgeView>(pf::makeRect(0, 0, 20, 20));
    RBbadgeView* tapped = nullptr;
    badge->tapBlock = [&](RBbadgeView& b) { tapped = &b; };
    EXPECT_FALSE(badge->isUserInteractionEnabled());
    EXPECT_FALSE(badge->tapGesture());
    badge->addTap();
    auto first = badge->tapGesture();
    badge->addTap();
    EXPECT_EQ(badge->tapGesture(), first) << "installed once";
    EXPECT_TRUE(badge->isUserInteractionEnabled());
    badge->tapAction();
    EXPECT_EQ(tapped, badge.get());
}

}  // namespace lunvex::test
