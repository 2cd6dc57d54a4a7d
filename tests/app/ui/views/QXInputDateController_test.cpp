// ctest-labels: gui
#include "app/ui/views/QXInputDateController.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

TEST(QXInputDateControllerWindow, ShowsACalendarWithTheTimeAndReportsPicks) {
    pf::ui::test::startGtk();
    auto vc = std::make_shared<ui::QXInputDateController>();
    std::vector<double> picked;
    vc->didChangeDate = [&](pf::Date d) { picked.push_back(d.secondsSince1970); };
    {
        auto window = pf::ui::Window::create(pf::makeRect(0, 0, 360, 360));
        window->setRootViewController(vc);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        auto picker = vc->datePicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->mode(), pf::ui::DatePickerMode::DateAndTime);
        EXPECT_TRUE(picker->hasStyleClass("invcdatepicker"));
        EXPECT_TRUE(vc->view()->hasStyleClass("bgView"));
        picker->setDate(pf::Date{1777624200});
        lunvex::test::waitFor([] { return false; }, 0.3);
        pf::ui::test::waitForFrame(*window);
        auto shot = pf::ui::test::snapshot(*window, ::testing::TempDir() + "input-date.png");
        EXPECT_GT(shot.inkCount(pf::makeRect(0, 0, 360, 240)), 500) << "the calendar is drawn";
        EXPECT_TRUE(picked.empty()) << "setting the date is not a pick";

        picker->userPicked(pf::Date{1777624200 + 3600});
        picker->userPicked(pf::Date{1777624200 + 3600});
        EXPECT_EQ(picked, (std::vector<double>{1777624200 + 3600})) << "one pick, one report";
    }
    pf::ui::Application::shared().resetForTesting();
}

}  // namespace lunvex::test
