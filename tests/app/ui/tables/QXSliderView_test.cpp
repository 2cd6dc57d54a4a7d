// ctest-labels: unit
#include "app/ui/tables/QXSliderView.h"

#include <gtest/gtest.h>

using lunvex::ui::QXSliderView;

namespace {
QXSliderView sliderOf(double content, double offset) {
    QXSliderView slider;
    slider.frame = pf::makeRect(0, 0, 16, 500);  // track 490
    slider.originalHeight = 500;
    slider.setContentSize({320, content});
    slider.setContentOffset({0, offset});
    return slider;
}
}  // namespace

TEST(QXSliderThumb, LengthAndTopFollowTheVisiblePart) {
    struct Case { double content, offset, top, length; bool hidden; };
    const Case cases[] = {
        {5000, 0, 5, 50, false},        // at least 50 long
        {1000, 250, 127.5, 245, false}, // halfway
        {520, 0, 5, 471.15, true},      // most of the track: hidden
    };
    for (const auto& c : cases) {
        auto slider = sliderOf(c.content, c.offset);
        ASSERT_TRUE(slider.calcNeedShowSlider()) << c.content;
        EXPECT_NEAR(slider.thumbFrame().origin.y, c.top, 0.01) << c.content;
        EXPECT_NEAR(slider.thumbFrame().size.height, c.length, 0.01) << c.content;
        EXPECT_EQ(slider.isThumbHidden(), c.hidden) << c.content;
    }
}

TEST(QXSliderThumb, ShortOrNoContentShowsNoStripAndAnOvershootShrinksTheThumb) {
    auto same = sliderOf(500, 0);
    EXPECT_FALSE(same.calcNeedShowSlider());
    auto none = sliderOf(0, 0);
    none.setContentSize({0, 0});
    EXPECT_FALSE(none.calcNeedShowSlider());
    auto pulled = sliderOf(1000, -100);
    ASSERT_TRUE(pulled.calcNeedShowSlider());
    EXPECT_NEAR(pulled.thumbFrame().size.height, 145, 0.01);
    EXPECT_EQ(pulled.thumbFrame().origin.y, 0);
}

TEST(QXSliderThumb, DraggingTheThumbScrollsTheOwner) {
    auto owner = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 320, 500));
    owner->setContentSize({320, 1000});
    auto slider = sliderOf(1000, 0);
    slider.scrollView = owner;
    ASSERT_TRUE(slider.calcNeedShowSlider());
    slider.moveToPoint({0, 122.5});
    EXPECT_NEAR(owner->contentOffset().y, 250, 0.01);
    slider.moveToPoint({0, 10000});
    EXPECT_NEAR(owner->contentOffset().y, 500, 0.01);
}

TEST(QXSliderThumb, TheCustomRecognisersAreWaitedForWhenSet) {
    QXSliderView slider;
    auto edge = std::make_shared<pf::ui::PanGestureRecognizer>();
    auto custom = std::make_shared<pf::ui::PanGestureRecognizer>();
    slider.gestureRecognizerToFailPan = edge;
    EXPECT_EQ(slider.recognizersToFail().size(), 1u);
    slider.customGestureRecognizerToFailPans = [custom](QXSliderView&) {
        return std::vector<std::shared_ptr<pf::ui::GestureRecognizer>>{custom, nullptr};
    };
    auto all = slider.recognizersToFail();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], custom);
}
