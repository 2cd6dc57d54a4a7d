// ctest-labels: unit
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/FrameClock.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace scroll_view_test_detail {
class Log : public pf::ui::ScrollViewDelegate {
public:
    std::vector<std::string> events;
    std::vector<double> offsets;
    void scrollViewDidScroll(pf::ui::ScrollView& s) override { offsets.push_back(s.contentOffset().y); }
    void scrollViewWillBeginDragging(pf::ui::ScrollView&) override { events.push_back("begin"); }
    void scrollViewDidEndDragging(pf::ui::ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "end-decelerate" : "end");
    }
    void scrollViewDidEndDecelerating(pf::ui::ScrollView&) override { events.push_back("stopped"); }
    void scrollViewDidEndScrollingAnimation(pf::ui::ScrollView&) override { events.push_back("animated"); }
};
}  // namespace scroll_view_test_detail
}  // namespace

class HeadlessScrollView : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 300, 200));
        scroll->setContentSize({300, 1000});
        log = std::make_shared<scroll_view_test_detail::Log>();
        scroll->setDelegate(log);
    }
    std::shared_ptr<pf::ui::ScrollView> scroll;
    std::shared_ptr<scroll_view_test_detail::Log> log;
};

TEST_F(HeadlessScrollView, AnimatedOffsetMovesAlongTheCurveAndReportsItsEndOnce) {
    scroll->setContentOffset({0, 600}, true);
    EXPECT_TRUE(scroll->isScrollAnimating());
    pf::ui::test::advanceFrames(pf::ui::ScrollView::kScrollAnimationDuration / 2);
    double middle = scroll->contentOffset().y;
    EXPECT_GT(middle, 150);
    EXPECT_LT(middle, 450);
    pf::ui::test::advanceFrames(pf::ui::ScrollView::kScrollAnimationDuration);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 600);
    EXPECT_FALSE(scroll->isScrollAnimating());
    EXPECT_EQ(log->events, std::vector<std::string>{"animated"});
    // Did scroll ran every frame, always forwards.
    ASSERT_GE(log->offsets.size(), 10u);
    for (std::size_t i = 1; i < log->offsets.size(); ++i) EXPECT_GE(log->offsets[i], log->offsets[i - 1]);
    // Past the end: the target is clamped to the content.
    scroll->setContentOffset({0, 5000}, true);
    pf::ui::test::advanceFrames(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 800);
}

TEST_F(HeadlessScrollView, ADragStopsAnAnimationAndAFlingDeceleratesToRest) {
    scroll->setContentOffset({0, 600}, true);
    pf::ui::test::advanceFrames(0.1);
    scroll->beginDragging();
    EXPECT_FALSE(scroll->isScrollAnimating());
    double at = scroll->contentOffset().y;
    scroll->dragBy({0, 50});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, at - 50);
    scroll->endDragging({0, -2000});
    EXPECT_TRUE(scroll->isDecelerating());
    pf::ui::test::advanceFrames(5);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_GT(scroll->contentOffset().y, at);
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "end-decelerate", "stopped"}));
}

TEST_F(HeadlessScrollView, SubviewsSitInContentCoordinatesForHitsAndConversions) {
    auto root = std::make_shared<pf::ui::ViewController>();
    root->view()->addSubview(scroll);
    scroll->setFrame(pf::makeRect(10, 20, 300, 200));
    auto band = std::make_shared<pf::ui::View>(pf::makeRect(0, 600, 300, 50));
    scroll->addSubview(band);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    EXPECT_NE(window->hitTest({50, 40}), band);
    scroll->setContentOffset({0, 580});
    EXPECT_EQ(window->hitTest({50, 40}), band);
    // The band's top-left is 20 points below the scroll view's top.
    pf::Point p = band->convert(pf::Point{0, 0}, nullptr);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 40);
    pf::Point back = window->convert(pf::Point{10, 40}, band.get());
    EXPECT_DOUBLE_EQ(back.y, 0);
    // Insets let the offset go above the content.
    scroll->setContentInset({50, 0, 0, 0});
    scroll->setContentOffset({0, -100});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -50);
}
