// ctest-labels: gui
#include "app/ui/sources/lists/RBComSourcesScreen.h"

#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>

#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/SourceScreens.h"
#include "app/ui/sources/lists/RBComSourcesController.h"
#include "tests/app/ui/sources/lists/FolderScreenTestSupport.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using lunvex::test::waitFor;

TEST(RBComSourcesScreenGui, TheFolderScreenShowsItsFeedsFollowsRemovalsAndClosesWhenItsFolderGoes) {
    auto app = Gtk::Application::create("app.lunvex.folderscreen", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    folder_screen_test::Folder f("com-screen");
    ASSERT_TRUE(f.folder);

    // The aggregate list's road: the class name with the folder as "source".
    registerSourceScreens();
    pf::Dictionary p;
    p.set("source", pf::Value(std::static_pointer_cast<pf::Object>(f.folder)));
    auto routed = shell::RBRouter::NewViewController("RBComSourcesController", p);
    ASSERT_TRUE(routed);
    EXPECT_EQ(routed->className(), "RBComSourcesController");
    EXPECT_EQ(routed->title(), "Reading");

    f.screen->setPeer({});
    auto screen = std::make_shared<RBComSourcesScreen>(f.screen);
    Gtk::Window window;
    window.set_default_size(480, 640);
    window.set_child(screen->widget());
    window.present();
    ASSERT_TRUE(waitFor([&] { return screen->shownTitles().size() == 4; }, 20));
    auto shown = screen->shownTitles();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));

    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = pf::ui::test::snapshotWidget(window.gobj(), ::testing::TempDir() + "folder-screen.png");
        return !pixels.isEmpty() && pixels.inkCount({{0, 0}, {double(pixels.width()), double(pixels.height())}}) > 500;
    }, 20));

    // A feed taken out of the folder from the search results leaves the main list's rows too.
    screen->showSearch("beta");
    ASSERT_TRUE(waitFor([&] { return screen->shownResultTitles() == std::vector<std::string>{"Beta"}; }, 20));
    std::optional<bool> outcome;
    f.screen->private_removeTableViewAndDeleteFromDB(false, 0, true, [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }, 20));
    EXPECT_TRUE(*outcome);
    EXPECT_TRUE(screen->shownResultTitles().empty());
    shown = screen->shownTitles();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Beta"), 0);

    // A member deleted on another screen leaves; then the folder itself goes.
    ASSERT_TRUE(f.fx.mg->deleteSourceItem(f.feeds[0]));
    ASSERT_TRUE(waitFor([&] { return screen->shownTitles().size() == 2; }, 20));
    EXPECT_FALSE(screen->closed());
    ASSERT_TRUE(f.fx.mg->deleteSourceItem(f.folder));
    ASSERT_TRUE(waitFor([&] { return screen->closed(); }, 20));

    window.unset_child();
}

}  // namespace lunvex::ui
