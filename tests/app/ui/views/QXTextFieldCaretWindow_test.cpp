// ctest-labels: gui
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/views/QXTextField.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

TEST(QXTextFieldCaretWindow, TheEntryFollowsTheCaretAndReportsTheUsersSelection) {
    pf::ui::test::startGtk();
    {
        auto vc = std::make_shared<pf::ui::ViewController>();
        auto window = pf::ui::Window::create(pf::makeRect(0, 0, 300, 100));
        window->setRootViewController(vc);
        auto field = std::make_shared<ui::QXTextField>(pf::makeRect(10, 10, 280, 34));
        field->setText("a\xF0\x9F\x98\x80" "bcd");
        vc->view()->addSubview(field);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        auto* entry = field->peer() ? static_cast<GtkWidget*>(field->peer()->widget()) : nullptr;
        ASSERT_TRUE(entry);
        // UTF-16 offset 3 is after the emoji: the entry's character 2.
        field->makeOffsetFromBeginning(3);
        int a = -1, b = -1;
        gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &a, &b);
        EXPECT_EQ(gtk_editable_get_position(GTK_EDITABLE(entry)), 2);
        // The user selects characters 1..3 (the emoji and "b"): UTF-16 1..4.
        gtk_editable_select_region(GTK_EDITABLE(entry), 1, 3);
        EXPECT_EQ(field->selectedTextRange(), (pf::ui::TextRange{1, 3}));
        EXPECT_EQ(field->curOffset(), 1);
        field->makeOffset(1);
        EXPECT_EQ(gtk_editable_get_position(GTK_EDITABLE(entry)), 4);
    }
    pf::ui::Application::shared().resetForTesting();
}

}  // namespace lunvex::test
