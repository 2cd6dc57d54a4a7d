// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "foundation/dispatch/RunLoop.h"
#include "ui/Application.h"
#include "ui/ContextMenuInteraction.h"
#include "ui/MenuBuilder.h"
#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"
#include "ui/Toast.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace gtk_application_test_detail {

class TraitCounter : public pf::ui::ViewController {
public:
    explicit TraitCounter(int& total) : total_(total) {}
    void traitCollectionDidChange(const pf::ui::TraitCollection* previous) override {
        ++calls;
        ++total_;
        sawLightBefore = previous && previous->userInterfaceStyle == pf::ui::UserInterfaceStyle::Light;
    }
    int calls = 0;
    bool sawLightBefore = false;

private:
    int& total_;
};

GtkWidget* findLabel(GtkWidget* root, const std::string& text) {
    if (GTK_IS_LABEL(root) && text == gtk_label_get_text(GTK_LABEL(root)) && gtk_widget_get_mapped(root)) return root;
    for (GtkWidget* c = gtk_widget_get_first_child(root); c; c = gtk_widget_get_next_sibling(c)) {
        if (GtkWidget* found = findLabel(c, text)) return found;
    }
    return nullptr;
}

}  // namespace gtk_application_test_detail
}  // namespace

class GtkApplicationBackend : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
        root = std::make_shared<pf::ui::ViewController>();
        window->setRootViewController(root);
        auto& app = pf::ui::Application::shared();
        app.addKeyCommand(pf::ui::KeyCommand("r", pf::ui::kKeyCommand, "reload", "Reload"), [this] {
            ++reloads;
            pf::ui::Toast::show(*window, "Reloaded all feeds");
        });
        auto file = std::make_shared<pf::ui::Menu>(
            "File", std::vector<pf::ui::MenuElement>{std::make_shared<pf::ui::MenuAction>("Reload", nullptr, "reload")});
        app.setMenuBar(std::make_shared<pf::ui::Menu>("", std::vector<pf::ui::MenuElement>{file}));
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        native = static_cast<GtkWidget*>(pf::ui::test::nativeWidget(*window));
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }

    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<pf::ui::ViewController> root;
    GtkWidget* native = nullptr;
    int reloads = 0;
};

TEST_F(GtkApplicationBackend, ControlRRunsTheBoundActionOnceAndItsToastShows) {
    auto before = pf::ui::test::snapshot(*window);
    ASSERT_FALSE(before.isEmpty());
    // The toast slides in at the bottom centre.
    pf::Rect toastArea = pf::makeRect(before.width() / 2 - 60, before.height() - 70, 120, 60);
    double lightBefore = before.meanLuminance(toastArea);

    ASSERT_TRUE(pf::ui::test::pressKeys(*window, "<Primary>r"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reloads > 0; }));
    pf::ui::test::Pixels after;
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        after = pf::ui::test::snapshot(*window);
        return !after.isEmpty() && after.meanLuminance(toastArea) < lightBefore - 0.15;
    }));
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(window->overlay().toasts().size(), 1u);
    EXPECT_EQ(window->overlay().toasts()[0].title, "Reloaded all feeds");

    gchar** accels = gtk_application_get_accels_for_action(
        GTK_APPLICATION(g_application_get_default()), "app.reload");
    ASSERT_TRUE(accels && accels[0]);
    EXPECT_STREQ(accels[0], "<Control>r");
    g_strfreev(accels);
}

TEST_F(GtkApplicationBackend, MenuItemOfTheActionShowsItsAccelerator) {
    pf::ui::ContextMenuInteraction menu(root->view(), [](pf::Point) {
        return std::make_shared<pf::ui::Menu>(
            "", std::vector<pf::ui::MenuElement>{std::make_shared<pf::ui::MenuAction>("Reload", nullptr, "reload")});
    });
    ASSERT_TRUE(menu.present({100, 100}));
    auto* popover = static_cast<GtkWidget*>(menu.nativePopover());
    ASSERT_TRUE(popover);
    char* label = gtk_accelerator_get_label(GDK_KEY_r, GDK_CONTROL_MASK);
    std::string accel = label;
    g_free(label);
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        return gtk_widget_get_mapped(popover) &&
               gtk_application_test_detail::findLabel(popover, "Reload") &&
               gtk_application_test_detail::findLabel(popover, accel);
    }));
    // The popover is a surface of its own: it snapshots on its own.
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !pf::ui::test::snapshotWidget(popover).isEmpty(); }));
    menu.dismiss();
}

TEST_F(GtkApplicationBackend, DarkModeTellsEachShownControllerOnceAndDarkensTheWindow) {
    namespace d = gtk_application_test_detail;
    int total = 0;
    auto primary = std::make_shared<d::TraitCounter>(total);
    auto top = std::make_shared<d::TraitCounter>(total);
    auto hidden = std::make_shared<d::TraitCounter>(total);
    auto nav = std::make_shared<pf::ui::NavigationController>(hidden);
    nav->push(top, false);
    auto split = std::make_shared<pf::ui::SplitViewController>();
    split->setViewControllers({primary, nav});
    window->setRootViewController(split);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto light = pf::ui::test::snapshot(*window);
    ASSERT_FALSE(light.isEmpty());

    pf::ui::Application::shared().setUserInterfaceStyle(pf::ui::UserInterfaceStyle::Dark);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    pf::ui::test::Pixels dark;
    EXPECT_TRUE(lunvex::test::waitFor([&] {
        dark = pf::ui::test::snapshot(*window);
        return !dark.isEmpty() && dark.meanLuminance() < light.meanLuminance() - 0.3;
    }));
    EXPECT_EQ(primary->calls, 1);
    EXPECT_EQ(top->calls, 1);
    EXPECT_TRUE(top->sawLightBefore);
    EXPECT_EQ(hidden->calls, 0);
    EXPECT_EQ(total, 2);
    EXPECT_GT(light.meanLuminance(), 0.8);
    EXPECT_LT(dark.meanLuminance(), 0.35);
}

TEST_F(GtkApplicationBackend, BuiltMenuBarCommandsRunFromRealKeysAndShowTheirKeys) {
    auto& app = pf::ui::Application::shared();
    std::vector<std::string> handled;
    app.buildMenuBar([&](pf::ui::MenuBuilder& builder) {
        builder.removeMenu(pf::ui::kMenuEdit);
        auto handler = [&](pf::ui::MenuAction& a) { handled.push_back(a.propertyList.asString()); };
        auto current = pf::ui::MenuAction::command("Current", "U", pf::ui::kKeyCommand, "menu_refreshAction", handler);
        auto top = pf::ui::MenuAction::command("Top", "\u2191", pf::ui::kKeyCommand, "menu_list_goto_top_action", handler);
        builder.insertSiblingMenuAfter(pf::ui::Menu::make("List", "app.lunvex.menus.list", 0, {current, top}), pf::ui::kMenuFile);
    });
    auto list = pf::ui::MenuBuilder(app.menuBar()).menu("app.lunvex.menus.list");
    ASSERT_TRUE(list);
    auto current = std::get<std::shared_ptr<pf::ui::MenuAction>>(list->children[0]);
    auto top = std::get<std::shared_ptr<pf::ui::MenuAction>>(list->children[1]);

    // The menubar model: File, List, ... with the item's accelerator attribute; no Edit.
    GMenuModel* bar = gtk_application_get_menubar(GTK_APPLICATION(g_application_get_default()));
    ASSERT_TRUE(bar);
    std::vector<std::string> titles;
    GMenuModel* listModel = nullptr;
    for (int i = 0; i < g_menu_model_get_n_items(bar); ++i) {
        char* label = nullptr;
        g_menu_model_get_item_attribute(bar, i, "label", "s", &label);
        titles.push_back(label ? label : "");
        if (titles.back() == "List") listModel = g_menu_model_get_item_link(bar, i, "submenu");
        g_free(label);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Lunvex", "File", "List", "Format", "View", "Window", "Help"}));
    ASSERT_TRUE(listModel);
    char* accel = nullptr;
    ASSERT_TRUE(g_menu_model_get_item_attribute(listModel, 0, "accel", "s", &accel));
    EXPECT_STREQ(accel, "<Primary>u");
    g_free(accel);
    g_object_unref(listModel);
    gchar** accels = gtk_application_get_accels_for_action(GTK_APPLICATION(g_application_get_default()),
                                                           ("app." + top->identifier).c_str());
    ASSERT_TRUE(accels && accels[0]);
    EXPECT_STREQ(accels[0], "<Control>uparrow");  // the character's key name
    g_strfreev(accels);

    ASSERT_TRUE(pf::ui::test::pressKeys(*window, "<Primary>u"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !handled.empty(); }));
    EXPECT_EQ(handled, std::vector<std::string>{"menu_refreshAction"});
}
