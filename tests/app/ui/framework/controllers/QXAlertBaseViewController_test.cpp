// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXAlertBaseViewController.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class QXAlertBaseViewControllerTest : public lunvex::test::HeadlessTest {};

TEST_F(QXAlertBaseViewControllerTest, TheBackdropIsMadeOnceLaidOutLowestAndGoesWithBackAction) {
    auto host = std::make_shared<pf::ui::ViewController>();
    auto window = pf::ui::Window::create();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    auto alert = std::make_shared<lunvex::ui::ThreePartyAgreementViewController>();
    alert->loadViewIfNeeded();
    EXPECT_EQ(alert->modalPresentationStyle, pf::ui::ModalPresentationStyle::OverFullScreen);
    ASSERT_TRUE(alert->shadowView);
    EXPECT_TRUE(alert->inShadowView);
    EXPECT_DOUBLE_EQ(alert->shadowView->alpha(), 0.5);
    EXPECT_EQ(alert->shadowView->backgroundColor(), pf::graphics::Color::black());
    auto card = std::make_shared<pf::ui::View>(pf::makeRect(20, 20, 100, 80));
    alert->view()->addSubview(card);
    alert->contentView = card;
    alert->configContentView();
    EXPECT_TRUE(card->layer().masksToBounds);
    EXPECT_DOUBLE_EQ(card->layer().borderWidth, 2.0);
    EXPECT_NEAR(card->layer().borderColor.red(), 0.9019607843137255, 1e-9);

    host->present(alert, false);
    pf::ui::test::finishTransitions();
    ASSERT_FALSE(alert->view()->subviews().empty());
    EXPECT_EQ(alert->view()->subviews().front(), alert->shadowView) << "the backdrop lies under the card";
    EXPECT_EQ(alert->shadowView->frame(), alert->view()->bounds());
    alert->backAction();
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return !host->presentedViewController(); }));

    // A backdrop the subclass brought is kept as it is.
    auto own = std::make_shared<lunvex::ui::QXAlertBaseViewController>();
    auto given = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 10, 10));
    own->shadowView = given;
    own->loadViewIfNeeded();
    EXPECT_EQ(own->shadowView, given);
    EXPECT_FALSE(own->inShadowView);
}
