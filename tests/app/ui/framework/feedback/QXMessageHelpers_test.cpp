// ctest-labels: unit
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/feedback/QXMessageHelpers.h"
#include "corvik/QXDispatch.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class QXMessageHelpersTest : public lunvex::test::HeadlessScreenTest {
protected:
    QXMessageHelpersTest() : HeadlessScreenTest(pf::makeRect(0, 0, 600, 400)) {}
    // Everything posted before this has run once it returns.
    static void flush() {
        bool done = false;
        corvik::QXDispatch::ASYN_MainForce([&] { done = true; });
        lunvex::test::waitFor([&] { return done; });
    }
};

TEST_F(QXMessageHelpersTest, PanelCallsFromAWorkerArriveInOrderWithTheirStyleClassAndTapAnswers) {
    std::vector<long> taps;
    std::thread worker([s = screen, &taps] {
        lunvex::ui::showFVMessage(*s, std::string("Syncing"), std::nullopt, false, std::string("syncPanel"),
                                  std::nullopt, [&taps](long action) {
                                      taps.push_back(action);
                                      return action == lunvex::ui::kFPVClose;
                                  });
        lunvex::ui::fvSetFPViewMessage(*s, std::string("Synced"));
    });
    worker.join();
    flush();
    auto panel = lunvex::ui::getFPView(*screen);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->hasStyleClass("syncPanel"));
    EXPECT_EQ(panel->textLabel->text(), "Synced") << "the update came after the show";
    // The caller's answer decides: a tap keeps the panel, the close button hides it.
    EXPECT_FALSE(panel->private_exblock(lunvex::ui::kFPVTapWithClose));
    EXPECT_TRUE(panel->private_exblock(lunvex::ui::kFPVClose));
    EXPECT_EQ(taps, (std::vector<long>{lunvex::ui::kFPVTapWithClose, lunvex::ui::kFPVClose}));

    lunvex::ui::dismissFVMessage(*screen, false);
    // Hidden with animation even when asked without.
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        pf::ui::test::advanceFrames(1);
        return panel->superview() == nullptr;
    }));

    // Without a tap block any tap hides the panel.
    lunvex::ui::showFVMessage(*screen, std::string("Again"), std::nullopt, false, std::nullopt, std::nullopt);
    auto plain = lunvex::ui::getFPView(*screen);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->private_exblock(lunvex::ui::kFPVTapIconOnly));
}

TEST_F(QXMessageHelpersTest, AGoneScreenGetsNothingAndEmptyToastsAreIgnored) {
    auto gone = std::make_shared<pf::ui::ViewController>();
    std::weak_ptr<pf::ui::ViewController> weak = gone;
    std::thread worker([gone] { lunvex::ui::showFVMessage(*gone, std::string("Late"), std::nullopt, false, {}, {}); });
    worker.join();
    gone.reset();
    flush();
    EXPECT_TRUE(weak.expired());
    lunvex::ui::SBRGtext("");
    lunvex::ui::SBRMsg(*screen, std::nullopt);
    flush();
}
