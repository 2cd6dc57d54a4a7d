// ctest-labels: unit
#include "ui/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class HeadlessResponders : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        root = std::make_shared<pf::ui::ViewController>();
        window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        for (auto* f : {&first, &second}) {
            *f = std::make_shared<pf::ui::TextField>(pf::makeRect(0, 0, 200, 30));
            root->view()->addSubview(*f);
            std::string name = f == &first ? "first" : "second";
            (*f)->addAction(pf::ui::kControlEventEditingDidBegin, [this, name](pf::ui::Control&) { log.push_back(name + "+"); });
            (*f)->addAction(pf::ui::kControlEventEditingDidEnd, [this, name](pf::ui::Control&) { log.push_back(name + "-"); });
        }
    }
    void TearDown() override { window->close(); }
    std::shared_ptr<pf::ui::ViewController> root;
    pf::ui::WindowPtr window;
    std::shared_ptr<pf::ui::TextField> first, second;
    std::vector<std::string> log;
};

TEST_F(HeadlessResponders, OneFirstResponderPerWindowHandsOverAndLeavesWithItsView) {
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(window->firstResponder(), first.get());
    EXPECT_TRUE(first->becomeFirstResponder());  // again: nothing new
    EXPECT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), second.get());
    // The focus moving in the peer (a click, Tab) takes the same path.
    first->peerFocusChanged(true);
    EXPECT_EQ(window->firstResponder(), first.get());
    first->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first+", "first-", "second+", "second-", "first+", "first-"}));
}

TEST_F(HeadlessResponders, PlainAndDisabledViewsRefuseTheFocus) {
    auto plain = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 10, 10));
    root->view()->addSubview(plain);
    EXPECT_FALSE(plain->becomeFirstResponder());
    second->setEnabled(false);
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_FALSE(second->becomeFirstResponder());
    EXPECT_EQ(window->firstResponder(), first.get());
    EXPECT_TRUE(first->resignFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first+", "first-"}));
}
