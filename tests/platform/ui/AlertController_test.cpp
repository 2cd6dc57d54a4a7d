// ctest-labels: gui
#include "ui/AlertController.h"

#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestSupport.h"
#include "foundation/dispatch/RunLoop.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class AlertPresentation : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
        root = std::make_shared<pf::ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }

    std::shared_ptr<pf::ui::AlertController> fourActions(pf::ui::AlertStyle style) {
        auto alert = pf::ui::AlertController::create("Delete feed?", "Its articles go too.", style);
        using S = pf::ui::AlertActionStyle;
        for (auto [title, s] : {std::pair{"Cancel", S::Cancel}, std::pair{"Delete", S::Destructive},
                                std::pair{"Archive", S::Default}, std::pair{"Later", S::Default}}) {
            alert->addAction(std::make_shared<pf::ui::AlertAction>(
                title, s, [this](pf::ui::AlertAction& a) { handled.push_back(a.title()); }));
        }
        return alert;
    }

    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<pf::ui::ViewController> root;
    std::vector<std::string> handled;
};

TEST_F(AlertPresentation, MessageDialogReturnsThePressedResponse) {
    auto alert = fourActions(pf::ui::AlertStyle::Alert);
    bool shown = false;
    root->present(alert, true, [&] { shown = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return shown; }));
    ASSERT_TRUE(alert->presentationWindow());
    auto* native = static_cast<GtkWidget*>(alert->presentationWindow()->nativeWindow());
    ASSERT_TRUE(native && ADW_IS_MESSAGE_DIALOG(native));
    auto* dialog = ADW_MESSAGE_DIALOG(native);
    EXPECT_STREQ(adw_message_dialog_get_close_response(dialog), "r0");
    EXPECT_EQ(adw_message_dialog_get_response_appearance(dialog, "r1"), ADW_RESPONSE_DESTRUCTIVE);
    EXPECT_STREQ(adw_message_dialog_get_response_label(dialog, "r3"), "Later");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return gtk_widget_get_mapped(native); }));

    adw_message_dialog_response(dialog, "r2");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !handled.empty(); }));
    EXPECT_EQ(handled, std::vector<std::string>{"Archive"});
    EXPECT_EQ(alert->pressedTitle(), "Archive");
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(alert->appearanceState(), pf::ui::AppearanceState::Disappeared);
}

TEST_F(AlertPresentation, SheetWithoutAnchorPointsAtTheCentreWithoutArrow) {
    auto sheet = fourActions(pf::ui::AlertStyle::ActionSheet);
    root->present(sheet, false);
    ASSERT_TRUE(sheet->presentationWindow());
    auto* popover = static_cast<GtkWidget*>(sheet->presentationWindow()->nativeWindow());
    ASSERT_TRUE(popover && GTK_IS_POPOVER(popover));
    GdkRectangle rect{};
    ASSERT_TRUE(gtk_popover_get_pointing_to(GTK_POPOVER(popover), &rect));
    GtkWidget* parent = gtk_widget_get_parent(popover);
    int w = gtk_widget_get_width(parent), h = gtk_widget_get_height(parent);
    EXPECT_EQ(rect.width, 10);
    EXPECT_EQ(rect.height, 10);
    EXPECT_NEAR(rect.x + 5, w / 2, 1);
    EXPECT_NEAR(rect.y + 5, h / 2, 1);
    EXPECT_FALSE(gtk_popover_get_has_arrow(GTK_POPOVER(popover)));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !pf::ui::test::snapshotWidget(popover).isEmpty(); }));

    sheet->press("Delete");
    EXPECT_EQ(handled, std::vector<std::string>{"Delete"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AlertPresentation, AnchoredSheetPointsAtItsSourceInWindowCoordinates) {
    auto source = std::make_shared<pf::ui::View>(pf::makeRect(50, 60, 30, 20));
    root->view()->addSubview(source);
    auto sheet = fourActions(pf::ui::AlertStyle::ActionSheet);
    sheet->popoverPresentationController().sourceView = source;
    EXPECT_EQ(sheet->anchorRect({800, 600}), pf::makeRect(50, 60, 30, 20));
    EXPECT_TRUE(sheet->showsArrow());
}

TEST_F(AlertPresentation, AClickOutsideASheetClosesItThroughItsCancelAction) {
    auto sheet = fourActions(pf::ui::AlertStyle::ActionSheet);
    root->present(sheet, false);
    auto* popover = static_cast<GtkWidget*>(sheet->presentationWindow()->nativeWindow());
    ASSERT_TRUE(popover && GTK_IS_POPOVER(popover));
    EXPECT_TRUE(gtk_popover_get_autohide(GTK_POPOVER(popover)));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return gtk_widget_get_mapped(popover); }));
    // A real click near the window's corner, far from the centred popover.
    ASSERT_TRUE(pf::ui::test::clickPointer(*window, {20, 20}));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return root->presentedViewController() == nullptr; }));
    EXPECT_EQ(handled, std::vector<std::string>{"Cancel"});
    EXPECT_EQ(sheet->pressedTitle(), "Cancel");

    // Without a cancel action the sheet just goes; pressing an action closes it once.
    auto plain = pf::ui::AlertController::create("Share", "", pf::ui::AlertStyle::ActionSheet);
    plain->addAction(std::make_shared<pf::ui::AlertAction>("Copy link", pf::ui::AlertActionStyle::Default,
                                                           [this](pf::ui::AlertAction& a) { handled.push_back(a.title()); }));
    root->present(plain, false);
    popover = static_cast<GtkWidget*>(plain->presentationWindow()->nativeWindow());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return gtk_widget_get_mapped(popover); }));
    ASSERT_TRUE(pf::ui::test::clickPointer(*window, {20, 20}));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return root->presentedViewController() == nullptr; }));
    EXPECT_EQ(handled, std::vector<std::string>{"Cancel"});
    root->present(sheet, false);
    sheet->press("Later");
    pf::RunLoop::drainPending();
    EXPECT_EQ(handled, (std::vector<std::string>{"Cancel", "Later"}));
}
