#pragma once
// Fixtures of the framework's screen tests: the headless display, and a
// headless window whose root is a plain screen, the host alerts, overlays
// and panels are shown on (1024x768 unless a fixture asks for its own frame).
#include <gtest/gtest.h>

#include <memory>

#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

// The headless display alone; the application is reset after each test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startHeadless(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

class HeadlessScreenTest : public HeadlessTest {
protected:
    HeadlessScreenTest() = default;
    explicit HeadlessScreenTest(pf::Rect frame) : frame_(frame) {}

    void SetUp() override {
        HeadlessTest::SetUp();
        screen = std::make_shared<pf::ui::ViewController>();
        window = pf::ui::Window::create(frame_);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<pf::ui::ViewController> screen;
    std::shared_ptr<pf::ui::Window> window;

private:
    pf::Rect frame_{{0, 0}, {1024, 768}};
};

}  // namespace lunvex::test
