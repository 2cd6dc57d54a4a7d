// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/UI/Category/NSObject+BarMetrics.h"
#include "app/ui/framework/controllers/QXControllerUtilities.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace controller_utilities_test_detail {

class Hover : public lunvex::ui::QXHoverTracking {
public:
    pf::ui::ViewPtr tvHoverGestureView() const override { return view; }
    void tvHoverGestureChanged(pf::Point) override { ++changes; }
    pf::ui::ViewPtr view;
    int changes = 0;
};

// An image whose pixel at (x, y) has red x and green y.
pf::graphics::Image ramp(int w, int h, double scale) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = &px[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = 0, p[3] = 255;
        }
    return pf::graphics::Image(w, h, std::move(px), scale);
}

}  // namespace controller_utilities_test_detail
}  // namespace

class QXControllerUtilities : public lunvex::test::HeadlessTest {};

TEST_F(QXControllerUtilities, HoverInsideACellWithInsetsAndNothingAfterTheEnd) {
    namespace d = controller_utilities_test_detail;
    d::Hover hover;
    auto table = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 300, 400));
    auto cell = std::make_shared<pf::ui::View>(pf::makeRect(0, 100, 100, 40));
    table->addSubview(cell);
    EXPECT_FALSE(hover.tvHoverGesturePointInView(cell.get()));  // no hover view
    hover.view = table;
    hover.tv_setUpMouseHoverTracking();
    ASSERT_EQ(table->gestureRecognizers().size(), 1u);
    auto& r = *table->gestureRecognizers()[0];
    r.handleTouch(pf::ui::TouchPhase::Began, {50, 120});
    r.handleTouch(pf::ui::TouchPhase::Moved, {50, 120});
    EXPECT_EQ(hover.tvHoverGestureState, pf::ui::GestureState::Changed);
    EXPECT_TRUE(hover.tvHoverGesturePointInView(cell.get(), 10, 10));  // cell point (50, 20)
    r.handleTouch(pf::ui::TouchPhase::Moved, {5, 120});
    EXPECT_FALSE(hover.tvHoverGesturePointInView(cell.get(), 10, 10));
    EXPECT_TRUE(hover.tvHoverGesturePointInView(cell.get()));
    hover.setTvHoverCurrentPoint({-5, 120});
    EXPECT_TRUE(hover.tvHoverGesturePointInView(cell.get(), -10, -10));
    EXPECT_GE(hover.changes, 3);
    r.handleTouch(pf::ui::TouchPhase::Ended, {50, 120});
    EXPECT_EQ(hover.tvHoverGestureState, pf::ui::GestureState::Ended);
    EXPECT_FALSE(hover.tvHoverGesturePointInView(cell.get()));
}

TEST_F(QXControllerUtilities, CropsKeepScaleAndOrientationAndTheStripGoes) {
    auto image = controller_utilities_test_detail::ramp(200, 100, 2);  // 100 x 50 points
    auto part = lunvex::ui::cropImage(image, pf::makeRect(10, 10, 20, 20));
    ASSERT_EQ(part.pixelWidth(), 40);
    EXPECT_EQ(part.pixelHeight(), 40);
    EXPECT_EQ(part.scale(), 2);
    EXPECT_EQ(part.pixel(0, 0) >> 24, 20u);  // red = bitmap x
    EXPECT_EQ((part.pixel(0, 0) >> 16) & 0xff, 20u);
    EXPECT_TRUE(lunvex::ui::cropImage(pf::graphics::Image{}, pf::makeRect(0, 0, 1, 1)).isNull());
    auto shot = controller_utilities_test_detail::ramp(200, 240, 2);  // a 100 x 120 view
    auto noStrip = lunvex::ui::deleteStatusBarNotScaleImage(shot, {100, 120}, 12);
    EXPECT_EQ(noStrip.scale(), 1);
    EXPECT_EQ(noStrip.pixelWidth(), 200);
    EXPECT_EQ(noStrip.pixelHeight(), 216);
    EXPECT_EQ((noStrip.pixel(0, 0) >> 16) & 0xff, 24u);
}

TEST_F(QXControllerUtilities, TheTopControllerThroughTabsNavigationAndPresentations) {
    auto list = std::make_shared<pf::ui::ViewController>();
    auto nav = std::make_shared<pf::ui::NavigationController>(list);
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    tabs->setViewControllers({nav, std::make_shared<pf::ui::ViewController>()});
    auto window = pf::ui::Window::create();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();
    EXPECT_EQ(lunvex::ui::qxTopViewController(tabs.get()), list.get());
    EXPECT_EQ(lunvex::ui::currentViewController(), tabs.get());  // presents nothing: the root itself
    auto sheet = std::make_shared<pf::ui::ViewController>();
    auto sheetNav = std::make_shared<pf::ui::NavigationController>(sheet);
    tabs->present(sheetNav, false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(lunvex::ui::currentViewController(), sheet.get());
    EXPECT_EQ(lunvex::ui::qxTopViewController(tabs.get()), sheet.get());
    pf::ui::PanGestureRecognizer pan, other;
    EXPECT_TRUE(lunvex::ui::qx_shouldRecognizeSimultaneously(pan, other, true));
    EXPECT_FALSE(lunvex::ui::qx_shouldRecognizeSimultaneously(pan, other, false));
}

TEST_F(QXControllerUtilities, ScreenshotsWholeAndWithoutTheStatusStrip) {
    auto screen = std::make_shared<pf::ui::ViewController>();
    screen->view()->setFrame(pf::makeRect(0, 0, 400, 800));
    screen->view()->setBackgroundColor(pf::graphics::Color::hex(0x204080));
    auto window = pf::ui::Window::create();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    screen->view()->setFrame(pf::makeRect(0, 0, 400, 800));
    auto whole = lunvex::ui::viewShot(*screen);
    EXPECT_DOUBLE_EQ(whole.size().width, 400);
    EXPECT_DOUBLE_EQ(whole.size().height, 800);
    EXPECT_EQ(whole.pixel(10, 10) >> 8, 0x204080u) << "the view's own drawing";
    // The desktop reports no status bar: nothing is cut.
    EXPECT_DOUBLE_EQ(lunvex::ui::viewShotImageNoStatusBar(*screen).size().height, 800);
    yw::setStatusBarFrameForTesting(pf::makeRect(0, 0, 400, 24));
    auto cut = lunvex::ui::viewShotImageNoStatusBar(*screen);
    yw::setStatusBarFrameForTesting(std::nullopt);
    EXPECT_DOUBLE_EQ(cut.size().width, 400);
    EXPECT_DOUBLE_EQ(cut.size().height, 776);
    // An empty view gives no image.
    auto empty = std::make_shared<pf::ui::ViewController>();
    empty->view()->setFrame({});
    EXPECT_TRUE(lunvex::ui::viewShotImageNoStatusBar(*empty).isNull());

    pf::ui::ScrollView scroll(pf::makeRect(0, 0, 100, 100));
    scroll.setContentInset({10, 0, 20, 0});
    EXPECT_EQ(lunvex::ui::qx_contentInset(scroll).top, 10);
    EXPECT_EQ(lunvex::ui::qx_contentInset(scroll).bottom, 20);
}
