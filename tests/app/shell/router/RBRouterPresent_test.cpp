// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include "../StationTestDefaults.h"
#include "../WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBPresentation.h"
#include "app/shell/router/RBRouter.h"
#include "../ProgramTestSupport.h"

namespace {
namespace rb_router_present_test_detail {

using namespace lunvex::shell;

RBPresentedPtr sheet(const std::string& className) {
    return RBPresented::withScreen(RBRouter::NewViewController(className));
}

void settle() { lunvex::test::waitFor([] { return false; }, 0.05); }

struct Article : RBReadModel {
    std::string webURL() const override { return "https://loop.example/a1"; }
    std::int64_t webOpenType() const override { return 0; }
    std::optional<std::int64_t> qxemode() const override { return 1; }
    void tryOption(std::int64_t, OptionResponse) override {}
};

// Runs body inside the delegate's first window once its data is ready.
template <class Body>
bool runInWindow(const char* appId, Body body) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{appId, true});
    bool finished = false;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            lunvex::test::waitFor([&] { return delegate.dataReady(); }, 10);
            lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
            body(delegate);
            finished = true;
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    return finished;
}

TEST(RBRouterPresent, WithoutAWindowNothingIsShownAndCompletionsStillRun) {
    EXPECT_EQ(RBRouter::CanPresentVc(), nullptr);
    EXPECT_EQ(RBRouter::CanPushNavVc(), nullptr);
    EXPECT_EQ(RBRouter::GetAppCurrentVC(), nullptr);
    EXPECT_FALSE(RBRouter::PresentViewController(sheet("A"), false, {}));
    int runs = 0;
    RBRouter::_DismissVC(nullptr, false, [&] { ++runs; });
    RBRouter::RouterToHome({}, [&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(RBRouter::RouterMyFiles(false));
    EXPECT_FALSE(RBRouter::RouterAccountsList());
}

TEST(RBRouterPresent, AModalScreenTakesThePushesAndGoesHomeFirst) {
    ASSERT_TRUE(runInWindow("app.lunvex.router.present", [](AppBaseDelegate& delegate) {
        auto* root = RBRouter::RootVC();
        ASSERT_NE(root, nullptr);
        auto& chain = root->presentation();
        auto* master = RBRouter::RootNav();
        EXPECT_EQ(RBRouter::CanPresentVc(), &chain);
        EXPECT_EQ(RBRouter::CanPushNavVc(), master);
        EXPECT_EQ(RBRouter::GetAppCurrentVC(), nullptr);

        // Nothing presented: the files open on the master navigation.
        EXPECT_TRUE(RBRouter::RouterMyFiles(false));
        EXPECT_EQ(master->topClassName(), "MyFilesFilesViewController");
        master->popToRootViewController(false);

        auto a = sheet("A");
        bool shown = false;
        ASSERT_TRUE(RBRouter::PresentViewController(a, true, [&] { shown = true; }));
        EXPECT_TRUE(shown);
        ASSERT_NE(a->window(), nullptr);
        EXPECT_TRUE(a->window()->get_modal());
        EXPECT_EQ(a->window()->get_transient_for(), delegate.window());
        EXPECT_EQ(RBRouter::CanPresentVc(), a.get());
        EXPECT_EQ(RBRouter::CanPushNavVc(), nullptr);
        EXPECT_EQ(RBRouter::GetAppCurrentVC(), &a->screen());
        // The root presents one at a time.
        EXPECT_FALSE(RBRouter::PresentViewController(sheet("B"), false, {}, &chain));

        // The presented screen is drawn with its title.
        std::size_t colours = 0;
        lunvex::test::waitFor([&] {
            colours = lunvex::shell_test::distinctColours(*a->window(), ::testing::TempDir() + "router-present.png");
            return colours > 8;
        }, 10);
        EXPECT_GT(colours, 8u);

        // Under a modal screen the utility routes have nowhere to push.
        EXPECT_FALSE(RBRouter::RouterRBSetVc(false));
        EXPECT_FALSE(RBRouter::RouterMyFiles(false));
        EXPECT_FALSE(RBRouter::RouterMyOfflineFiles());
        EXPECT_FALSE(RBRouter::RouterDownloadVc(false));
        EXPECT_EQ(master->stackCount(), 1u);
        // An asking controller's own navigation still takes them.
        EXPECT_TRUE(RBRouter::RouterMyOfflineFiles(master));
        EXPECT_EQ(master->topClassName(), "OfflineFilesFilesViewController");

        // Into the detail: it goes over the modal screen.
        EXPECT_TRUE(RBRouter::RouterRBSetVc(true));
        ASSERT_EQ(chain.chain().size(), 2u);
        EXPECT_EQ(chain.last()->className(), "RBSettingViewController");
        EXPECT_EQ(RBRouter::RootDetailNav()->stackCount(), 1u);
        // The accounts list comes in a navigation of its own over the top one.
        EXPECT_TRUE(RBRouter::RouterAccountsList());
        ASSERT_EQ(chain.chain().size(), 3u);
        ASSERT_NE(chain.last()->navigation(), nullptr);
        EXPECT_EQ(chain.last()->screen().className(), "AccountsListViewController");
        EXPECT_EQ(chain.last()->window()->get_transient_for(), chain.chain()[1]->window());
        // Only one level is followed from the root.
        EXPECT_EQ(RBRouter::GetAppCurrentVC(), &a->screen());

        // Home: the last one goes, then the master navigation pops unless kept.
        int homes = 0;
        RBRouter::RouterToHome({}, [&] { ++homes; });
        EXPECT_EQ(homes, 1);
        EXPECT_EQ(chain.chain().size(), 2u);
        EXPECT_EQ(master->stackCount(), 1u);
        RBRouter::RouterMyOfflineFiles(master);
        RBRouter::RouterToHome([](RBNavigation&) { return true; }, [&] { ++homes; });
        EXPECT_EQ(homes, 2);
        EXPECT_EQ(chain.chain().size(), 1u);
        EXPECT_EQ(master->stackCount(), 2u) << "kept";
        master->popToRootViewController(false);

        // Dismissing a presenter takes only the end of its chain.
        ASSERT_TRUE(RBRouter::PresentViewController(sheet("B"), false, {}));
        int dismissed = 0;
        RBRouter::_DismissVC(a.get(), false, [&] { ++dismissed; });
        EXPECT_EQ(dismissed, 1);
        ASSERT_EQ(chain.chain().size(), 1u);
        EXPECT_EQ(chain.last(), a.get());
        RBRouter::_DismissVC(a.get(), false, [&] { ++dismissed; });
        EXPECT_EQ(dismissed, 2);
        EXPECT_TRUE(chain.chain().empty());
        EXPECT_EQ(a->window(), nullptr);
        EXPECT_EQ(RBRouter::CanPushNavVc(), master);
        settle();
    }));
}

TEST(RBRouterPresent, APresentedNavigationTakesThePushesUntilItGoes) {
    RBPresentedPtr leftOpen;
    ASSERT_TRUE(runInWindow("app.lunvex.router.present.nav", [&leftOpen](AppBaseDelegate&) {
        auto& chain = RBRouter::RootVC()->presentation();
        auto* master = RBRouter::RootNav();

        auto nav = RBPresented::withNavigation(RBRouter::NewViewController("Form"));
        nav->setModalPresentationStyle(RBPresented::kFullScreen);
        ASSERT_TRUE(RBRouter::PresentViewController(nav, false, {}));
        EXPECT_EQ(RBRouter::CanPushNavVc(), nav->navigation());
        EXPECT_TRUE(RBRouter::RouterMyFiles(false));
        EXPECT_EQ(nav->navigation()->topClassName(), "MyFilesFilesViewController");
        EXPECT_EQ(master->stackCount(), 1u);
        EXPECT_EQ(RBRouter::GetAppCurrentVC(), nav->navigation()->topViewController());
        // Detail screens are pushed onto it too.
        EXPECT_TRUE(RBRouter::RootNavPushViewController(RBRouter::NewViewController("Page"), true, false, false));
        EXPECT_EQ(nav->navigation()->topClassName(), "Page");
        EXPECT_EQ(RBRouter::RootDetailNav()->stackCount(), 1u);
        settle();

        int dismissed = 0;
        RBRouter::_DismissVC(nav.get(), false, [&] { ++dismissed; });
        EXPECT_EQ(dismissed, 1);
        EXPECT_TRUE(chain.chain().empty());
        EXPECT_EQ(nav->navigation()->stackCount(), 1u) << "popped to its root first";

        // A browser picker with a screen over it: both go, the completion once.
        auto picker = RBPresented::withNavigation(RBRouter::NewViewController("Bookmarks"), RBRouter::kBrowserPickerClass);
        ASSERT_TRUE(RBRouter::PresentViewController(picker, false, {}));
        EXPECT_EQ(RBRouter::CanPushNavVc(), picker->navigation());
        picker->navigation()->pushViewController(RBRouter::NewViewController("Folder"), false);
        ASSERT_TRUE(RBRouter::PresentViewController(sheet("Edit"), false, {}));
        RBRouter::_DismissVC(picker.get(), false, [&] { ++dismissed; });
        EXPECT_EQ(dismissed, 2);
        EXPECT_TRUE(chain.chain().empty());
        EXPECT_EQ(picker->navigation()->stackCount(), 1u);

        // Closed by the user: it leaves the chain.
        auto a = sheet("A");
        ASSERT_TRUE(RBRouter::PresentViewController(a, false, {}));
        settle();
        a->window()->close();
        lunvex::test::waitFor([&] { return chain.chain().empty(); }, 5);
        EXPECT_TRUE(chain.chain().empty());

        // An article opened under a presented navigation: the navigation
        // goes and the reader is in the detail column.
        auto form = RBPresented::withNavigation(RBRouter::NewViewController("Form"));
        ASSERT_TRUE(RBRouter::PresentViewController(form, false, {}));
        RBRouter::RouterToShow(std::make_shared<Article>(), nullptr);
        lunvex::test::waitFor([&] { return chain.chain().empty(); }, 5);
        EXPECT_TRUE(chain.chain().empty());
        EXPECT_EQ(form->navigation()->stackCount(), 1u);
        EXPECT_EQ(RBRouter::RootDetailNav()->topClassName(), RBRouter::kReaderClass);
        RBRouter::RootDetailNav()->popToRootViewController(false);

        // Resetting the main tab clears what covers it first.
        RBRouter::RootVC()->selectTab("me");
        ASSERT_TRUE(RBRouter::PresentViewController(sheet("A"), false, {}));
        bool ran = false;
        RBRouter::_safe_RouterMainTab([&] { ran = true; });
        EXPECT_TRUE(ran);
        EXPECT_TRUE(chain.chain().empty());
        EXPECT_EQ(RBRouter::RootVC()->visibleTab(), RBMainSplitViewController::tabName(0));

        // Left open when the program ends.
        leftOpen = sheet("Left");
        ASSERT_TRUE(RBRouter::PresentViewController(leftOpen, false, {}));
        settle();
        leftOpen->window()->close();  // its dismissal comes after the window has gone
    }));
    ASSERT_TRUE(leftOpen);
    // The closed window's root is freed from the main loop.
    lunvex::test::waitFor([&] { return leftOpen->presentation() == nullptr; }, 5);
    EXPECT_EQ(leftOpen->presentation(), nullptr);
    EXPECT_EQ(leftOpen->window(), nullptr);
    settle();
}

}  // namespace rb_router_present_test_detail
}  // namespace
