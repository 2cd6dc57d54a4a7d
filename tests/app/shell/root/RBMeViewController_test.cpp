// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include "../StationTestDefaults.h"
#include "../WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/root/RBMeViewController.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "../ProgramTestSupport.h"

namespace {
namespace rb_me_view_controller_test_detail {

using namespace lunvex::shell;
using lunvex::Settings;

TEST(RBMeThemeButton, SwitchesBetweenDayAndNightWithWaitAndDone) {
    lunvex::test::useLoopbackStation();
    // The system's scheme must not switch the theme back meanwhile.
    Settings::set()->setAutoSystemTheme(false);
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.metheme", true});
    std::vector<std::pair<lunvex::ui::QXStatusHUDStyle, std::string>> messages;
    lunvex::ui::QXStatusHUD::shared().didShow = [&](const lunvex::ui::QXStatusHUD::Message& m) {
        messages.emplace_back(m.style, m.text);
    };
    std::string dayIcon, nightIcon, backIcon;
    bool nightOn = false, dayAgain = false, finished = false;
    double dayBrightness = 0, nightBrightness = 0;
    std::size_t nightColours = 0;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            // A failed assertion leaves the body; the application still quits.
            [&] {
                lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20);
                lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
                if (Settings::set()->night()) {
                    Settings::set()->setNight(false);
                    lunvex::test::waitFor([] { return false; }, 0.3);
                }
                auto* root = delegate.rootForWindow(delegate.window());
                root->selectTab("me");
                auto& me = root->meViewController();
                lunvex::test::waitFor([] { return false; }, 0.3);
                auto* window = delegate.window();
                lunvex::shell_test::distinctColours(*window, ::testing::TempDir() + "me-day.png", &dayBrightness);
                ASSERT_NE(me.rightNavButton(), nullptr);
                dayIcon = me.rightNavButton()->get_icon_name();
                // Pressing it: the night theme, and the button shows the day icon.
                me.rightNavButton()->activate();
                nightOn = lunvex::test::waitFor([] { return Settings::set()->night(); }, 5);
                lunvex::test::waitFor([&] { return messages.size() >= 2; }, 5);
                lunvex::test::waitFor([] { return false; }, 0.3);
                nightIcon = me.rightNavButton()->get_icon_name();
                const std::string nightPng = ::testing::TempDir() + "me-night.png";
                nightColours = lunvex::shell_test::distinctColours(*window, nightPng, &nightBrightness);
                me.rightNavButton()->activate();
                dayAgain = lunvex::test::waitFor([] { return !Settings::set()->night(); }, 5);
                lunvex::test::waitFor([&] { return messages.size() >= 4; }, 5);
                backIcon = me.rightNavButton()->get_icon_name();
                finished = true;
            }();
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    lunvex::ui::QXStatusHUD::shared().didShow = nullptr;
    ASSERT_TRUE(finished);
    EXPECT_EQ(dayIcon, "menu-night-symbolic");
    EXPECT_TRUE(nightOn);
    EXPECT_EQ(nightIcon, "menu-day-symbolic");
    EXPECT_TRUE(dayAgain);
    EXPECT_EQ(backIcon, "menu-night-symbolic");
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0].first, lunvex::ui::QXStatusHUDStyle::Wait);
    EXPECT_EQ(messages[0].second, yw::localized("请稍后..."));
    EXPECT_EQ(messages[1].first, lunvex::ui::QXStatusHUDStyle::Success);
    EXPECT_EQ(messages[1].second, yw::localized("Done"));
    EXPECT_GT(nightColours, 8u);
    EXPECT_LT(nightBrightness, dayBrightness) << "the night theme darkens the Me tab";
}

}  // namespace rb_me_view_controller_test_detail
}  // namespace
