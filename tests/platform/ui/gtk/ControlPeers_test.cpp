// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class GtkControlPeers : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        window = pf::ui::Window::create(pf::makeRect(0, 0, 500, 300));
        root = std::make_shared<pf::ui::ViewController>();
        window->setRootViewController(root);
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    static GtkWidget* widgetOf(pf::ui::View& v) { return static_cast<GtkWidget*>(v.peer()->widget()); }

    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<pf::ui::ViewController> root;
};

TEST_F(GtkControlPeers, WidgetsMirrorTheModelAndReportUserInput) {
    auto field = std::make_shared<pf::ui::TextField>(pf::makeRect(10, 10, 200, 34));
    field->setText("first");
    auto toggle = std::make_shared<pf::ui::Switch>(pf::makeRect(10, 60, 60, 30));
    auto button = std::make_shared<pf::ui::Button>(pf::makeRect(10, 100, 120, 34));
    button->setTitle("Subscribe");
    for (auto v : std::initializer_list<pf::ui::ViewPtr>{field, toggle, button}) root->view()->addSubview(v);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));

    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(widgetOf(*field))), "first");
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(widgetOf(*button))), "Subscribe");
    // The model follows the widgets...
    int edits = 0, flips = 0, clicks = 0;
    field->addAction(pf::ui::kControlEventEditingChanged, [&](pf::ui::Control&) { ++edits; });
    toggle->addAction(pf::ui::kControlEventValueChanged, [&](pf::ui::Control&) { ++flips; });
    button->addAction(pf::ui::kControlEventTouchUpInside, [&](pf::ui::Control&) { ++clicks; });
    gtk_editable_set_text(GTK_EDITABLE(widgetOf(*field)), "typed");
    gtk_switch_set_active(GTK_SWITCH(widgetOf(*toggle)), TRUE);
    gtk_widget_activate(widgetOf(*button));
    EXPECT_EQ(field->text(), "typed");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_GE(edits, 1);  // a replacement is a deletion and an insertion
    EXPECT_EQ(flips, 1);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return clicks == 1; }));  // a keyboard activation clicks after a flash
    int editsByUser = edits;
    // ...and the widgets follow the model without echoing actions back.
    field->setText("set by code");
    toggle->setOn(false);
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(widgetOf(*field))), "set by code");
    EXPECT_FALSE(gtk_switch_get_active(GTK_SWITCH(widgetOf(*toggle))));
    EXPECT_EQ(edits, editsByUser);
    EXPECT_EQ(flips, 1);

    // Frames place the widgets.
    graphene_rect_t r;
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        return gtk_widget_compute_bounds(widgetOf(*button), widgetOf(*root->view()), &r) && r.origin.y > 99;
    }));
    EXPECT_NEAR(r.origin.x, 10, 1);
    EXPECT_NEAR(r.size.width, 120, 1);
    button->setHidden(true);
    EXPECT_FALSE(gtk_widget_get_visible(widgetOf(*button)));
    button->removeFromSuperview();
    EXPECT_EQ(button->peer(), nullptr);
}

TEST_F(GtkControlPeers, FirstResponderAndGtkFocusFollowEachOther) {
    auto first = std::make_shared<pf::ui::TextField>(pf::makeRect(10, 10, 200, 34));
    auto second = std::make_shared<pf::ui::TextField>(pf::makeRect(10, 60, 200, 34));
    root->view()->addSubview(first);
    root->view()->addSubview(second);
    // Made first responder before it has a peer: the widget gets the focus when shown.
    EXPECT_TRUE(second->becomeFirstResponder());
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto holds = [](GtkWidget* w) {
        GtkWidget* focus = gtk_root_get_focus(gtk_widget_get_root(w));
        return focus && (focus == w || gtk_widget_is_ancestor(focus, w));
    };
    EXPECT_TRUE(holds(widgetOf(*second)));

    // Model to GTK.
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(holds(widgetOf(*first)));
    EXPECT_FALSE(second->isFirstResponder());

    // GTK to model: a real Tab press moves the focus to the next field.
    ASSERT_TRUE(pf::ui::test::pressKeys(*window, "Tab"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return second->isFirstResponder(); }));
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), second.get());
    EXPECT_TRUE(holds(widgetOf(*second)));

    // Resigning takes the GTK focus away too.
    EXPECT_TRUE(second->resignFirstResponder());
    EXPECT_FALSE(holds(widgetOf(*second)));
    EXPECT_EQ(window->firstResponder(), nullptr);
}
