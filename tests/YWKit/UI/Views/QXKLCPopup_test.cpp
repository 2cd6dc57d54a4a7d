// ctest-labels: gui
#include "YWKit/UI/Views/QXKLCPopup.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestSupport.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/FrameClock.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/test/UITest.h"

namespace {
namespace qxklcpopup_test {

std::shared_ptr<pf::ui::Window> mainWindow(pf::Size size) {
    auto root = std::make_shared<pf::ui::ViewController>();
    root->view()->setBackgroundColor(pf::graphics::Color::white());
    auto window = pf::ui::Window::create(pf::Rect{{0, 0}, size});
    window->setTag(4362);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
}

pf::ui::ViewPtr content(double w, double h) {
    auto v = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, w, h));
    v->setBackgroundColor(pf::graphics::Color::rgb(1, 0, 0));
    return v;
}

// Runs the main queue and the manual frame clock until the condition holds.
bool settle(const std::function<bool()>& condition) {
    return lunvex::test::waitFor([&] {
        pf::ui::test::advanceFrames(1.0 / 60);
        return condition();
    });
}

}  // namespace qxklcpopup_test
}  // namespace

class KitPopupStates : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startHeadless(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(KitPopupStates, ShowCentresContentAndLayoutsPlaceIt) {
    auto window = qxklcpopup_test::mainWindow({400, 300});
    auto popup = yw::QXKLCPopup::popupWithContentView(qxklcpopup_test::content(100, 60));
    popup->show();
    EXPECT_TRUE(popup->isBeingShown());
    popup->dismiss();  // ignored while being shown
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return popup->isShowing(); }));
    EXPECT_EQ(popup->window(), window.get());
    EXPECT_EQ(popup->frame(), pf::makeRect(0, 0, 400, 300));
    EXPECT_EQ(popup->containerView()->frame(), pf::makeRect(150, 120, 100, 60));
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 1.0);
    ASSERT_TRUE(popup->backgroundView()->backgroundColor());
    EXPECT_DOUBLE_EQ(popup->backgroundView()->backgroundColor()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(popup->containerView()->layer().transform[0], 1.0);

    EXPECT_EQ(yw::QXKLCPopup::placement({yw::QXKLCPopupLayoutMake(3, 5), 0, std::nullopt, {}}, {400, 300},
                                        pf::makeRect(0, 0, 100, 60), 0, 0, nullptr),
              pf::makeRect(150, 240, 100, 60));
    EXPECT_EQ(yw::QXKLCPopup::placement({yw::QXKLCPopupLayoutMake(0, 1), 0, std::nullopt, {}}, {400, 300},
                                        pf::makeRect(33, 44, 100, 60), 0, 0, nullptr),
              pf::makeRect(33, 0, 100, 60));
    EXPECT_EQ(yw::QXKLCPopup::placement({std::nullopt, 0, pf::Point{200, 100}, {}}, {400, 300},
                                        pf::makeRect(0, 0, 100, 60), 0, 0, nullptr),
              pf::makeRect(150, 70, 100, 60));

    auto inner = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 10, 10));
    popup->contentView->addSubview(inner);
    EXPECT_TRUE(yw::qx_dismissPresentingPopup(*inner));
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return popup->window() == nullptr; }));
    pf::ui::View loose;
    EXPECT_FALSE(yw::qx_dismissPresentingPopup(loose));
}

TEST_F(KitPopupStates, ADurationDismissesAndPostsTheNotification) {
    auto window = qxklcpopup_test::mainWindow({400, 300});
    auto popup = yw::QXKLCPopup::popupWithContentView(qxklcpopup_test::content(80, 40));
    int posted = 0;
    pf::ObjectPtr poster;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        "QXKLCPopupLayoutDismissNotification", nullptr, nullptr, [&](const pf::Notification& n) {
            ++posted;
            poster = n.userInfo.get("object").asObject();
        });
    popup->showWithLayout(yw::QXKLCPopupLayoutMake(3, 5), 2.0);
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return popup->isShowing(); }));
    EXPECT_EQ(popup->containerView()->frame(), pf::makeRect(160, 260, 80, 40));
    const double shownAt = pf::ui::FrameClock::shared().now();
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return posted == 1; }));
    EXPECT_GE(pf::ui::FrameClock::shared().now() - shownAt, 2.0);
    EXPECT_EQ(poster.get(), popup.get());
    EXPECT_EQ(popup->window(), nullptr);
    pf::NotificationCenter::defaultCenter().removeObserver(token);

    // Two popups in one window both go; a popup inside another's content is not visited.
    auto a = yw::QXKLCPopup::popupWithContentView(qxklcpopup_test::content(10, 10));
    auto b = yw::QXKLCPopup::popupWithContentView(qxklcpopup_test::content(10, 10));
    a->show();
    b->show();
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return a->isShowing() && b->isShowing(); }));
    int visited = 0;
    EXPECT_TRUE(yw::qx_forEachPopupDoBlock(*window, [&](yw::QXKLCPopup&) { ++visited; }));
    EXPECT_EQ(visited, 2);
    yw::QXKLCPopup::dismissAllPopupsInWindow(window.get());
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return !a->window() && !b->window(); }));
}

TEST_F(KitPopupStates, BackgroundTapsDismissAndMaskNoneLetsTouchesThrough) {
    auto window = qxklcpopup_test::mainWindow({400, 300});
    auto popup = yw::QXKLCPopup::popupWithContentView(qxklcpopup_test::content(100, 60));
    popup->show();
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return popup->isShowing(); }));
    pf::ui::test::simulateTap(*window, {200, 150});  // on the content: stays
    ASSERT_TRUE(qxklcpopup_test::settle([] { return true; }));
    EXPECT_TRUE(popup->isShowing());
    pf::ui::test::simulateTap(*window, {10, 10});
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return popup->window() == nullptr; }));

    auto passThrough = yw::QXKLCPopup::popupWithContentView(qxklcpopup_test::content(100, 60), 1, 1, 0, true, false);
    passThrough->show();
    ASSERT_TRUE(qxklcpopup_test::settle([&] { return passThrough->isShowing(); }));
    EXPECT_EQ(passThrough->hitTest({10, 10}), nullptr);
    EXPECT_NE(passThrough->hitTest({200, 150}), nullptr);
}

class KitPopupOnScreen : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startGtk(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(KitPopupOnScreen, TheMaskDimsTheWindowToHalfBlack) {
    auto window = qxklcpopup_test::mainWindow({400, 300});
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto popup = yw::QXKLCPopup::popupWithContentView(qxklcpopup_test::content(100, 60));
    popup->show();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return popup->isShowing() && popup->backgroundView()->alpha() >= 1; }));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto pixels = pf::ui::test::snapshot(*window);
    ASSERT_FALSE(pixels.isEmpty());
    auto* root = static_cast<GtkWidget*>(window->rootViewController()->view()->peer()->widget());
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(root, static_cast<GtkWidget*>(window->nativeWindow()), &r));
    // Half black over white; the content is in the middle.
    const auto mask = pixels.colorAt(int(r.origin.x + 20), int(r.origin.y + 20));
    EXPECT_NEAR(mask.red(), 0.5, 0.03);
    EXPECT_NEAR(mask.green(), 0.5, 0.03);
    const auto middle = pixels.colorAt(int(r.origin.x + 200), int(r.origin.y + 150));
    EXPECT_GT(middle.red(), 0.9);
    EXPECT_LT(middle.green(), 0.1);
}
