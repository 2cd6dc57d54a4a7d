// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include "StationTestDefaults.h"
#include "TestSupport.h"
#include "WindowSnapshotTestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "ProgramTestSupport.h"

namespace {
namespace rb_main_split_test_detail {

using namespace lunvex::shell;

// The feeds screen as the router's registry makes it: a label that says so.
class FeedsScreen : public RBScreen {
public:
    std::string className() const override { return "RBRSViewController"; }
    std::string title() const override { return "Feeds"; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override {
        return std::make_unique<Gtk::Label>("The feeds screen of this window, with its own text");
    }
};

TEST(RBMainSplitFeedsTab, TheFeedsTabShowsItsScreenMadeOnFirstShow) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.feedstab", true});
    int made = 0;
    RBRouter::registerScreen("RBRSViewController", [&](const pf::Dictionary&) -> RBScreenPtr {
        ++made;
        return std::make_shared<FeedsScreen>();
    });
    bool finished = false, beforeShown = true, mapped = false;
    int madeAgain = -1;
    std::size_t feedsColours = 0;
    std::string className;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            [&] {
                lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20);
                lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
                auto* root = RBRouter::RootVC();
                ASSERT_NE(root, nullptr);
                beforeShown = root->feedsViewController() != nullptr || made != 0;
                root->selectTab("feeds");
                lunvex::test::waitFor([&] { return root->feedsViewController() && root->feedsViewController()->widget().get_mapped(); }, 10);
                auto* screen = root->feedsViewController();
                ASSERT_NE(screen, nullptr);
                className = screen->className();
                mapped = screen->widget().get_mapped();
                // A loaded machine may take a while to draw it.
                lunvex::test::waitFor([&] {
                    feedsColours = lunvex::shell_test::distinctColours(*delegate.window(), ::testing::TempDir() + "feeds-tab.png");
                    return feedsColours > 8;
                }, 10);
                root->selectTab("home");
                root->selectTab("feeds");
                madeAgain = made;
            }();
            finished = true;
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    RBRouter::registerScreen("RBRSViewController", nullptr);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(beforeShown) << "the feeds screen waits until its tab is shown";
    EXPECT_EQ(className, "RBRSViewController");
    EXPECT_TRUE(mapped);
    EXPECT_GT(feedsColours, 8u);
    EXPECT_EQ(madeAgain, 1) << "one screen, kept";
}

}  // namespace rb_main_split_test_detail
}  // namespace
