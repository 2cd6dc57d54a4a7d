// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/framework/feedback/QXAlertBuilder.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using lunvex::ui::QXAlertBuilder;

class QXAlertBuilderTest : public lunvex::test::HeadlessScreenTest {
protected:
    void TearDown() override {
        lunvex::Settings::set()->updateTheme(0);
        HeadlessScreenTest::TearDown();
    }
};

TEST_F(QXAlertBuilderTest, AChainDescribesTheAlertAndNilTitlesAddNothing) {
    std::vector<std::string> tapped;
    pf::ui::AlertController* seen = reinterpret_cast<pf::ui::AlertController*>(1);
    auto b = QXAlertBuilder::alert();
    b.titled("Delete the feed?")
        .descripted("Its articles go too.")
        .recommend("Delete", [&](pf::ui::AlertAction& a, pf::ui::AlertController* alert) {
            tapped.push_back(a.title());
            seen = alert;
        })
        .action(std::nullopt)
        .cancel(std::nullopt)
        .cancel("Cancel", [&](pf::ui::AlertAction& a) { tapped.push_back(a.title()); });
    auto alert = b.get();
    EXPECT_EQ(alert->title(), "Delete the feed?");
    EXPECT_EQ(alert->message(), "Its articles go too.");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->style(), pf::ui::AlertActionStyle::Destructive);
    EXPECT_EQ(alert->actions()[1]->style(), pf::ui::AlertActionStyle::Cancel);
    // Shown later, never inline.
    b.show(*screen);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return screen->presentedViewController() == alert; }));
    alert->press("Delete");
    EXPECT_EQ(tapped, (std::vector<std::string>{"Delete"}));
    EXPECT_EQ(seen, alert.get());
}

TEST_F(QXAlertBuilderTest, AReleasedAlertGivesTheHandlerNoAlert) {
    pf::ui::AlertActionPtr action;
    pf::ui::AlertController* seen = reinterpret_cast<pf::ui::AlertController*>(1);
    {
        auto b = QXAlertBuilder::actionSheet();
        b.action("Share", [&](pf::ui::AlertAction&, pf::ui::AlertController* a) { seen = a; });
        action = b.get()->actions().front();
    }
    action->run();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(QXAlertBuilderTest, InputsTakeTheSettingsUnlessConfiguredAndTheStyleFollowsTheTheme) {
    auto b = QXAlertBuilder::alert();
    b.input("Name").input("Secret", [](pf::ui::AlertController::TextField& f) { f.secure = true; });
    auto& fields = b.get()->textFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields[0].textColor.has_value());
    EXPECT_EQ(fields[0].keyboardAppearance, long(lunvex::Settings::set()->keyboardAppearance()));
    EXPECT_FALSE(fields[1].textColor.has_value());
    EXPECT_TRUE(fields[1].secure);

    auto day = std::static_pointer_cast<lunvex::ui::QXRAlertViewController>(b.get());
    day->view();
    EXPECT_EQ(day->overrideUserInterfaceStyle, pf::ui::UserInterfaceStyle::Light);
    lunvex::Settings::set()->updateTheme(lunvex::Settings::nightTheme());
    auto night = std::static_pointer_cast<lunvex::ui::QXRAlertViewController>(QXAlertBuilder::alert().get());
    night->view();
    EXPECT_EQ(night->overrideUserInterfaceStyle, pf::ui::UserInterfaceStyle::Dark);
}

TEST_F(QXAlertBuilderTest, TheWalkVisitsEverythingOrStopsAtTheFirst) {
    auto root = std::make_shared<pf::ui::View>();
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_shared<pf::ui::View>();
        child->addSubview(std::make_shared<pf::ui::View>());
        root->addSubview(child);
    }
    int visited = 0;
    lunvex::ui::QXRAlertViewController::enumrateSubviewsInView(*root, [&](pf::ui::View&) { ++visited; return true; }, {});
    EXPECT_EQ(visited, 6);
    visited = 0;
    lunvex::ui::QXRAlertViewController::enumrateSubviewsInView(
        *root, [&](pf::ui::View&) { ++visited; return true; }, [] { return true; });
    EXPECT_EQ(visited, 1);
}
