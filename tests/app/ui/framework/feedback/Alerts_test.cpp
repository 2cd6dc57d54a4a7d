// ctest-labels: unit
#include "app/ui/framework/feedback/Alerts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class AlertsHeadless : public lunvex::test::HeadlessScreenTest {};

TEST_F(AlertsHeadless, IndexesKeepTheirMeaningWithoutADestructiveButton) {
    std::vector<long> indexes;
    for (std::size_t press = 0; press < 3; ++press) {
        auto alert = lunvex::ui::ACAlertTitle(*screen, "t", "m", "Cancel", std::nullopt, {"a", "b"},
                                              [&](pf::ui::AlertAction&, long i) { indexes.push_back(i); });
        ASSERT_EQ(alert->actions().size(), 3u);
        alert->press(press);
        pf::ui::test::finishTransitions();
    }
    EXPECT_EQ(indexes, (std::vector<long>{0, 2, 3}));
}

TEST_F(AlertsHeadless, ConfirmReportsTheDestructiveTapAsYes) {
    std::vector<bool> answers;
    for (std::size_t index : {1u, 0u}) {
        auto alert = lunvex::ui::ACMessageConfirm(*screen, "sure?", [&](const std::string& m, bool yes) {
            EXPECT_EQ(m, "sure?");
            answers.push_back(yes);
        });
        alert->press(index);  // destructive, then cancel
        pf::ui::test::finishTransitions();
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(AlertsHeadless, TextAndNumberPromptsTrimAndExtract) {
    std::vector<std::pair<std::optional<std::string>, bool>> got;
    auto record = [&](std::optional<std::string> t, bool c) { got.emplace_back(std::move(t), c); };
    auto text = lunvex::ui::ACAlertInputTitle(*screen, std::nullopt, std::nullopt, std::nullopt, record);
    text->textFields().back().text = "  abc \n";
    text->press(1);
    pf::ui::test::finishTransitions();
    lunvex::ui::ACAlertInputTitle(*screen, "t", std::nullopt, std::nullopt, record)->press(0);
    pf::ui::test::finishTransitions();
    auto number = lunvex::ui::ACAlertInputNumber(*screen, std::nullopt, record);
    number->textFields().back().text = "ab1.5cd";
    number->press(1);
    pf::ui::test::finishTransitions();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (std::pair<std::optional<std::string>, bool>{"abc", false}));
    EXPECT_EQ(got[1], (std::pair<std::optional<std::string>, bool>{std::nullopt, true}));
    EXPECT_EQ(got[2], (std::pair<std::optional<std::string>, bool>{"1.5", false}));
    EXPECT_EQ(lunvex::ui::qx_numberInText("abc"), std::nullopt);
    EXPECT_EQ(lunvex::ui::qx_numberInText("1|2"), "1");
}

TEST_F(AlertsHeadless, TimeSpansMultiplyAndRefuseZeroAndOverflow) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    const Case cases[] = {
        {"d2", 172800}, {"m1", 2592000}, {"h1", 3600}, {"y1", 31104000}, {"90", 90}, {"2d", 2}, {"D2", 2},
        {"d0", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
        {"y9223372036854775807", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(lunvex::ui::qx_agoTimerSeconds(c.text), c.seconds) << c.text;

    std::vector<double> calls;
    for (const char* entry : {"d2", "d0"}) {
        auto alert = lunvex::ui::ACAlertInputAgoTimer(*screen, [&](double s) { calls.push_back(s); });
        alert->textFields().back().text = entry;
        alert->press(1);
        pf::ui::test::finishTransitions();
    }
    EXPECT_EQ(calls, (std::vector<double>{172800}));
}

TEST_F(AlertsHeadless, SheetsNumberCancelDestructiveAndOthersAndPointAtTheirAnchor) {
    auto anchor = std::make_shared<pf::ui::View>();
    anchor->setFrame({{10, 20}, {80, 30}});
    std::vector<long> indexes;
    for (std::size_t press = 0; press < 3; ++press) {
        auto sheet = lunvex::ui::ACSheetSOPV(*screen, std::nullopt, "Delete", {"Copy"}, anchor,
                                             [&](pf::ui::AlertAction&, long i) { indexes.push_back(i); });
        ASSERT_EQ(sheet->actions().size(), 3u);
        EXPECT_EQ(sheet->preferredStyle(), pf::ui::AlertStyle::ActionSheet);
        EXPECT_EQ(sheet->popoverPresentationController().sourceView.lock(), anchor);
        EXPECT_EQ(sheet->popoverPresentationController().sourceRect->size.width, 80);
        sheet->press(press);
        pf::ui::test::finishTransitions();
    }
    for (std::size_t press : {1u, 2u}) {
        auto sheet = lunvex::ui::ACSheetTitle(*screen, "Select Option", "a.opml", {"view", "share"},
                                              [&](pf::ui::AlertAction&, long i) { indexes.push_back(i); });
        EXPECT_EQ(sheet->message(), "a.opml");
        EXPECT_EQ(sheet->actions().size(), 3u) << "cancel and the two others, no destructive button";
        sheet->press(press);
        pf::ui::test::finishTransitions();
    }
    EXPECT_EQ(indexes, (std::vector<long>{0, 1, 2, 2, 3}));
}
