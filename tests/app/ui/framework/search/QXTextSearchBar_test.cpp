// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/search/QXTextSearchBar.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using lunvex::ui::QXFieldViewMode;
using lunvex::ui::QXTextSearchBar;

class QXTextSearchBarTest : public lunvex::test::HeadlessTest {};

TEST_F(QXTextSearchBarTest, TheCountShowsWhileNotEditingAndWidensForLongText) {
    auto bar = QXTextSearchBar::create(pf::makeRect(0, 0, 240, 32));
    auto screen = std::make_shared<pf::ui::ViewController>();
    auto window = pf::ui::Window::create();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    screen->view()->addSubview(bar);
    EXPECT_EQ(bar->clearButtonMode, QXFieldViewMode::Always);  // no text yet
    bar->updateRightViewText("3/12");
    EXPECT_EQ(bar->rr->frame().size.width, 30);
    EXPECT_EQ(bar->rightViewMode, QXFieldViewMode::Always);
    EXPECT_EQ(bar->clearButtonMode, QXFieldViewMode::Never);
    bar->updateRightViewText("1234/56789");
    EXPECT_EQ(bar->rr->frame().size.width, 40);
    EXPECT_TRUE(bar->hideKeyBoard());  // not editing: nothing to do
    bar->showKeyBoard();
    ASSERT_TRUE(bar->isShowKeyBoard());
    bar->updateRightPlaceholder();
    EXPECT_EQ(bar->rightViewMode, QXFieldViewMode::Never);
    EXPECT_EQ(bar->clearButtonMode, QXFieldViewMode::Always);
    EXPECT_TRUE(bar->hideKeyBoard());
    bar->updateRightPlaceholder();
    EXPECT_EQ(bar->rightViewMode, QXFieldViewMode::Always);
}

TEST_F(QXTextSearchBarTest, SetUpRunsOnceAndTheRectanglesKeepTheirInsets) {
    auto bar = QXTextSearchBar::create(pf::makeRect(0, 0, 240, 32));
    auto icon = bar->ll;
    bar->awakeFromNib();
    bar->initCommon();
    EXPECT_EQ(bar->ll, icon);
    EXPECT_EQ(bar->subviews().size(), 2u);
    EXPECT_FALSE(icon->image().isNull());
    EXPECT_EQ(bar->layer().cornerRadius, 8);
    auto b = pf::makeRect(0, 0, 240, 32);
    EXPECT_EQ(QXTextSearchBar::leftViewRect(b, {18, 18}).origin.x, 6);
    EXPECT_EQ(QXTextSearchBar::rightViewRect(b, {30, 30}).origin.x, 240 - 30 - 6);
    EXPECT_EQ(QXTextSearchBar::textRect(pf::makeRect(24, 0, 180, 32)), pf::makeRect(30, 0, 164, 32));
    EXPECT_EQ(QXTextSearchBar::editingRect(pf::makeRect(24, 0, 180, 32)), pf::makeRect(30, 0, 168, 32));
}
