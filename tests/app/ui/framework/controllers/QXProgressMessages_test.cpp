// ctest-labels: unit
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/controllers/QXProgressMessages.h"
#include "corvik/QXDispatch.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class QXProgressMessagesTest : public lunvex::test::HeadlessScreenTest {
protected:
    std::shared_ptr<lunvex::ui::QXProgressHUD> overlay() const {
        return lunvex::ui::QXProgressHUD::forView(screen->view().get());
    }
};

TEST_F(QXProgressMessagesTest, OneLoadingOverlayFromAnyThreadTurnsIntoTheOutcomeAndGoes) {
    // No loading overlay: the outcome shows nothing.
    lunvex::ui::showProgressToFlag(*screen, true, 0.1);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(overlay(), nullptr);

    std::thread worker([s = screen] {
        lunvex::ui::showProgressLoading(*s);
        lunvex::ui::showProgressLoading(*s);
    });
    worker.join();
    // Both calls were posted before this marker: once it ran, so had they.
    bool flushed = false;
    corvik::QXDispatch::ASYN_MainForce([&] { flushed = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return flushed; }));
    ASSERT_TRUE(overlay());
    long overlays = 0;
    for (const auto& v : screen->view()->subviews()) overlays += dynamic_cast<lunvex::ui::QXProgressHUD*>(v.get()) != nullptr;
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(overlay()->mode(), lunvex::ui::QXProgressHUDMode::Indeterminate);

    auto loading = overlay();
    lunvex::ui::showProgressToFlag(*screen, false, 0.1);
    EXPECT_EQ(loading->mode(), lunvex::ui::QXProgressHUDMode::CustomView);
    EXPECT_EQ(loading->labelText(), yw::localized("Failure"));
    ASSERT_TRUE(loading->customView());
    EXPECT_TRUE(loading->customView()->hasStyleClass("Errormark"));
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return overlay() == nullptr; }));

    lunvex::ui::showProgressLoading(*screen);
    ASSERT_TRUE(overlay());
    lunvex::ui::hideProgressLoading(*screen);
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return overlay() == nullptr; }));
}

TEST_F(QXProgressMessagesTest, MessagesAreTextOnlyAndConfiguredOverlaysGoAfterASecond) {
    lunvex::ui::showProgressMessage(*screen, "Saved", 1);
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->mode(), lunvex::ui::QXProgressHUDMode::Text);
    EXPECT_EQ(overlay()->labelText(), "Saved");
    EXPECT_TRUE(overlay()->removeFromSuperViewOnHide);
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return overlay() == nullptr; }));

    int configured = 0;
    lunvex::ui::showProgress(*screen, [&](lunvex::ui::QXProgressHUD& hud) {
        ++configured;
        hud.setLabelText("Working");
    });
    EXPECT_EQ(configured, 1);
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->labelText(), "Working");
    EXPECT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return overlay() == nullptr; }));
}
