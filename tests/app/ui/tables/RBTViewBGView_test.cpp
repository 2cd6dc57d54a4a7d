// ctest-labels: unit
#include "app/ui/tables/RBTViewBGView.h"

#include <gtest/gtest.h>

#include "app/ui/tables/VMCollectionViewController.h"
#include "app/ui/tables/VMTableCommonViewController.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::RBTViewBGView;

TEST(RBTViewBGView, BottomModeShowsTheBottomColour) {
    const auto page = pf::graphics::Color::rgb(1, 1, 1), bottom = pf::graphics::Color::rgb(0.9, 0.9, 0.9);
    RBTViewBGView view(pf::makeRect(0, 0, 100, 100));
    view.setBkbackgroundColor(page);
    EXPECT_EQ(view.backgroundColor(), page);
    // The bottom colour shows only in bottom mode.
    view.setLybackgroundColor(bottom);
    EXPECT_EQ(view.backgroundColor(), page);
    view.setBottomModel(true);
    EXPECT_EQ(view.backgroundColor(), bottom);
    // A new page colour is kept for later, bottom mode still shows.
    view.setBkbackgroundColor(pf::graphics::Color::rgb(0, 0, 0));
    EXPECT_EQ(view.backgroundColor(), bottom);
    view.setBottomModel(false);
    EXPECT_EQ(view.backgroundColor(), pf::graphics::Color::rgb(0, 0, 0));
    // Bottom mode without a bottom colour is clear.
    view.setLybackgroundColor(std::nullopt);
    view.setBottomModel(true);
    EXPECT_FALSE(view.backgroundColor());
}

TEST(RBTViewBGView, ListScreensPutItBehindTheirRows) {
    pf::ui::test::startHeadless();
    const auto bottom = pf::graphics::Color::rgb(0.2, 0.3, 0.4);
    {
        auto screen = std::make_shared<ui::VMTableCommonViewController>();
        screen->loadViewIfNeeded();
        auto background = std::dynamic_pointer_cast<RBTViewBGView>(screen->tableView()->backgroundView());
        ASSERT_TRUE(background);
        EXPECT_TRUE(background->hasStyleClass("tbbgView"));
        background->setLybackgroundColor(bottom);
        screen->updateTableBackgroundColor(true);
        EXPECT_TRUE(background->bottomModel());
        EXPECT_EQ(background->backgroundColor(), bottom);
        screen->updateTableBackgroundColor(false);
        EXPECT_FALSE(background->bottomModel());
    }
    {
        auto screen = std::make_shared<ui::VMCollectionViewController>();
        screen->loadViewIfNeeded();
        auto background = std::dynamic_pointer_cast<RBTViewBGView>(screen->backgroundView());
        ASSERT_TRUE(background);
        screen->updateTableBackgroundColor(true);
        EXPECT_TRUE(background->bottomModel());
    }
    pf::ui::Application::shared().resetForTesting();
}

}  // namespace lunvex::test
