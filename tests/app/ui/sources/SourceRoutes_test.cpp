// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include "../../shell/ProgramTestSupport.h"
#include "../../shell/StationTestDefaults.h"
#include "../../shell/WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBPresentation.h"
#include "app/shell/router/RBRouter.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/SourceScreens.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "app/ui/sources/lists/RBComSourcesScreen.h"

namespace lunvex::ui {

namespace {
namespace source_routes_test_detail {

using namespace lunvex::shell;

std::string presentedClass() {
    auto* presented = dynamic_cast<RBPresented*>(RBRouter::CanPresentVc());
    return presented ? presented->screen().className() : std::string();
}

TEST(SourceRoutes, AFolderScreenOnTheNavigationLeavesWhenItsFolderIsDeletedAndTheHomeAddMenuPresentsThePicker) {
    test::useLoopbackStation();
    registerSourceScreens();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.srcc.routes", true});

    bool finished = false, pushed = false, popped = false, stayedUnder = false;
    std::string folderTop, pickerClass, afterDismiss;
    std::size_t folderColours = 0;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            test::waitFor([&] { return delegate.dataReady(); }, 20);
            test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 20);
            auto mg = RBSourceManager::mg();
            test::waitFor([&] { return mg->initState() == 2 && mg->news()->dbReadyFinished(); }, 20);

            // A folder of the shared manager, opened as the aggregate list opens it.
            RBSourceAggregateItemPtr folder;
            bool made = false;
            mg->createSourceAggregateName("Routed Folder", {}, [&](const RBSourceAggregateItemPtr& a, bool, bool) {
                folder = a;
                made = true;
            });
            test::waitFor([&] { return made; }, 20);
            if (folder) {
                pf::Dictionary p;
                p.set("source", pf::Value(std::static_pointer_cast<pf::Object>(folder)));
                auto screen = RBRouter::NewViewController("RBComSourcesController", p);
                pushed = screen && RBRouter::RootNavPushViewController(screen, false, false, false);
                auto* nav = RBRouter::RootNav();
                folderTop = nav ? nav->topClassName() : std::string();
                test::waitFor([] { return false; }, 0.4);
                folderColours = shell_test::distinctColours(*delegate.window(), ::testing::TempDir() + "folder.png");
                // Another screen over it: deleted elsewhere meanwhile, it waits until it shows again.
                if (nav) nav->pushViewController(std::make_shared<RBPlaceholderScreen>("Other", "Other"), false);
                mg->deleteSourceItem(folder);
                test::waitFor([] { return false; }, 0.4);
                auto holds = [&] {
                    auto* n = RBRouter::RootNav();
                    if (!n) return false;
                    for (const auto& s : n->viewControllers())
                        if (s == screen) return true;
                    return false;
                };
                stayedUnder = holds() && nav && nav->topClassName() == "Other";
                if (nav) nav->popViewController(false);
                popped = test::waitFor([&] { return !holds(); }, 20);
                screen.reset();
            }

            // The home add menu's "创建兴趣夹": the folder-creating picker, presented.
            auto home = RBMainViewController::make();
            home->chooseAddMenu("folder");
            test::waitFor([] { return !presentedClass().empty(); }, 20);
            pickerClass = presentedClass();
            if (auto* presented = dynamic_cast<RBPresented*>(RBRouter::CanPresentVc()))
                RBRouter::_DismissVC(presented, false, {});
            test::waitFor([] { return presentedClass().empty(); }, 20);
            afterDismiss = presentedClass();
            finished = true;
            shell_test::closeAndQuit(delegate);
        });
    });
    shell_test::runProgram(delegate);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(pushed);
    EXPECT_EQ(folderTop, "RBComSourcesController");
    EXPECT_GT(folderColours, 4u) << "the folder screen drew";
    EXPECT_TRUE(stayedUnder) << "a hidden folder screen is not closed under the screen above it";
    EXPECT_TRUE(popped);
    EXPECT_EQ(pickerClass, "RBSourceItemPickerController");
    EXPECT_TRUE(afterDismiss.empty());
}

}  // namespace source_routes_test_detail
}  // namespace

}  // namespace lunvex::ui
