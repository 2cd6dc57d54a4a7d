// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <set>

#include "../StationTestDefaults.h"
#include "../WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/root/RBMeViewController.h"
#include "app/shell/root/RSMySectionData.h"
#include "app/shell/router/RBRouter.h"
#include "../ProgramTestSupport.h"

namespace {
namespace rb_router_test_detail {

using namespace lunvex::shell;
using lunvex::shell_test::distinctColours;

// The first list row under a widget.
GtkWidget* firstListRow(GtkWidget* widget) {
    if (GTK_IS_LIST_BOX_ROW(widget)) return widget;
    for (GtkWidget* c = gtk_widget_get_first_child(widget); c; c = gtk_widget_get_next_sibling(c))
        if (GtkWidget* found = firstListRow(c)) return found;
    return nullptr;
}

class MeScreen : public RBScreen {
public:
    std::string className() const override { return "RBSettingViewController"; }
    std::string title() const override { return "Real settings"; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override { return std::make_unique<Gtk::Label>("settings"); }
};

TEST(RBRouterRoutes, EveryMeRowReachesItsScreen) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.router", true});
    struct Reached {
        std::int64_t flag;
        std::string masterTop, detailTop, title;
        std::size_t detailCount;
    };
    std::vector<Reached> reached;
    std::size_t colours = 0;
    std::string activatedTop, swappedTitle;
    int noTestAnswer = -1;
    std::size_t afterReplace = 0, oneScreenReplace = 0;
    bool finished = false;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            lunvex::test::waitFor([&] { return delegate.dataReady(); }, 10);
            lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
            auto* root = RBRouter::RootVC();
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(RBRouter::RootNav(), &root->masterNavVC());
            EXPECT_EQ(RBRouter::RootDetailNav(), &root->detailNavVC());
            root->selectTab("me");
            auto& me = root->meViewController();
            for (const auto& section : me.dataSource())
                for (const auto& row : section.rows) {
                    // Something already in the detail column: the row clears it first.
                    RBRouter::RouterRootNavPushDetailViewController(RBRouter::NewViewController("Other"));
                    me.selectFlagType(row.flagType, row.title);
                    lunvex::test::waitFor([] { return false; }, 0.05);
                    auto* m = RBRouter::RootNav();
                    auto* d = RBRouter::RootDetailNav();
                    auto* top = d->topViewController() && d->topClassName() != "Other" ? d->topViewController()
                                                                                      : m->topViewController();
                    reached.push_back({row.flagType, m->topClassName(), d->topClassName(), top ? top->title() : "",
                                       d->stackCount()});
                    // A loaded machine may take a while to draw the settings screen.
                    if (row.flagType == 99)
                        lunvex::test::waitFor([&] {
                            colours = distinctColours(*delegate.window(), ::testing::TempDir() + "router-settings.png");
                            return colours > 8;
                        }, 10);
                    m->popToRootViewController(false);
                    d->popToRootViewController(false);
                }
            // A real row activation.
            if (GtkWidget* row = firstListRow(GTK_WIDGET(me.widget().gobj()))) gtk_widget_activate(row);
            lunvex::test::waitFor([] { return false; }, 0.05);
            activatedTop = RBRouter::RootDetailNav()->topClassName();
            RBRouter::RootDetailNav()->popToRootViewController(false);

            // The push rule and the pop search.
            auto* m = RBRouter::RootNav();
            RBRouter::RootNavPushViewController(RBRouter::NewViewController("A"), false, true, false);
            oneScreenReplace = m->stackCount();
            RBRouter::RootNavPushViewController(RBRouter::NewViewController("A"), false, true, false);
            afterReplace = m->stackCount();
            noTestAnswer = RBRouter::RouterNav(m, "A", {}, false);
            RBRouter::RouterToHome();
            // A later screen swaps in its class.
            RBRouter::registerScreen("RBSettingViewController", [](const pf::Dictionary&) { return std::make_shared<MeScreen>(); });
            RBRouter::RouterRBSetVc(true);
            swappedTitle = RBRouter::RootDetailNav()->topViewController()->title();
            RBRouter::registerScreen("RBSettingViewController", nullptr);
            finished = true;
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    ASSERT_TRUE(finished);
    std::map<std::int64_t, std::pair<std::string, bool>> expected = {
        {0, {"RBFlagTableViewController", false}},  {1, {"RBFlagTableViewController", false}},
        {2, {"RBFlagTableViewController", false}},  {3, {"RBSourceOptionViewController", false}},
        {9, {"QXWDownloadController", true}},       {10, {"MyFilesFilesViewController", true}},
        {20, {"RBCustomWebBrowser", true}},         {99, {"RBSettingViewController", true}},
    };
    ASSERT_EQ(reached.size(), expected.size());
    for (const auto& r : reached) {
        const auto& [className, inDetail] = expected.at(r.flag);
        EXPECT_EQ(inDetail ? r.detailTop : r.masterTop, className) << r.flag;
        EXPECT_FALSE(r.title.empty()) << r.flag;
        // Detail screens replaced what the detail column showed.
        if (inDetail) {
            EXPECT_EQ(r.detailCount, 2u) << r.flag;
        }
    }
    EXPECT_EQ(reached[4].title, "Recently Deleted");
    EXPECT_GT(colours, 8u);
    EXPECT_EQ(activatedTop, "RBSettingViewController");
    EXPECT_EQ(oneScreenReplace, 2u) << "the root is never replaced";
    EXPECT_EQ(afterReplace, 2u);
    EXPECT_EQ(noTestAnswer, 0);
    EXPECT_EQ(swappedTitle, "Real settings");
}

}  // namespace rb_router_test_detail
}  // namespace
