// ctest-labels: unit
#include "ui/Controls.h"

#include <gtest/gtest.h>

#include "foundation/notification/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/GestureRecognizer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class HeadlessControls : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
        root = std::make_shared<pf::ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<pf::ui::ViewController> root;
};

TEST_F(HeadlessControls, TapOnAButtonSendsItsActionUnlessDisabledOrCovered) {
    auto button = std::make_shared<pf::ui::Button>(pf::makeRect(10, 10, 100, 30));
    root->view()->addSubview(button);
    int taps = 0;
    button->addAction(pf::ui::kControlEventTouchUpInside, [&](pf::ui::Control&) { ++taps; });
    pf::ui::test::simulateTap(*window, {20, 20});
    pf::ui::test::simulateTap(*window, {200, 200});  // outside
    button->setEnabled(false);
    pf::ui::test::simulateTap(*window, {20, 20});
    button->setEnabled(true);
    auto cover = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 400, 300));
    root->view()->addSubview(cover);
    pf::ui::test::simulateTap(*window, {20, 20});
    EXPECT_EQ(taps, 1);
}

TEST_F(HeadlessControls, ValueControlsReportOnlyUserChanges) {
    auto toggle = std::make_shared<pf::ui::Switch>();
    auto slider = std::make_shared<pf::ui::Slider>();
    auto segments = std::make_shared<pf::ui::SegmentedControl>(std::vector<std::string>{"All", "Unread"});
    int changes = 0;
    for (pf::ui::Control* c : std::initializer_list<pf::ui::Control*>{toggle.get(), slider.get(), segments.get()}) {
        c->addAction(pf::ui::kControlEventValueChanged, [&](pf::ui::Control&) { ++changes; });
    }
    toggle->setOn(true);
    slider->setValue(0.5);
    segments->setSelectedSegmentIndex(0);
    EXPECT_EQ(changes, 0);
    toggle->userToggled(false);
    slider->userMoved(7);  // clamped to the maximum
    segments->userSelected(1);
    segments->userSelected(5);  // no such segment
    EXPECT_EQ(changes, 3);
    EXPECT_DOUBLE_EQ(slider->value(), 1.0);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
}

TEST_F(HeadlessControls, TextFieldEditsAndReturnWithoutKeyboardNotifications) {
    int keyboardNotes = 0;
    auto& center = pf::NotificationCenter::defaultCenter();
    auto t1 = center.addObserver(pf::ui::kKeyboardWillShowNotification, nullptr, nullptr,
                                 [&](const pf::Notification&) { ++keyboardNotes; });
    auto field = std::make_shared<pf::ui::TextField>(pf::makeRect(0, 0, 200, 30));
    field->keyboardType = pf::ui::KeyboardType::URL;
    std::vector<std::string> events;
    field->addAction(pf::ui::kControlEventEditingChanged, [&](pf::ui::Control&) { events.push_back("changed"); });
    field->addAction(pf::ui::kControlEventEditingDidEndOnExit, [&](pf::ui::Control&) { events.push_back("return"); });
    field->shouldReturn = [](pf::ui::TextField& f) { return !f.text().empty(); };
    EXPECT_TRUE(field->becomeFirstResponder());
    field->userPressedReturn();  // empty: keeps editing
    field->userEdited("https://example.org");
    field->userPressedReturn();
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "return"}));
    EXPECT_EQ(field->keyboardType, pf::ui::KeyboardType::URL);
    EXPECT_EQ(keyboardNotes, 0);
    center.removeObserver(t1);
}

TEST_F(HeadlessControls, PanRecognizerFollowsADragThroughItsStates) {
    auto target = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 400, 300));
    root->view()->addSubview(target);
    std::vector<pf::ui::GestureState> states;
    auto pan = std::make_shared<pf::ui::PanGestureRecognizer>([&](pf::ui::GestureRecognizer& g) {
        states.push_back(g.state());
    });
    target->addGestureRecognizer(pan);
    pf::ui::test::simulateDrag(*window, {10, 10}, {100, 0}, 4);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), pf::ui::GestureState::Began);
    EXPECT_EQ(states.back(), pf::ui::GestureState::Ended);
    EXPECT_EQ(pan->state(), pf::ui::GestureState::Possible);
}
