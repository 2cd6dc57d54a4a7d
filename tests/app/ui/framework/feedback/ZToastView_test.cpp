// ctest-labels: unit concurrency
#include "app/ui/framework/feedback/ZToastView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class ZToastLayoutTable : public ::testing::Test {};

TEST_F(ZToastLayoutTable, HeightsAndFramesFollowThePartsPresent) {
    struct Case {
        bool image, text, sub;
        double height;
        bool icon, title, label;
    };
    const Case cases[] = {
        {false, true, false, 88, false, false, true},  // text only, one line (h = 28)
        {false, false, true, 82, false, true, false},  // sub-text only
        {true, false, false, 84, true, false, false},  // image only
        {true, false, true, 84, true, true, false},
        {true, true, true, 120, true, true, true},
        {false, true, true, 122, false, true, true},
    };
    for (const auto& c : cases) {
        auto l = lunvex::ui::zToastLayout(c.image, c.text, c.sub, 300, 28);
        EXPECT_EQ(l.height, c.height) << c.image << c.text << c.sub;
        EXPECT_EQ(l.icon.has_value(), c.icon);
        EXPECT_EQ(l.title.has_value(), c.title);
        EXPECT_EQ(l.text.has_value(), c.label);
    }
    auto both = lunvex::ui::zToastLayout(false, true, true, 300, 40);
    EXPECT_EQ(both.title->origin.x, 12);
    EXPECT_EQ(both.text->origin.y, 46);
    EXPECT_EQ(both.text->size.height, 40);
}

class ZToastHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        window = pf::ui::Window::create();
        window->setRootViewController(std::make_shared<pf::ui::ViewController>());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        lunvex::ui::QXMessagePopup::mg().didShowText = nullptr;
        lunvex::ui::QXStatusHUD::shared().didShow = nullptr;
        lunvex::ui::QXStatusHUD::shared().dismiss();
        if (lunvex::ui::QXMessagePopup::mg().hasToast()) lunvex::ui::QXMessagePopup::mg().shareToastView()->dismiss(false);
        lunvex::ui::QXMessagePopup::mg().cleanToast();
        pf::ui::Application::shared().resetForTesting();
    }
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(ZToastHeadless, ASecondMessageKeepsOneToastAndRestartsItsCount) {
    lunvex::ui::QXMessagePopup::gText("first");
    auto toast = lunvex::ui::QXMessagePopup::mg().shareToastView();
    ASSERT_TRUE(toast->isShow());
    EXPECT_EQ(toast->frame().size.height, 88);
    EXPECT_EQ(toast->superview(), window->overlayView());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return toast->count() >= 2; }));
    lunvex::ui::QXMessagePopup::gTextSub({}, "only a title");
    EXPECT_EQ(lunvex::ui::QXMessagePopup::mg().shareToastView(), toast);
    EXPECT_EQ(toast->count(), 1);  // restarted; the first tick runs at once
    EXPECT_EQ(toast->frame().size.height, 82);
    EXPECT_TRUE(toast->toast_label()->isHidden());
    int toasts = 0;
    for (auto& v : window->overlayView()->subviews()) toasts += std::dynamic_pointer_cast<lunvex::ui::ZToastView>(v) != nullptr;
    EXPECT_EQ(toasts, 1);
    // The count runs out: the toast slides away.
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return !toast->isShow(); }, 8));
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ZToastHeadless, HudAndToastsFromAWorkerAppearInCallOrder) {
    std::vector<std::string> seen;
    lunvex::ui::QXStatusHUD::shared().didShow = [&](const lunvex::ui::QXStatusHUD::Message& m) { seen.push_back("hud " + m.text); };
    lunvex::ui::QXMessagePopup::mg().didShowText = [&](const std::string& t) { seen.push_back("toast " + t); };
    std::thread worker([] {
        for (int i = 0; i < 5; ++i) {
            lunvex::ui::hudInfo(std::to_string(i));
            lunvex::ui::QXMessagePopup::gText(std::to_string(i));
        }
        lunvex::ui::hudWait("last");
    });
    worker.join();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return seen.size() == 11; }));
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back("hud " + std::to_string(i));
        expected.push_back("toast " + std::to_string(i));
    }
    expected.push_back("hud last");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lunvex::ui::QXStatusHUD::shared().current().style, lunvex::ui::QXStatusHUDStyle::Wait);
    lunvex::ui::hudDismiss();
    EXPECT_FALSE(lunvex::ui::QXStatusHUD::shared().isShown());
}
