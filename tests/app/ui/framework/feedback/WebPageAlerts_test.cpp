// ctest-labels: unit
#include "app/ui/framework/feedback/WebPageAlerts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class WebPageAlertsHeadless : public lunvex::test::HeadlessScreenTest {};

TEST_F(WebPageAlertsHeadless, ASecondSheetWhileOneIsOpenAnswersNoAndAnyDismissalClearsTheMark) {
    std::vector<long> taps;
    auto tap = [&](pf::ui::AlertAction&, long i) { taps.push_back(i); };
    EXPECT_TRUE(lunvex::ui::showActionSheet(*screen, "https://a.example", "t", std::nullopt, "Cancel", std::nullopt, {"x"}, tap));
    EXPECT_FALSE(lunvex::ui::showActionSheet(*screen, "https://a.example", "t", std::nullopt, "Cancel", std::nullopt, {"y"}, tap));
    auto sheet = std::dynamic_pointer_cast<pf::ui::AlertController>(screen->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "https://a.example: t");
    EXPECT_FALSE(sheet->showsArrow());
    sheet->press(1);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(taps, std::vector<long>{2});
    EXPECT_FALSE(lunvex::ui::isPageSheetOpen(*screen));

    // Closed without a choice: the next sheet still shows.
    EXPECT_TRUE(lunvex::ui::showActionSheet(*screen, "", "t", std::nullopt, "Cancel", std::nullopt, {}, tap));
    screen->presentedViewController()->dismiss(false);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(lunvex::ui::isPageSheetOpen(*screen));
    EXPECT_TRUE(lunvex::ui::showActionSheet(*screen, "", "t", std::nullopt, "Cancel", std::nullopt, {}, tap));
}

TEST_F(WebPageAlertsHeadless, PopMessageShowsTheOriginAndOneOrTwoButtons) {
    std::vector<long> got;
    lunvex::ui::popMessage(*screen, "https://b.example", std::nullopt, std::nullopt, "OK", std::nullopt,
                           [&](long i) { got.push_back(i); });
    auto alert = std::dynamic_pointer_cast<pf::ui::AlertController>(screen->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "https://b.example");
    EXPECT_EQ(alert->message(), "");
    ASSERT_EQ(alert->actions().size(), 1u);
    alert->press(0);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(got, std::vector<long>{0});
}
