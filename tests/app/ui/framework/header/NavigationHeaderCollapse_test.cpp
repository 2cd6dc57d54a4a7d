// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/header/NavigationHeaderView.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using lunvex::ui::NavigationHeaderView;

class NavigationHeaderCollapse : public lunvex::test::HeadlessScreenTest {
protected:
    NavigationHeaderCollapse() : HeadlessScreenTest(pf::makeRect(0, 0, 400, 600)) {}
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        header = NavigationHeaderView::create(pf::makeRect(0, 0, 400, 44));
        header->fullScreenOption = [this] { return option; };
        scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 400, 400));
        scroll->setContentSize({400, 2000});
        container = std::make_shared<pf::ui::View>();
        screen->view()->addSubview(header);
        screen->view()->addSubview(container);
        container->addSubview(scroll);
        header->attachScrollView(scroll, container, screen);
    }
    // One scroll event at offset y.
    void scrollTo(double y) {
        scroll->setContentOffset({0, y});
        header->scrollViewDidScroll(*scroll);
    }
    double height() const { return header->frame().size.height; }
    bool option = true;
    std::shared_ptr<NavigationHeaderView> header;
    std::shared_ptr<pf::ui::ScrollView> scroll;
    std::shared_ptr<pf::ui::View> container;
};

TEST_F(NavigationHeaderCollapse, TheContainerSitsBetweenBarAndToolbar) {
    EXPECT_EQ(container->frame(), pf::makeRect(0, 44 + 36, 400, 600 - 80 - 50));
    EXPECT_DOUBLE_EQ(header->toolbarTop(), 550);
    header->adjustHeight(20);
    header->attachScrollView(scroll, container, screen);
    EXPECT_TRUE(header->fullScreen());
    EXPECT_DOUBLE_EQ(header->toolbarTop(), 600);  // footer 0
}

TEST_F(NavigationHeaderCollapse, DraggingUpShrinksOnePointPerEventAndGrowsOnlyNearTheTop) {
    header->scrollViewWillBeginDragging(*scroll);
    for (int i = 1; i <= 10; ++i) scrollTo(100 + i);
    EXPECT_DOUBLE_EQ(height(), 34);
    for (int i = 0; i < 30; ++i) scrollTo(200 + i);
    EXPECT_DOUBLE_EQ(height(), 20);  // never below the minimum
    EXPECT_TRUE(header->fullScreen());
    scrollTo(150);
    scrollTo(100);  // back, but still below the top
    EXPECT_DOUBLE_EQ(height(), 20);
    scrollTo(20);
    scrollTo(10);
    EXPECT_DOUBLE_EQ(height(), 22);
    // No safe-area inset on the desktop: scroll-driven footers are 0.
    EXPECT_DOUBLE_EQ(header->toolbarTop(), 600);
}

TEST_F(NavigationHeaderCollapse, WithoutTheOptionOrTallContentNothingMovesButAReleaseBackRestores) {
    option = false;
    header->scrollViewWillBeginDragging(*scroll);
    for (int i = 1; i <= 10; ++i) scrollTo(100 + i);
    EXPECT_DOUBLE_EQ(height(), 44);
    // A release heading back to the top restores the bar whatever the option.
    header->adjustHeight(30);
    scroll->setContentOffset({0, 500});
    header->scrollViewWillEndDragging(*scroll, {0, -1}, {0, 200});
    pf::ui::test::advanceFrames(1);
    EXPECT_DOUBLE_EQ(height(), 44);
    EXPECT_DOUBLE_EQ(header->toolbarTop(), 550);

    option = true;
    scroll->setContentSize({400, 500});  // only 100 taller
    EXPECT_FALSE(header->shouldStrech());
    for (int i = 1; i <= 10; ++i) scrollTo(10 + 3 * i);
    EXPECT_DOUBLE_EQ(height(), 44);
}

TEST_F(NavigationHeaderCollapse, AFlickBackRestoresAndAFlickOnCollapsesAndTheDragStatesEnd) {
    header->scrollViewWillBeginDragging(*scroll);
    for (int i = 1; i <= 5; ++i) scrollTo(500 + i);
    ASSERT_DOUBLE_EQ(height(), 39);
    header->scrollViewWillEndDragging(*scroll, {0, -1}, {0, 300});
    pf::ui::test::advanceFrames(1);
    EXPECT_DOUBLE_EQ(height(), 44);
    header->scrollViewWillEndDragging(*scroll, {0, 1}, {0, 800});
    pf::ui::test::advanceFrames(1);
    EXPECT_DOUBLE_EQ(height(), 20);
    EXPECT_DOUBLE_EQ(header->toolbarTop(), 600);
    header->scrollViewDidEndDragging(*scroll, true);
    EXPECT_TRUE(header->dragStart());
    header->scrollViewDidEndDecelerating(*scroll);
    EXPECT_FALSE(header->dragStart());
    EXPECT_FALSE(header->haveFinger());
    // The base header leaves taps alone.
    header->tapHandle();
    EXPECT_DOUBLE_EQ(height(), 20);
    // Not forced and no drag: a collapse request does nothing.
    header->resetHeaderAndToolBar(false, false, false);
    EXPECT_DOUBLE_EQ(height(), 20);
    bool done = false;
    header->resetHeaderAndToolBar(false, false, true, [&](bool finished) { done = finished; });
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(height(), 44);
}
