// ctest-labels: unit
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "app/ui/framework/header/QXLoadingProgressView.h"
#include "graphics/ImageRenderer.h"
#include "ui/Application.h"
#include "ui/FrameClock.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using lunvex::ui::QXLoadingProgressView;

class QXLoadingProgress : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        bar = std::make_shared<QXLoadingProgressView>(pf::makeRect(0, 0, 100, 2));
        bar->setBackgroundColor(pf::graphics::Color::grey(0.8));
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    // What a repaint does: draws the bar into a bitmap.
    void paint() {
        pf::graphics::ImageRenderer(pf::Size{100, 2}).image([&](pf::graphics::GraphicsContext& g) {
            bar->draw(g, bar->bounds());
        });
    }
    void run(double seconds) {
        lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(1.0 / 30); return false; }, seconds);
    }
    std::shared_ptr<QXLoadingProgressView> bar;
};

TEST_F(QXLoadingProgress, ValuesAreLimitedAndTheSameValueSchedulesOnce) {
    bar->setProgress(1.5);
    EXPECT_EQ(bar->progress(), 1);
    bar->setProgress(-0.2);
    EXPECT_EQ(bar->progress(), 0);
    int before = bar->updatesScheduled();
    std::thread worker([&] { bar->setProgress(0.4); bar->setProgress(0.4); });
    worker.join();
    EXPECT_EQ(bar->updatesScheduled(), before + 1);
    bar->setProgress(0.999);
    EXPECT_TRUE(bar->isLoading());
    EXPECT_EQ(bar->progressColor(), pf::graphics::Color::rgb(80 / 255.0, 141 / 255.0, 251 / 255.0));
}

TEST_F(QXLoadingProgress, AFullDrawingHidesTheBarAfterItsDelaysAndANewLoadCancelsTheHide) {
    bar->setHidden(true);
    bar->setProgress(0.5);
    run(0.05);
    EXPECT_FALSE(bar->isHidden());
    bar->setProgress(1);
    run(0.05);
    paint();
    EXPECT_TRUE(bar->isDrawFinished());
    // Finished and drawn: repaints use the track colour.
    EXPECT_EQ(bar->progressColor(), pf::graphics::Color::grey(0.8));
    const double drawnAt = pf::ui::FrameClock::shared().now();
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::advanceFrames(1.0 / 30); return bar->isHidden(); }));
    EXPECT_GE(pf::ui::FrameClock::shared().now() - drawnAt, 0.2 + 0.75 - 0.05);
    EXPECT_EQ(bar->alpha(), 1);

    // A hide pending (progress back to 0), then a new load: the bar stays.
    bar->setHidden(false);
    bar->setProgress(0);
    run(0.05);
    bar->setProgress(0.3);
    run(1.6);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->alpha(), 1);
}

TEST_F(QXLoadingProgress, WithoutAutoHideTheBarNeverShowsOrHidesItself) {
    bar->finishedAutoHide = false;
    bar->setHidden(true);
    bar->setProgress(0.5);
    run(0.05);
    EXPECT_TRUE(bar->isHidden());
    bar->setHidden(false);
    bar->setProgress(1);
    run(0.05);
    paint();
    run(1.6);
    EXPECT_FALSE(bar->isHidden());
}

TEST(QXEFPSText, TheNumberIsRoundedAndColouredTheUnitWhite) {
    auto text = lunvex::ui::qxeFPSText(59.6f);
    EXPECT_EQ(text.string(), "60 FPS");
    auto red = lunvex::ui::qxeFPSColor(12), green = lunvex::ui::qxeFPSColor(60);
    EXPECT_GT(red.red(), 0.85);
    EXPECT_LT(red.green(), 0.05);
    EXPECT_GT(green.green(), 0.85);
    EXPECT_GT(green.red(), 0.4);  // yellow-green
    auto loading = lunvex::ui::RBNavLoadingView::create();
    EXPECT_TRUE(loading->hasStyleClass("navLoadingView"));
    EXPECT_FALSE(loading->label->text().empty());
}
